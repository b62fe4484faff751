#include "tnc/poll_cycle.h"

#include "platform/clock.h"
#include "tnc/link_hooks.h"

namespace qx::tnc {

std::uint8_t& PendingData() {
  static std::uint8_t marker = kNoPending;
  return marker;
}

void PollScheduler::SetObjects(std::vector<Pollable*> portBuffers, std::vector<Pollable*> channels) {
  portBuffers_ = std::move(portBuffers);
  channels_ = std::move(channels);
  channelIndex_ = 0;
}

bool PollScheduler::RePoll() {
  const std::uint8_t code = PendingData();
  if (code == kNoPending) return false;
  PendingData() = kNoPending;
  for (auto* list : {&portBuffers_, &channels_}) {
    for (Pollable* p : *list) {
      if (p != nullptr && p->PollCode() == code) {
        p->Poll();
        return true;
      }
    }
  }
  return false;
}

bool PollScheduler::CycleDue(std::uint32_t nowTicks, std::uint32_t updateInterval) const {
  if (!firstCycleDone_ || !ranOnce_) return true;
  // Ticks count from midnight: a smaller value is the next day.
  const std::uint32_t elapsed =
      nowTicks >= lastCycleTicks_ ? nowTicks - lastCycleTicks_ : nowTicks + platform::kTicksPerDay - lastCycleTicks_;
  return elapsed >= updateInterval;
}

void PollScheduler::PollCycle(std::uint32_t nowTicks) {
  if (KeyWaiting()) return;
  ranOnce_ = true;
  lastCycleTicks_ = nowTicks;
  // The cycle runs even while an object streams: were it to wait for the
  // re-polls to run dry, one busy channel would starve the monitor and the
  // other channels. The streaming object keeps its re-poll unless an
  // object of the cycle returned data, which then takes the marker; the
  // streaming one gets it back at its own turn.
  const std::uint8_t streaming = PendingData();
  PendingData() = kNoPending;
  RunCycle();
  if (PendingData() == kNoPending) PendingData() = streaming;
}

void PollScheduler::RunCycle() {
  for (Pollable* p : portBuffers_) {
    if (KeyWaiting()) continue;
    if (p != nullptr) p->Poll();
  }
  if (channels_.empty()) {
    firstCycleDone_ = true;
    return;
  }
  // A key that came meanwhile acts before the next exchange; the channel's
  // turn stays for the next cycle.
  if (KeyWaiting()) return;
  ++channelIndex_;
  if (channelIndex_ > static_cast<int>(channels_.size())) {
    channelIndex_ = 1;
    firstCycleDone_ = true;
    if (atWrap_) atWrap_();
  }
  if (Pollable* c = channels_[channelIndex_ - 1]) c->Poll();
  if (afterChannelPoll_) afterChannelPoll_(channelIndex_);
}

}  // namespace qx::tnc
