/*
 * Checks packed DOS dates, the seconds between two of them, and a clock that tests can set by
 * hand. Most values start in At, pass through PackDateTime and are compared after unpacking or
 * subtraction. The fake clock moves only when a test advances it, so its results are exact. The
 * installed clock is shared by the whole process, so the last test puts the real one back.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace qx::platform {
namespace {

// Leaves dayOfWeek and hundredths unset, so the weekday checks below prove that the library works
// it out.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

TEST(Clock, PackUnpackRoundTrip) {
  const DateTime t = At(2024, 2, 29, 23, 59, 58);
  const DosDateTime packed = PackDateTime(t);
  // The year counts from 1980 (2024 gives 44) and seconds are stored halved (58 gives 29). The
  // fields fill 32 bits: 7+4+5+5+6+5.
  EXPECT_EQ(packed, (44u << 25) | (2u << 21) | (29u << 16) | (23u << 11) | (59u << 5) | 29u);
  const DateTime back = UnpackDateTime(packed);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.hour, 23);
  EXPECT_EQ(back.minute, 59);
  EXPECT_EQ(back.second, 58);
  EXPECT_EQ(back.dayOfWeek, 4);  // a Thursday
  // Odd seconds fall to the two-second step; years outside the range pin.
  EXPECT_EQ(UnpackDateTime(PackDateTime(At(2000, 1, 1, 0, 0, 7))).second, 6);
  // Seven bits of year reach from 1980 to 1980 + 127 = 2107.
  EXPECT_EQ(UnpackDateTime(PackDateTime(At(1975, 6, 1))).year, 1980);
  EXPECT_EQ(UnpackDateTime(PackDateTime(At(2200, 6, 1))).year, 2107);
}

TEST(Clock, DurationSeconds) {
  // Times use even seconds, because packing would drop an odd one before the subtraction.
  struct Case {
    DateTime from, to;
    std::int32_t seconds;
  } cases[] = {
      {At(2024, 5, 1, 10, 0, 0), At(2024, 5, 1, 10, 1, 30), 90},
      {At(2024, 5, 1, 23, 59, 0), At(2024, 5, 2, 0, 1, 0), 120},           // midnight
      {At(2024, 4, 30, 23, 0, 0), At(2024, 5, 1, 1, 0, 0), 7200},          // month end
      {At(2023, 2, 28, 12, 0, 0), At(2023, 3, 1, 12, 0, 0), 86400},        // no leap day
      {At(2024, 2, 28, 12, 0, 0), At(2024, 3, 1, 12, 0, 0), 2 * 86400},    // leap day
      {At(2023, 12, 31, 23, 59, 58), At(2024, 1, 1, 0, 0, 2), 4},          // year end
      {At(2024, 1, 1, 0, 0, 0), At(2023, 12, 31, 0, 0, 0), -86400},        // backwards
      {At(1980, 1, 1), At(2000, 1, 1), 7305 * 86400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DurationSeconds(PackDateTime(c.from), PackDateTime(c.to)), c.seconds)
        << c.from.year << "-" << c.from.month << "-" << c.from.day;
  }
}

TEST(Clock, FakeClockTicksAndCalendar) {
  FakeClock clock(At(2023, 12, 31, 23, 59, 59));
  EXPECT_EQ(clock.SecondsOfDay(), 86399);
  // The ll suffix keeps the product in 64 bits until the division.
  EXPECT_EQ(clock.Ticks(), static_cast<std::uint32_t>(86399ll * kTicksPerDay / 86400));
  // 23:59:59 plus 1.5 s is 00:00:00.50 on New Year's Day.
  clock.AdvanceMs(1500);
  const DateTime t = clock.LocalNow();
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.hundredths, 50);
  EXPECT_EQ(t.dayOfWeek, 1);  // a Monday
  EXPECT_EQ(clock.MonotonicMs(), 1500);

  // Single-tick steps add up exactly, and a day has kTicksPerDay of them.
  FakeClock ticker(At(2024, 1, 1, 12, 0, 0));
  const std::uint32_t start = ticker.Ticks();
  EXPECT_EQ(start, kTicksPerDay / 2);
  for (int i = 1; i <= 1000; ++i) {
    ticker.AdvanceTicks(1);
    ASSERT_EQ(ticker.Ticks(), start + static_cast<std::uint32_t>(i));
  }
  FakeClock day(At(2024, 1, 1));
  // A full day wraps the tick count to 0 and carries into the date.
  day.AdvanceTicks(kTicksPerDay);
  EXPECT_EQ(day.Ticks(), 0u);
  EXPECT_EQ(day.LocalNow().day, 2);
}

TEST(Clock, SetClockInstallsAndRestores) {
  FakeClock fake(At(1999, 12, 31, 23, 59, 58));
  // The fake lives on this stack frame, so it must be uninstalled before the test returns.
  SetClock(&fake);
  EXPECT_EQ(TheClock().Now(), PackDateTime(At(1999, 12, 31, 23, 59, 58)));
  SetClock(nullptr);
  EXPECT_GE(TheClock().LocalNow().year, 2020);
  const std::int64_t a = TheClock().MonotonicMs();
  EXPECT_GE(TheClock().MonotonicMs(), a);
}

}  // namespace
}  // namespace qx::platform
