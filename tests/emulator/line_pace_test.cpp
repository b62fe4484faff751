#include "emulator/line_pace.h"

#include <cstdint>

#include "gtest/gtest.h"

namespace qx::emulator {
namespace {

constexpr std::int64_t kMs = 1000;  // the line counts in µs

// Bytes of a line at `baud` that can have crossed by `us` (10 bits a byte).
std::int64_t Possible(int baud, std::int64_t us) { return us * baud / 10000000; }

TEST(LinePaceTest, WithoutPaceEveryByteIsThereAtOnce) {
  LinePace line;
  line.Put(300, 5 * kMs);
  EXPECT_EQ(line.Arrived(5 * kMs), 300u);
  EXPECT_EQ(line.WakeAtUs(5 * kMs), -1);
  line.Take(300);
  EXPECT_EQ(line.Pending(), 0u);
}

TEST(LinePaceTest, EachByteTakesItsTimeBehindThoseBefore) {
  // 9600 baud: a byte every 1041.67 µs.
  LinePace line(9600);
  line.Put(4, 0);
  EXPECT_EQ(line.Arrived(1041), 0u);
  EXPECT_EQ(line.Arrived(1042), 1u);
  EXPECT_EQ(line.Arrived(4166), 3u);
  EXPECT_EQ(line.Arrived(4167), 4u);
  // Bytes put while the line is busy follow the last one, not the clock.
  line.Put(1, 3 * kMs);
  EXPECT_EQ(line.Arrived(5208), 4u);
  EXPECT_EQ(line.Arrived(5209), 5u);
  // After a pause the line starts again when the bytes come.
  line.Take(5);
  line.Put(1, 100 * kMs);
  EXPECT_EQ(line.Arrived(101041), 0u);
  EXPECT_EQ(line.Arrived(101042), 1u);
  // A clock that has run for a year does not upset the sums.
  const std::int64_t year = 365LL * 24 * 3600 * 1000 * kMs;
  LinePace fast(1000000);
  fast.Put(1, year + 1);
  EXPECT_EQ(fast.Arrived(year + 10), 0u);
  EXPECT_EQ(fast.Arrived(year + 11), 1u);
}

TEST(LinePaceTest, WakesForTheEndOfARunOrAfterTheHoldTime) {
  LinePace line(9600);
  EXPECT_EQ(line.WakeAtUs(0), -1) << "an idle line wakes nobody";
  line.Put(2, 0);
  EXPECT_EQ(line.WakeAtUs(0), 2084) << "a short answer in one piece, when its last byte is there";
  line.Take(2);
  line.Put(100, 20 * kMs);
  // The first byte is there at 21.04 ms; it waits the hold time for those behind it.
  EXPECT_EQ(line.WakeAtUs(20 * kMs), 21042 + LinePace::kDefaultHoldUs);
  line.Take(line.Arrived(120 * kMs));
  // Near the end of the run a ms early, then at the end.
  EXPECT_EQ(line.WakeAtUs(120 * kMs), 124167 - kMs);
  // Bytes that have crossed but are not taken (the host does not read) do
  // not make the owner wake again and again.
  EXPECT_EQ(line.WakeAtUs(200 * kMs), -1);
  EXPECT_GT(line.Arrived(200 * kMs), 0u);
  line.Clear();
  EXPECT_EQ(line.Pending(), 0u);
  EXPECT_EQ(line.WakeAtUs(200 * kMs), -1);
}

// An owner that sleeps until WakeAtUs() and then takes what has arrived, as
// tncemu does: the rate is the line's, no byte comes early, and a busy line
// wakes it about once per hold time, not once per byte.
TEST(LinePaceTest, ABusyLineKeepsItsRateInFewWakeUps) {
  for (int baud : {1200, 9600, 38400, 115200}) {
    SCOPED_TRACE(baud);
    LinePace line(baud);
    const std::int64_t total = baud / 10 * 2 / 100 * 100;  // about two seconds of bytes
    const std::int64_t lineUs = (total * 10000000 + baud - 1) / baud;
    std::int64_t put = 0, taken = 0, now = 0, wakes = 0;
    while (taken < total) {
      // The sender keeps a few hundred bytes ahead of the line.
      while (put - taken < 400 && put < total) {
        line.Put(100, now);
        put += 100;
      }
      std::size_t n = line.Arrived(now);
      ASSERT_LE(taken + static_cast<std::int64_t>(n), Possible(baud, now)) << "early at " << now << " µs";
      line.Take(n);
      taken += static_cast<std::int64_t>(n);
      std::int64_t next = line.WakeAtUs(now);
      if (next < 0) continue;
      ASSERT_GT(next, now);
      now = next;
      ++wakes;
    }
    EXPECT_LE(now, lineUs + 1) << "slower than the line";
    EXPECT_LE(wakes, lineUs / LinePace::kDefaultHoldUs + 25);
  }
}

}  // namespace
}  // namespace qx::emulator
