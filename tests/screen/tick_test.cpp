#include <string>
#include <vector>

#include "screen_fixture.h"

namespace qx::screen {
namespace {

using TickServiceTest = ScreenTest;

TEST_F(TickServiceTest, HandlersRunOncePerTickInRegistrationOrder) {
  std::string trace;
  int second = 0;
  ticks.Register([&] { trace += 'a'; });
  second = ticks.Register([&] {
    trace += 'b';
    if (trace.size() >= 4) ticks.Unregister(second);  // leaves from inside its own tick
  });
  ticks.Register([&] { trace += 'c'; });
  EXPECT_EQ(Pass(3), 3);
  EXPECT_EQ(trace, "abcabcac");
  EXPECT_FALSE(ticks.Registered(second));
  EXPECT_EQ(ticks.Handlers(), 2);
  EXPECT_EQ(ticks.RunDue(), 0) << "no time has passed";
}

TEST_F(TickServiceTest, CountsTicksAcrossMidnightButNotWhenTheClockIsSet) {
  int runs = 0;
  ticks.Register([&] { ++runs; });
  clock.Set({2024, 5, 1, 23, 59, 59, 90, 3});
  ticks.Resync();
  EXPECT_EQ(Pass(5), 5);  // the BIOS count wraps to 0 on the way
  EXPECT_EQ(runs, 5);
  // Setting the time of day moves the BIOS count by hours, but no real
  // time passed: no burst of ticks.
  clock.Set({2024, 5, 2, 9, 0, 0, 0, 4});
  EXPECT_EQ(ticks.RunDue(), 0);
  EXPECT_EQ(Pass(2), 2);
  EXPECT_EQ(runs, 7);
}

TEST_F(TickServiceTest, WakesOnlyWhileAHandlerHasWork) {
  bool work = false;
  int runs = 0;
  ticks.Register([&] { ++runs; }, [&] { return work; });
  EXPECT_EQ(ticks.NextTickMs(), -1);
  EXPECT_EQ(Pass(10), 0);
  work = true;
  const std::int64_t next = ticks.NextTickMs();
  EXPECT_GT(next, clock.MonotonicMs());
  EXPECT_LE(next, clock.MonotonicMs() + 60);
  EXPECT_EQ(Pass(4), 4);
  EXPECT_EQ(runs, 4);
}

TEST_F(TickServiceTest, WaitsRunTheTicksThatFallDue) {
  int runs = 0;
  ticks.Register([&] { ++runs; });
  ticks.WaitTicks(18);
  EXPECT_EQ(runs, 18);
  ticks.WaitUntil(clock.MonotonicMs() + 1000);  // a second: 18 or 19 ticks
  EXPECT_GE(runs, 18 + 18);
  EXPECT_LE(runs, 18 + 19);
}

TEST_F(TickServiceTest, TheKeyWaitRunsTheTicks) {
  int runs = 0;
  ticks.Register([&] { ++runs; });
  ticks.AttachTo(tk);
  int idles = 0;
  tk.Input().SetIdle([&] {
    clock.AdvanceTicks(1);
    if (++idles == 3) tk.Input().Push('x');
    return false;
  });
  EXPECT_EQ(tk.Input().GetKey(), 'x');
  EXPECT_EQ(runs, 2) << "the ticks of the first two idle calls ran before the waits slept";
  ticks.Detach();
}

}  // namespace
}  // namespace qx::screen
