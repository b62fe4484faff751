// A channel's title and status drawn into the frame of the window that
// shows it: who is connected and how, the TNC's frame counters, the
// connection's switches and a running transfer's progress.
#pragma once

#include <cstdint>
#include <string>

namespace qx::tk {
class FramedWindow;
}

namespace qx::channel {

class ChannelRecord;

// The marks around the frame's texts and the frame line: single-line
// characters for a window without focus, double-line for the focused one.
struct FrameMarks {
  char open, close, line;
};
FrameMarks MarksFor(bool focused);

// The title text before it is fitted between its marks.
std::string ChannelTitle(ChannelRecord& channel, bool focused);

// Draws title (top frame row) and status (bottom frame row) of `channel`
// into `window`, whose frame is already drawn. Asks the TNC "L", and "@S"
// unless the hint text stands in the title.
void DrawFrame(ChannelRecord& channel, tk::FramedWindow& window, bool focused);
// The same with a title of the channel's own (the console's).
void DrawFrame(ChannelRecord& channel, tk::FramedWindow& window, bool focused, const std::string& title);

}  // namespace qx::channel
