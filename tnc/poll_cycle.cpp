#include "tnc/poll_cycle.h"

#include <algorithm>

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

void PollScheduler::TakeMarker() {
  const std::uint8_t code = PendingData();
  if (code == kNoPending) return;
  if (std::find(again_.begin(), again_.end(), code) == again_.end()) again_.push_back(code);
}

void PollScheduler::SetMarker() {
  TakeMarker();
  PendingData() = again_.empty() ? kNoPending : again_.front();
}

bool PollScheduler::Pending() const { return PendingData() != kNoPending || !again_.empty(); }

Pollable* PollScheduler::Find(std::uint8_t code) const {
  for (auto* list : {&portBuffers_, &channels_}) {
    for (Pollable* p : *list) {
      if (p != nullptr && p->PollCode() == code) return p;
    }
  }
  return nullptr;
}

void PollScheduler::PollOne(Pollable& p) {
  std::erase(again_, p.PollCode());
  PendingData() = kNoPending;
  p.Poll();
  TakeMarker();
}

bool PollScheduler::RePoll() {
  TakeMarker();
  while (!again_.empty()) {
    Pollable* p = Find(again_.front());
    if (p == nullptr) {
      again_.pop_front();
      continue;
    }
    PollOne(*p);
    SetMarker();
    return true;
  }
  PendingData() = kNoPending;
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
  // The cycle runs even while objects stream: were it to wait for the
  // re-polls to run dry, one busy channel would starve the monitor and the
  // other channels. An object of the cycle that returns something joins
  // the re-polls; those that had more before keep their turn.
  TakeMarker();
  RunCycle();
  SetMarker();
}

void PollScheduler::RunCycle() {
  for (Pollable* p : portBuffers_) {
    if (KeyWaiting()) continue;
    if (p != nullptr) PollOne(*p);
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
  if (Pollable* c = channels_[channelIndex_ - 1]) PollOne(*c);
  if (afterChannelPoll_) afterChannelPoll_(channelIndex_);
}

}  // namespace qx::tnc
