// The operator's command keys of a channel window: one handler per key,
// every other key goes to the channel's input line. The window layer hands
// over what it does not use itself (window switching, scrolling, Ctrl-C).
#pragma once

namespace qx::channel {

class ChannelRecord;

// Carries out `code` on the channel. False only when the key is not a
// command and the channel has no input line to type it into.
bool HandleKey(ChannelRecord& channel, int code);
// Whether `code` is one of the command keys.
bool IsCommandKey(int code);

// Draws the channel's input line into the input area (the channel came
// into the focused window).
void DrawInput(ChannelRecord& channel);
// Empties the scrollback and resets the input line.
void ClearChannel(ChannelRecord& channel);

}  // namespace qx::channel
