#include "toolkit/key_input.h"

#include <poll.h>

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "platform/poller.h"

namespace qx::tk {

KeyInput::KeyInput(platform::Poller& poller) : poller_(poller) {}

KeyInput::~KeyInput() { SetSource(nullptr); }

void KeyInput::SetSource(ByteSource* source) {
  if (pollId_ >= 0) poller_.Remove(pollId_);
  pollId_ = -1;
  source_ = source;
  closed_ = false;
  if (source_ != nullptr && source_->Fd() >= 0)
    pollId_ = poller_.Add(source_->Fd(), POLLIN, [this](int, short) { Pull(); });
}

int KeyInput::AddDeadline(DeadlineHook hook) {
  deadlines_.emplace_back(nextDeadlineId_, std::move(hook));
  return nextDeadlineId_++;
}

void KeyInput::RemoveDeadline(int id) {
  std::erase_if(deadlines_, [id](const auto& d) { return d.first == id; });
}

void KeyInput::Feed(std::string_view bytes) {
  decoder_.Feed(bytes, platform::TheClock().MonotonicMs(), decoded_);
  TakeDecoded();
}

void KeyInput::TakeDecoded() {
  for (const KeyEvent& e : decoded_) queue_.push_back(e);
  decoded_.clear();
}

void KeyInput::Pull() {
  if (source_ == nullptr || closed_) return;
  bool closed = false;
  const std::string bytes = source_->ReadAvailable(closed);
  if (!bytes.empty()) Feed(bytes);
  if (closed) {
    // Stop watching a dead terminal, so the wait does not wake for it forever.
    closed_ = true;
    if (pollId_ >= 0) poller_.Remove(pollId_);
    pollId_ = -1;
    if (hangup_) hangup_();
  }
}

bool KeyInput::KeyWaiting() {
  decoder_.Expire(platform::TheClock().MonotonicMs(), decoded_);
  TakeDecoded();
  if (queue_.empty()) Pull();
  return !queue_.empty();
}

void KeyInput::Discard() {
  Pull();
  queue_.clear();
}

int KeyInput::TimeoutMs(std::int64_t now) const {
  std::int64_t next = decoder_.Deadline();
  for (const auto& d : deadlines_) {
    const std::int64_t t = d.second ? d.second() : -1;
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  if (next < 0) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(next - now, 0, std::numeric_limits<int>::max()));
}

KeyEvent KeyInput::Read() {
  for (;;) {
    if (KeyWaiting()) break;
    const bool more = idle_ ? idle_() : false;
    if (KeyWaiting()) break;
    if (beforeSleep_) beforeSleep_();
    poller_.Wait(more ? 0 : TimeoutMs(platform::TheClock().MonotonicMs()));
  }
  last_ = queue_.front();
  queue_.pop_front();
  return last_;
}

}  // namespace qx::tk
