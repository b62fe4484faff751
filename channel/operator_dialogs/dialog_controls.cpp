#include "channel/operator_dialogs/dialog_controls.h"

#include "channel/channel_record.h"
#include "channel/transfer/transfer_kinds.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"

namespace qx::channel::dialogs {

std::string Padded(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) return digits.substr(0, static_cast<std::size_t>(width));
  return std::string(static_cast<std::size_t>(width) - digits.size(), '0') + digits;
}

bool IsPortBuffer(const ChannelRecord& channel) { return channel.ContentCode >= 101 && channel.ContentCode <= 104; }

bool HasStation(const ChannelRecord& channel) { return !IsPortBuffer(channel) && channel.IsConnected(); }

bool StopRunningTransfer(ChannelRecord& channel) {
  if (channel.user.fileactive == kNoTransfer) return true;
  if (Ask(text::kQstTransferRunning, channel.user.Filename) != text::kAnswerFirst) return false;
  channel.user.fileactive = kNoTransfer;
  return true;
}

}  // namespace qx::channel::dialogs
