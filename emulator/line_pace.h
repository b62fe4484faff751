// One direction of a serial line at a fixed baud rate, 10 bits a byte
// (8N1): when each byte handed to the line has crossed it. Bytes are never
// there sooner than a real line would bring them; the owner sleeps until
// WakeAtUs() and then hands on everything that has arrived, so a busy line
// wakes it once for a run of bytes, and an idle one not at all. Times are
// microseconds of a monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace qx::emulator {

class LinePace {
 public:
  // How long a byte that has arrived may wait for the ones behind it, so
  // that a busy line is handed on in runs (a USB adapter holds its bytes
  // longer than this).
  static constexpr std::int64_t kDefaultHoldUs = 10000;

  // `baud` 0: no pace, every byte is there as soon as it is put.
  explicit LinePace(int baud = 0, std::int64_t holdUs = kDefaultHoldUs);

  // `n` bytes enter the line at `nowUs`, behind those on it already.
  void Put(std::size_t n, std::int64_t nowUs);
  // Of the bytes put and not yet taken, how many have crossed by `nowUs`
  // (always the first ones).
  std::size_t Arrived(std::int64_t nowUs) const;
  // The first `n` bytes are handed on.
  void Take(std::size_t n);
  std::size_t Pending() const { return pending_; }
  // Forgets everything on the line (the other side went away).
  void Clear();
  // When the owner should look again for bytes still on their way: when
  // the first has waited the hold time, or when all have arrived (and a ms
  // before that, when the run is longer). -1 when none is on its way; bytes
  // that have arrived are the owner's to hand on, they do not wake it.
  std::int64_t WakeAtUs(std::int64_t nowUs) const;

 private:
  struct Run {
    std::int64_t startBit;  // line position (bit times since the clock's zero) where its first byte begins
    std::size_t count;      // bytes of the run not yet taken
  };
  // The line position at `us`, and the first µs at which position `bit` is passed.
  std::int64_t BitsAt(std::int64_t us) const;
  std::int64_t UsOfBit(std::int64_t bit) const;

  int baud_;
  std::int64_t holdUs_;
  std::deque<Run> runs_;
  std::size_t pending_ = 0;
  std::int64_t endBit_ = 0;  // where the line is free again
};

}  // namespace qx::emulator
