#include "core/idle_scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/station_run.h"

namespace qx::core {
namespace {

// Records what the scheduler does, in order.
class Recorder : public IdleTargets {
 public:
  bool KeyWaiting() override { return keyAfter >= 0 && checks++ >= keyAfter; }
  void SetBusy(bool) override {}
  bool RePoll() override {
    log += "repoll ";
    pending = streaming;
    return true;
  }
  bool PendingData() override { return pending; }
  void AgeDisplay() override { log += "age "; }
  void PollConsole() override {}
  int WindowCount() override { return windows; }
  void RefreshIfNew(int) override {}
  void ClearNewText(int) override {}
  bool FirstCycleDone() override { return cycles >= 1; }
  void PollCycle(std::uint32_t) override {
    ++cycles;
    log += "cycle ";
  }
  void RedrawStatus() override { log += "status "; }
  void RefreshWindow(int w) override { log += "window" + std::to_string(w) + " "; }
  void MinuteJobs() override { log += "minute "; }
  void ScreensaverKey() override { log += "saver "; }
  bool ChannelBarDirty() override { return false; }
  void RedrawChannelBar() override {}

  std::string log;
  bool pending = false;
  bool streaming = false;  // the re-polled object always has more
  int windows = 2;
  int cycles = 0;
  int keyAfter = -1;  // the key arrives after this many checks
  int checks = 0;
};

class Scheduler : public ::testing::Test {
 protected:
  Scheduler() {
    platform::SetClock(&clock_);
    idle_.Start();
  }
  ~Scheduler() override { platform::SetClock(nullptr); }
  platform::FakeClock clock_{platform::DateTime{2024, 5, 1, 12, 0, 0}};
  Recorder r_;
  SchedulerSettings s_;
  IdleScheduler idle_{r_, s_};
};

TEST_F(Scheduler, UpdatePassesFollowTheIntervalOnceTheFirstCycleIsDone) {
  s_.updateinterval = 4;
  idle_.Idle();  // the first cycle runs at once
  EXPECT_EQ(idle_.passes, 1u);
  idle_.Idle();
  EXPECT_EQ(idle_.passes, 1u);  // now the interval counts
  clock_.AdvanceTicks(3);
  idle_.Idle();
  EXPECT_EQ(idle_.passes, 1u);
  clock_.AdvanceTicks(1);
  idle_.Idle();
  EXPECT_EQ(idle_.passes, 2u);
  // The wait sleeps until the next pass is due.
  EXPECT_GT(idle_.NextDeadlineMs(), clock_.MonotonicMs());
  EXPECT_LE(idle_.NextDeadlineMs(), clock_.MonotonicMs() + 4 * 55 + 1);
}

TEST_F(Scheduler, IntervalZeroMakesEveryCallAPassAndTheStatusLineComesInRotation) {
  s_.updateinterval = 0;
  for (int i = 0; i < 6; ++i) idle_.Idle();
  EXPECT_EQ(idle_.passes, 6u);
  // Two windows: window 1, window 2, the status line, and again.
  EXPECT_EQ(r_.log,
            "age cycle window1 age cycle window2 age cycle status age cycle window1 age cycle window2 age cycle status ");
}

TEST_F(Scheduler, APendingObjectIsPolledAgainBeforeTheCycle) {
  r_.pending = true;
  // The re-poll drained it and the first cycle ran: the wait may sleep.
  EXPECT_FALSE(idle_.Idle());
  EXPECT_EQ(r_.log.substr(0, 7), "repoll ");
  EXPECT_NE(r_.log.find("cycle"), std::string::npos);
  // An object that streams does not hold the cycle back: each due pass
  // polls the cycle after the re-poll, and the wait is told to come back.
  r_.log.clear();
  r_.pending = r_.streaming = true;
  s_.updateinterval = 2;
  clock_.AdvanceTicks(2);
  EXPECT_TRUE(idle_.Idle());
  EXPECT_TRUE(idle_.Idle());
  EXPECT_EQ(r_.log, "repoll age cycle window2 repoll ");
  // A key waiting after the re-poll: the pass is left for later.
  r_.log.clear();
  clock_.AdvanceTicks(2);
  r_.keyAfter = 1;
  r_.checks = 0;
  idle_.Idle();
  EXPECT_EQ(r_.log, "repoll ");
}

TEST_F(Scheduler, AKeyArrivingDuringThePassIsServedBeforeTheRest) {
  r_.cycles = 1;
  s_.updateinterval = 0;
  r_.keyAfter = 2;  // after the pass has begun
  idle_.Idle();
  EXPECT_EQ(r_.log, "age ");
}

TEST_F(Scheduler, OperatorPresence) {
  struct Case {
    bool autothere;
    std::uint16_t timeleave;
    int idleMinutes;
    int key;
    bool presentAfterIdle, presentAfterKey;
  };
  const std::vector<Case> cases = {
      {true, 30, 31, 'a', false, true},
      {true, 30, 30, 'a', true, true},   // whole minutes must exceed the setting
      {true, 0, 600, 'a', true, true},    // 0: never away by time
      {true, 30, 31, IdleScheduler::kCtrlQ, false, false},
      {false, 30, 31, 'a', false, false},  // only Ctrl-Q changes it then
  };
  for (const Case& c : cases) {
    s_.sysop_autothere = c.autothere;
    s_.sysop_timeleave = c.timeleave;
    idle_.Start();
    clock_.AdvanceMs(c.idleMinutes * 60000LL + 1000);
    idle_.Idle();
    EXPECT_EQ(idle_.operatorPresent, c.presentAfterIdle) << c.idleMinutes;
    idle_.KeyRead(c.key);
    EXPECT_EQ(idle_.operatorPresent, c.presentAfterKey) << c.key;
  }
}

TEST_F(Scheduler, MinuteJobsAndTheScreensaverTrigger) {
  s_.screensaver = 5;
  s_.updateinterval = 1000;
  int savers = 0, minutes = 0;
  for (int m = 1; m <= 8; ++m) {
    clock_.AdvanceMs(62000);  // times have two-second steps
    r_.log.clear();
    idle_.Idle();
    minutes += r_.log.find("minute") != std::string::npos;
    if (r_.log.find("saver") != std::string::npos && savers == 0) savers = m;
  }
  EXPECT_EQ(minutes, 8);
  // Five minutes set: the first check after six whole minutes without a key.
  EXPECT_EQ(savers, 6);
}

// The wall clock may go back (the end of summer time, a corrected clock);
// the monotonic clock does not. The wait must not wake in a loop at a
// deadline already gone, and the minute jobs must not stop meanwhile.
TEST_F(Scheduler, AClockSetBackNeitherSpinsNorStopsTheMinuteJobs) {
  s_.updateinterval = 4;
  idle_.Idle();
  ASSERT_EQ(idle_.passes, 1u);
  // A second back: the ticks have not moved on, so the pass waits for them.
  clock_.AdvanceMs(1000);
  clock_.Set({2024, 5, 1, 12, 0, 0});
  idle_.Idle();
  EXPECT_EQ(idle_.passes, 1u);
  EXPECT_GT(idle_.NextDeadlineMs(), clock_.MonotonicMs());
  // An hour back.
  clock_.Set({2024, 5, 1, 11, 0, 0});
  clock_.AdvanceMs(62000);
  r_.log.clear();
  idle_.Idle();
  EXPECT_GT(idle_.NextDeadlineMs(), clock_.MonotonicMs());
  clock_.AdvanceMs(62000);
  idle_.Idle();
  EXPECT_NE(r_.log.find("minute"), std::string::npos) << r_.log;
}

TEST(LeaveAnswer, Question109DecidesAltX) {
  struct Case {
    int answer;
    bool saved;
    bool leaves;
    bool modifiedAfter;
  };
  const std::vector<Case> cases = {
      {9, true, true, true},     // saved
      {9, false, false, true},   // the save failed: stay
      {10, false, true, false},  // drop the text
      {12, false, false, true},  // back to the station
      {11, false, true, true},
      {0, false, true, true},  // Esc
  };
  for (const Case& c : cases) {
    bool modified = true;
    EXPECT_EQ(LeaveAnswer(c.answer, modified, [&] { return c.saved; }), c.leaves) << c.answer;
    EXPECT_EQ(modified, c.modifiedAfter) << c.answer;
  }
}

}  // namespace
}  // namespace qx::core
