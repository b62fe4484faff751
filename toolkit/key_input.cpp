#include "toolkit/key_input.h"

#include <poll.h>

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "platform/poller.h"
#include "toolkit/key_codes.h"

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
  for (const KeyEvent& e : decoded_) Enqueue(e);
  decoded_.clear();
}

void KeyInput::Enqueue(const KeyEvent& e) {
  // Only the last place of a run of motion matters, so a pointer held down
  // and moved while nobody drags queues one event, not one per cell.
  if (e.code == key::kPointerMotion && !queue_.empty() && queue_.back().code == key::kPointerMotion) {
    queue_.back() = e;
    return;
  }
  queue_.push_back(e);
}

bool KeyInput::Visible(const KeyEvent& e) const { return pointerReaders_ > 0 || !key::IsPointerOnly(e.code); }

bool KeyInput::AnyVisible() const {
  return std::any_of(queue_.begin(), queue_.end(), [this](const KeyEvent& e) { return Visible(e); });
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
  if (!AnyVisible()) Pull();
  return AnyVisible();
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
  while (!Visible(queue_.front())) queue_.pop_front();
  last_ = queue_.front();
  queue_.pop_front();
  return last_;
}

}  // namespace qx::tk
