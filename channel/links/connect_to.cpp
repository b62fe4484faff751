/*
 * Sends the TNC commands that open and close a channel's link and updates the channel's record to
 * match. ConnectTo first settles the own call, then calls the target, and touches the link's
 * record after the TNC has accepted.
 */
#include "channel/links/connect_to.h"

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"

namespace qx::channel {
namespace {

constexpr std::size_t kTargetWidth = 80;
constexpr int kHighestSsid = 15;

// Whether another channel of the port is linked to exactly `target` under
// the own call `candidate`.
bool Taken(ChannelRecord& channel, const std::string& target, const std::string& candidate) {
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    ChannelRecord* other = table.Channel(n);
    // The cheap comparisons come first, so that a TNC query is spent just on channels of the same
    // port with the same remote call.
    if (other == &channel || other->port != channel.port || other->remoteCall != target) continue;
    if (cp437::Trimmed(other->Command("I").text) == candidate) return true;
  }
  return false;
}

}  // namespace

void ConnectTo(ChannelRecord& channel, std::string_view target) {
  const std::string to = cp437::UpCase(cp437::Cut(target, kTargetWidth));
  RedrawNeeded() = true;
  const std::string own = cp437::Trimmed(channel.Command("I").text);
  // An own call that already has an SSID is used as it stands.
  if (!own.empty() && own.find('-') == std::string::npos) {
    for (int d = 0; d <= kHighestSsid; ++d) {
      // For DL1AB the order is DL1AB, DL1AB-1 and so on up to DL1AB-15. If all 16 are taken, the
      // loop ends without a change and the call goes out under the present one.
      const std::string candidate = d == 0 ? own : own + "-" + std::to_string(d);
      if (Taken(channel, to, candidate)) continue;
      if (d != 0) channel.Command("I" + candidate);
      break;
    }
  }
  const tnc::Answer answer = channel.Command("C " + to);
  if (answer.code == tnc::kAnswerError) {
    channel.ShowStatus(answer.text);
    return;
  }
  channel.Reset();
  // PrepareLogin starts a login just for a channel marked this way.
  channel.direction = kOutgoing;
  channel.QueryRemoteCall();
  ShowMessage(text::kMsgConnecting, channel.Describe());
}

void DisconnectChannel(ChannelRecord& channel) {
  if (channel.user.Holdmode == 3) channel.user.Holdmode = 1;
  const tnc::Answer answer = channel.Command("D");
  if (answer.code == tnc::kAnswerError) {
    channel.ShowStatus(answer.text);
    return;
  }
  ShowMessage(text::kMsgDisconnecting, channel.Describe());
}

}  // namespace qx::channel
