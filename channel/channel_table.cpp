#include "channel/channel_table.h"

#include <string>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "tnc/link_hooks.h"

namespace qx::channel {
namespace {

// The settings reader's form: the text ends where the line number goes.
std::string AtLine(text::Message n, int line) { return MessageText(n) + std::to_string(line); }

}  // namespace

bool ChannelTable::Build(const ChannelConfig& config, int portCount) {
  if (count_ >= kMaxChannels) {
    tnc::LinkFatal(MessageText(text::kMsgTooManyChannels));
    return false;
  }
  if (config.port == 0) {
    tnc::LinkFatal(AtLine(text::kMsgChannelPortZero, config.keyLine));
    return false;
  }
  if (config.port > portCount) {
    tnc::LinkFatal(AtLine(text::kMsgChannelPortTooHigh, config.keyLine));
    return false;
  }
  auto channel = std::make_unique<ChannelRecord>();
  channel->Configure(config);
  channel->ContentCode = static_cast<std::uint8_t>(count_ + 1);
  channels_[++count_] = std::move(channel);
  return true;
}

ChannelRecord* ChannelTable::Channel(int n) const { return (n >= 1 && n <= count_) ? channels_[n].get() : nullptr; }

void ChannelTable::Clear() {
  for (auto& c : channels_) c.reset();
  count_ = 0;
  startupChecked_ = false;
  portBuffers_.clear();
  console_ = nullptr;
}

ChannelRecord* ChannelTable::ChannelByNumber(int n) const {
  if (n >= 1 && n <= count_) return channels_[n].get();
  if (n >= 101 && n <= 100 + static_cast<int>(portBuffers_.size())) return portBuffers_[n - 101];
  return nullptr;
}

void ChannelTable::StartupCheck(int n) {
  if (ChannelRecord* c = Channel(n)) c->StartupCheck();
  if (n == count_ && !startupChecked_) {
    startupChecked_ = true;
    ShowMessage(text::kMsgFirstPollDone);
  }
}

void ChannelTable::HoldReconnect() {
  for (int n = 1; n <= count_; ++n) channels_[n]->HoldReconnect();
}

void ChannelTable::CheckTimers() {
  if (console_ != nullptr) console_->CheckTimers();
  for (int n = 1; n <= count_; ++n) channels_[n]->CheckTimers();
}

ChannelTable& TheChannelTable() {
  static ChannelTable table;
  return table;
}

}  // namespace qx::channel
