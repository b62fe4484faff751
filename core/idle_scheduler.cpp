#include "core/idle_scheduler.h"

#include <algorithm>
#include <cstdlib>

namespace qx::core {
namespace {

// One BIOS tick in milliseconds (1573040 ticks a day).
constexpr double kTickMs = 86400000.0 / platform::kTicksPerDay;
constexpr std::int64_t kMinuteMs = 60000;
// How soon the wait looks again when the wall clock is behind its deadline.
constexpr std::int64_t kTickWaitMs = 55;

}  // namespace

IdleScheduler::IdleScheduler(IdleTargets& targets, const SchedulerSettings& settings) : t_(targets), s_(settings) {}

void IdleScheduler::Start() {
  platform::Clock& clock = platform::TheClock();
  now = clock.Now();
  lastKeyTime = now;
  operatorPresent = true;
  minuteTimer = now;
  minuteMs_ = clock.MonotonicMs();
  lastUpdateTicks = clock.Ticks();
  lastUpdateMs_ = minuteMs_;
  rotation = 0;
}

bool IdleScheduler::Idle() {
  platform::Clock& clock = platform::TheClock();
  t_.SetBusy(false);
  now = clock.Now();
  const std::uint32_t ticks = clock.Ticks();
  elapsedTicks = ticks >= lastUpdateTicks ? ticks - lastUpdateTicks : lastUpdateTicks - ticks;
  if (t_.KeyWaiting()) return false;

  if (t_.PendingData()) {
    t_.SetBusy(true);
    t_.RePoll();
  }
  if (t_.KeyWaiting()) return false;
  if (!t_.FirstCycleDone() || elapsedTicks >= s_.updateinterval) {
    UpdatePass();
  } else if (clock.MonotonicMs() >= UpdateDeadlineMs()) {
    // The wall clock is behind (set back a little): the pass waits for the
    // ticks to catch up, and the wait looks again a tick later instead of
    // waking at a deadline that has already gone by.
    lastUpdateMs_ += clock.MonotonicMs() - UpdateDeadlineMs() + kTickWaitMs;
  }

  if (s_.sysop_timeleave != 0 && WholeMinutesSinceKey() > s_.sysop_timeleave) operatorPresent = false;
  MinuteCheck();
  if (t_.ChannelBarDirty()) t_.RedrawChannelBar();
  return t_.PendingData() || !t_.FirstCycleDone();
}

void IdleScheduler::UpdatePass() {
  platform::Clock& clock = platform::TheClock();
  ++passes;
  const int windows = t_.WindowCount();
  rotation += 1;
  if (rotation > windows + 1) rotation = 1;
  t_.AgeDisplay();
  t_.PollConsole();
  lastUpdateTicks = clock.Ticks();
  lastUpdateMs_ = clock.MonotonicMs();
  for (int w = 1; w <= windows; ++w) t_.RefreshIfNew(w);
  for (int w = 1; w <= windows; ++w) t_.ClearNewText(w);
  // A key that came meanwhile is served before the rest of the pass. A
  // pending re-poll does not hold the cycle back: a channel that streams
  // must not starve the others and the monitor.
  if (!t_.KeyWaiting()) t_.PollCycle(lastUpdateTicks);
  if (!t_.KeyWaiting()) {
    if (rotation == windows + 1) {
      t_.RedrawStatus();
    } else {
      t_.RefreshWindow(rotation);
    }
  }
}

std::int32_t IdleScheduler::WholeMinutesSinceKey() const {
  return platform::DurationSeconds(lastKeyTime, now) / 60;
}

void IdleScheduler::MinuteCheck() {
  const std::int64_t mono = platform::TheClock().MonotonicMs();
  const std::int32_t since = platform::DurationSeconds(minuteTimer, now);
  if (since <= 60) {
    // A clock set back (the end of summer time, a corrected clock) would
    // stop the minute jobs until it has caught up and leave the wait's
    // deadline behind it, so the station would spin meanwhile. Set back
    // past the period's start, the period starts again from the new time;
    // set back less, the check looks again a tick later.
    if (since < 0) {
      minuteTimer = now;
      minuteMs_ = mono;
    } else if (mono >= MinuteDeadlineMs()) {
      minuteMs_ += mono - MinuteDeadlineMs() + kTickWaitMs;
    }
    return;
  }
  t_.SetBusy(true);
  minuteTimer = now;
  minuteMs_ = mono;
  t_.MinuteJobs();
  if (!screensaverRunning && s_.screensaver != 0 && WholeMinutesSinceKey() > s_.screensaver) t_.ScreensaverKey();
}

std::int64_t IdleScheduler::UpdateDeadlineMs() const {
  return lastUpdateMs_ + static_cast<std::int64_t>(std::max<int>(s_.updateinterval, 1) * kTickMs) + 1;
}

// The date-time has two-second steps: the minute check looks again a little
// after the minute is over.
std::int64_t IdleScheduler::MinuteDeadlineMs() const { return minuteMs_ + kMinuteMs + 2000; }

std::int64_t IdleScheduler::NextDeadlineMs() const { return std::min(UpdateDeadlineMs(), MinuteDeadlineMs()); }

void IdleScheduler::KeyRead(int key) {
  lastKeyTime = now;
  if (s_.sysop_autothere && key != kCtrlQ) operatorPresent = true;
}

}  // namespace qx::core
