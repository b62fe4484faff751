#include "core/idle_scheduler.h"

#include <algorithm>
#include <cstdlib>

namespace qx::core {
namespace {

// One BIOS tick in milliseconds (1573040 ticks a day).
constexpr double kTickMs = 86400000.0 / platform::kTicksPerDay;
constexpr std::int64_t kMinuteMs = 60000;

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
  if (!t_.FirstCycleDone() || elapsedTicks >= s_.updateinterval) UpdatePass();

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
  // A key that came meanwhile is served before the rest of the pass.
  if (!t_.KeyWaiting() && !t_.PendingData()) t_.PollCycle(lastUpdateTicks);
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
  if (platform::DurationSeconds(minuteTimer, now) <= 60) return;
  t_.SetBusy(true);
  minuteTimer = now;
  minuteMs_ = platform::TheClock().MonotonicMs();
  t_.MinuteJobs();
  if (!screensaverRunning && s_.screensaver != 0 && WholeMinutesSinceKey() > s_.screensaver) t_.ScreensaverKey();
}

std::int64_t IdleScheduler::NextDeadlineMs() const {
  const std::int64_t update = lastUpdateMs_ + static_cast<std::int64_t>(std::max<int>(s_.updateinterval, 1) * kTickMs) + 1;
  // The date-time has two-second steps: the minute check looks again a
  // little after the minute is over.
  const std::int64_t minute = minuteMs_ + kMinuteMs + 2000;
  return std::min(update, minute);
}

void IdleScheduler::KeyRead(int key) {
  lastKeyTime = now;
  if (s_.sysop_autothere && key != kCtrlQ) operatorPresent = true;
}

}  // namespace qx::core
