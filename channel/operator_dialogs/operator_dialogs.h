// The operator's dialogs of a channel: its settings (and their copy to and
// from other channels), the three transfer dialogs, the lines menu, the
// pick from the scrollback, the user list and the user editor. The console
// and the port buffers reach those that make sense for them through the
// same functions; what differs for them is said where it happens.
#pragma once

#include <functional>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

// The scrollback as the focused window shows it, for the line picker: the
// station puts its window behind this.
class LineView {
 public:
  virtual ~LineView() = default;
  // The number (from 1) of the last scrollback line the window shows; 0
  // when it shows none.
  virtual int LastShownLine() = 0;
  // How many lines the window shows at once.
  virtual int Height() = 0;
  // Brings line `line` into sight and marks the cell at `column` of it.
  virtual void ShowMarker(int line, int column) = 0;
  // The window drawn again without the marker.
  virtual void EndMarker() = 0;
};

// Alt-O (dialog 2). `ownCallRefresh` gives every port and channel its own
// call again after settings were copied between channels.
void EditSettings(ChannelRecord& channel, const std::function<void()>& ownCallRefresh);

// Alt-F (dialog 3), Alt-T (dialog 4), Alt-R (dialog 7).
void TransferStateDialog(ChannelRecord& channel);
void SendFileDialog(ChannelRecord& channel);
void ReceiveFileDialog(ChannelRecord& channel);

// Alt-S (question 1): lines of the scrollback to the notepad (through the
// operator services), into a file, or into a file that then goes on
// receiving.
void LinesMenu(ChannelRecord& channel, LineView& view);
// Ctrl-S: words and lines of the scrollback typed into the input line.
void PickFromScrollback(ChannelRecord& channel, LineView& view);

// Alt-U (dialog 9). `connectTo` calls a station on the channel.
void UserListDialog(ChannelRecord& channel,
                    const std::function<void(ChannelRecord&, std::string_view)>& connectTo);
// Dialog 5: 3 when the record was stored, 4 when not.
int UserEditor(ChannelRecord& channel, std::string_view call);

}  // namespace qx::channel
