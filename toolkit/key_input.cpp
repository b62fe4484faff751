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
  // A hook that handles a key may draw, and so read nothing new here; the
  // list is taken first all the same.
  std::vector<KeyEvent> keys;
  keys.swap(decoded_);
  for (const KeyEvent& e : keys) {
    if (!TakeEagerly(e)) Enqueue(e);
  }
}

bool KeyInput::TakeEagerly(const KeyEvent& e) {
  if (!eagerIdle_ || !eager_ || !Visible(e) || AnyVisible()) return false;
  // The hook runs once at a time; a key it reads meanwhile is queued.
  eagerIdle_ = false;
  const bool taken = eager_(e);
  eagerIdle_ = true;
  if (!taken) return false;
  ++eagerTaken_;
  if (beforeSleep_) beforeSleep_();
  return true;
}

void KeyInput::RunIdle(bool& more) {
  const bool wasReads = eagerReads_;
  eagerIdle_ = eagerReads_;
  eagerReads_ = false;
  more = idle_ ? idle_() : false;
  eagerReads_ = wasReads;
  eagerIdle_ = false;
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
  // A read nested in the idle work (a dialog it opens) keeps every key for
  // itself; the idle work it interrupts offers keys again after it.
  struct NestedRead {
    explicit NestedRead(bool& idle) : idle_(idle), was_(idle) { idle_ = false; }
    ~NestedRead() { idle_ = was_; }
    bool& idle_;
    bool was_;
  } nested(eagerIdle_);
  // What the last key drew goes to the terminal before the idle work asks
  // a TNC anything.
  if (beforeSleep_) beforeSleep_();
  for (;;) {
    if (KeyWaiting()) break;
    bool more = false;
    RunIdle(more);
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
