#include "emulator/line_pace.h"

#include <algorithm>

namespace qx::emulator {

namespace {
constexpr std::int64_t kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr std::int64_t kUsPerSecond = 1000000;
constexpr std::int64_t kLastMsUs = 1000;
}  // namespace

LinePace::LinePace(int baud, std::int64_t holdUs) : baud_(std::max(0, baud)), holdUs_(std::max<std::int64_t>(0, holdUs)) {}

// Line positions are counted in bit times from the clock's zero, so a byte's
// time is exact at any baud rate (9600 baud: 1041.67 µs a byte). Whole
// seconds and the rest are taken apart so that nothing overflows however
// long the clock has run.
std::int64_t LinePace::BitsAt(std::int64_t us) const {
  return us / kUsPerSecond * baud_ + us % kUsPerSecond * baud_ / kUsPerSecond;
}

std::int64_t LinePace::UsOfBit(std::int64_t bit) const {
  return bit / baud_ * kUsPerSecond + (bit % baud_ * kUsPerSecond + baud_ - 1) / baud_;
}

void LinePace::Put(std::size_t n, std::int64_t nowUs) {
  if (n == 0) return;
  pending_ += n;
  if (baud_ == 0) return;
  // A byte cannot begin before the moment it is handed over.
  std::int64_t start = BitsAt(nowUs);
  if (UsOfBit(start) < nowUs) ++start;
  start = std::max(start, endBit_);
  if (!runs_.empty() && start == endBit_) {
    runs_.back().count += n;
  } else {
    runs_.push_back(Run{start, n});
  }
  endBit_ = start + kBitsPerByte * static_cast<std::int64_t>(n);
}

std::size_t LinePace::Arrived(std::int64_t nowUs) const {
  if (baud_ == 0) return pending_;
  const std::int64_t bits = BitsAt(nowUs);
  std::size_t total = 0;
  for (const Run& r : runs_) {
    if (bits < r.startBit + kBitsPerByte) break;
    std::size_t k = std::min(r.count, static_cast<std::size_t>((bits - r.startBit) / kBitsPerByte));
    total += k;
    if (k < r.count) break;
  }
  return total;
}

void LinePace::Take(std::size_t n) {
  n = std::min(n, pending_);
  pending_ -= n;
  if (baud_ == 0) return;
  while (n > 0 && !runs_.empty()) {
    Run& r = runs_.front();
    std::size_t k = std::min(n, r.count);
    r.count -= k;
    r.startBit += kBitsPerByte * static_cast<std::int64_t>(k);
    n -= k;
    if (r.count == 0) runs_.pop_front();
  }
}

void LinePace::Clear() {
  runs_.clear();
  pending_ = 0;
}

std::int64_t LinePace::WakeAtUs(std::int64_t nowUs) const {
  if (baud_ == 0 || runs_.empty()) return -1;
  const std::int64_t bits = BitsAt(nowUs);
  for (const Run& r : runs_) {
    std::int64_t arrived = bits < r.startBit ? 0 : (bits - r.startBit) / kBitsPerByte;
    if (arrived >= static_cast<std::int64_t>(r.count)) continue;
    const std::int64_t first = UsOfBit(r.startBit + kBitsPerByte * (arrived + 1));
    // A reader that waits for the end of a run (a host for the end of an
    // answer) finds all of it but the last ms when it looks a moment
    // early, as on a real line, not only what the last run of it brought.
    std::int64_t last = UsOfBit(endBit_);
    if (last - kLastMsUs > nowUs && last - kLastMsUs >= first + kLastMsUs) last -= kLastMsUs;
    return std::min(last, first + holdUs_);
  }
  return -1;
}

}  // namespace qx::emulator
