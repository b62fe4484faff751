// The channel bar: one slot of eight columns per channel, ten to a row,
// with the remote call (or the user's name) in a colour that says whether
// the channel has unseen text, is shown in the focused window or is held;
// and the ten spy digits on the status line.
#pragma once

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

class ScreenColours;
class WindowContents;

// Draws the bar from row `barRow` at level 60. `names` is the style that
// shows a known user's name instead of the call (chan_barmode 1).
void DrawChannelBar(tk::TextScreen& s, int barRow, const ScreenColours& c, WindowContents& contents, bool names);
// The spy digits in columns 49..58 of status row `statusRow`.
void DrawSpyDigits(tk::TextScreen& s, int statusRow, const ScreenColours& c, WindowContents& contents);

}  // namespace qx::screen
