#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/poller.h"

namespace qx::platform {
namespace {

// The first stop signal is only noted and wakes a sleeping wait; the second
// ends the process with the signal's own status.
TEST(StopSignalsDeathTest, FirstIsNotedSecondEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Poller poller;
        CatchStopSignals(poller);
        raise(SIGTERM);
        // The wake-up is already there: the wait returns at once, not after
        // its time-out.
        if (poller.Wait(60000) != 0 || StopSignal() != SIGTERM) _exit(1);
        raise(SIGHUP);
        _exit(2);
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

TEST(StopSignalsTest, NoteStopKeepsTheFirstReason) {
  ClearStop();
  NoteStop(SIGHUP);
  NoteStop(SIGTERM);
  EXPECT_EQ(StopSignal(), SIGHUP);
  ClearStop();
  EXPECT_EQ(StopSignal(), 0);
}

}  // namespace
}  // namespace qx::platform
