#include "tnc/spy/spy_slot.h"

namespace qx::tnc {

bool SpySlot::AddRecord(std::uint8_t kind, std::uint8_t digit, std::string_view text) {
  std::string line(1, static_cast<char>(100 + kind));
  line.append(text.substr(0, channel::kLineText));
  digits_.push_back(digit);
  if (!AddLine(line)) {
    digits_.pop_back();
    return false;
  }
  return true;
}

std::uint8_t SpySlot::Digit(std::size_t n) const {
  // The digits line up with the newest lines: lines taken without a digit
  // (or given back to the heap) only shift where they begin.
  const std::size_t lines = LineCount();
  if (n >= lines) return 0;
  if (digits_.size() >= lines) return digits_[digits_.size() - lines + n];
  const std::size_t missing = lines - digits_.size();
  return n < missing ? 0 : digits_[n - missing];
}

void SpySlot::TrimToLimits() {
  DisplayBuffer::TrimToLimits();
  while (digits_.size() > LineCount()) digits_.pop_front();
}

void SpySlot::Commit() {
  if (currentDirection_ != 0 && currentStored_) {
    std::deque<Frame>& recent = recent_[currentDirection_ - 1u];
    recent.push_back(std::move(current_));
    while (recent.size() > kRecentFrames) recent.pop_front();
  }
  current_ = Frame{};
  currentDirection_ = 0;
  lineInFrame_ = 0;
  currentStored_ = false;
}

void SpySlot::BeginFrame(std::uint8_t direction, std::uint8_t digit) {
  Commit();
  if (direction != 1 && direction != 2) return;
  currentDirection_ = direction;
  current_.digit = digit;
}

bool SpySlot::Repeats(std::string_view text) const {
  if (currentDirection_ == 0) return false;
  const std::deque<Frame>& recent = recent_[currentDirection_ - 1u];
  // Back through the frames of this direction, counting how many sequence
  // numbers lie between them: a frame with the same digit within the send
  // window is the same frame sent again, and then each of its lines comes
  // again in its place.
  int distance = 0;
  const Frame* previous = nullptr;
  for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
    distance += previous == nullptr ? 1 : (previous->digit - it->digit + 8) % 8;
    previous = &*it;
    if (it->digit == current_.digit && lineInFrame_ < it->lines.size() && it->lines[lineInFrame_] == text) return true;
    if (distance > 6) return false;
  }
  return false;
}

void SpySlot::LineTaken(std::string_view text, bool stored) {
  if (currentDirection_ == 0) return;
  current_.lines.emplace_back(text);
  ++lineInFrame_;
  currentStored_ = currentStored_ || stored;
}

void SpySlot::ForgetFrames() {
  current_ = Frame{};
  currentDirection_ = 0;
  lineInFrame_ = 0;
  currentStored_ = false;
  for (std::deque<Frame>& r : recent_) r.clear();
}

}  // namespace qx::tnc
