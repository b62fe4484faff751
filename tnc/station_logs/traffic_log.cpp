#include "tnc/station_logs/traffic_log.h"

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/transfer_progress.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "tnc/port_record.h"

namespace qx::tnc {
namespace {

std::string TimeOfDay() {
  using channel::Digits;
  const platform::DateTime t = platform::UnpackDateTime(platform::TheClock().Now());
  return Digits(t.hour, 2, true) + ":" + Digits(t.minute, 2, true) + ":" + Digits(t.second, 2, true);
}

// Who a channel's lines come from: its number, port, calls and the user.
std::string ChannelArguments(int source) {
  std::string port, own, remote, name;
  if (const channel::ChannelRecord* c = channel::TheChannelTable().Channel(source)) {
    port = ThePortTable().Name(c->port);
    own = c->myCall;
    remote = c->remoteCall;
    name = c->user.name;
  }
  return std::to_string(source) + "|" + port + "|" + own + "|" + remote + "|" + name + "|" + TimeOfDay();
}

}  // namespace

void TrafficLog::Header(std::string_view text) {
  shown_->AddLine(std::string(1, static_cast<char>(channel::kMonitorHeader)) + std::string(text));
}

void TrafficLog::TrafficAdd(int source, std::string_view line) {
  if (shown_ == nullptr || line.empty()) return;
  shown_->TrimToLimits();
  MessageCatalog& catalog = TheCatalog();
  if (source > kLastChannelSource) {
    // The console's lines each get their own header; the last channel
    // header stays, so the next channel line after them gets one again.
    Header(Fill(catalog.MessageText(text::kMsgTrafficConsoleHeader), TimeOfDay()));
    lastSource_ = 0;
  } else if (source != lastSource_) {
    Header("");
    lastSource_ = source;
    Header(Fill(catalog.MessageText(text::kMsgTrafficHeader), ChannelArguments(source)));
  }
  shown_->AddLine(line);
  latest_ = std::string(line.substr(1, kLatestWidth));
  // The channel that received the line redraws the windows once its whole
  // delivery is in, this one with them.
  shown_->MarkNewText(true);
}

}  // namespace qx::tnc
