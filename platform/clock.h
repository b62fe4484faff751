// The one source of time in the station. Nothing else reads the system time:
// tests drive a FakeClock through SetClock().
#pragma once

#include <cstdint>

namespace qx::platform {

// Packed DOS date and time: bits 31..25 year-1980, 24..21 month, 20..16 day,
// 15..11 hour, 10..5 minute, 4..0 seconds/2.
using DosDateTime = std::uint32_t;

struct DateTime {
  int year = 1980;
  int month = 1;       // 1..12
  int day = 1;         // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  int dayOfWeek = 2;   // 0 = Sunday; 1 Jan 1980 was a Tuesday
};

DosDateTime PackDateTime(const DateTime& t);
DateTime UnpackDateTime(DosDateTime packed);

// BIOS timer ticks in a day (ticks since local midnight, about 18.2 a second).
constexpr std::uint32_t kTicksPerDay = 1573040;

// Seconds from `from` to `to` by the station's duration rule: both values are
// unpacked into a day count plus hours, minutes and seconds. Negative when
// `to` lies before `from`.
std::int32_t DurationSeconds(DosDateTime from, DosDateTime to);

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall-clock time.
  virtual DateTime LocalNow() const = 0;
  // Milliseconds of a clock that never goes back (for deadlines and waits).
  virtual std::int64_t MonotonicMs() const = 0;
  // The same clock in microseconds, for what must be timed finer than a ms
  // (a serial line's bytes); a clock without them counts whole ms.
  virtual std::int64_t MonotonicUs() const { return MonotonicMs() * 1000; }

  DosDateTime Now() const { return PackDateTime(LocalNow()); }
  // Ticks since local midnight, 0 .. kTicksPerDay - 1.
  std::uint32_t Ticks() const;
  // Seconds since midnight.
  std::int32_t SecondsOfDay() const;
};

// The station's clock: the system clock unless a test has set another.
Clock& TheClock();
// Installs `clock` (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

class FakeClock : public Clock {
 public:
  FakeClock();
  explicit FakeClock(const DateTime& start);
  DateTime LocalNow() const override;
  std::int64_t MonotonicMs() const override { return monotonicMs_; }

  void Set(const DateTime& t);
  // Moves both the wall clock and the monotonic clock forward.
  void AdvanceMs(std::int64_t ms);
  void AdvanceTicks(std::uint32_t ticks);

 private:
  std::int64_t wallMs_ = 0;  // ms since 1980-01-01 00:00 local
  std::int64_t monotonicMs_ = 0;
};

}  // namespace qx::platform
