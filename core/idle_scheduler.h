// The station's scheduler: the toolkit's key wait calls Idle while no key
// is there. Each call re-polls the object that last returned data, runs an
// update pass (message display, new text, one step of the poll cycle, one
// window or the status line in rotation) at most once per update interval,
// and the minute jobs once a minute; every step that may take long first
// lets a waiting key go before it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace qx::core {

// What the scheduler drives; the station fills it, tests record it.
class IdleTargets {
 public:
  virtual ~IdleTargets() = default;
  virtual bool KeyWaiting() = 0;
  virtual void SetBusy(bool busy) = 0;
  // Polls the object the pending-data marker names, once; false when the
  // marker named none.
  virtual bool RePoll() = 0;
  virtual bool PendingData() = 0;
  virtual void AgeDisplay() = 0;
  virtual void PollConsole() = 0;
  virtual int WindowCount() = 0;
  virtual void RefreshIfNew(int window) = 0;
  virtual void ClearNewText(int window) = 0;
  virtual bool FirstCycleDone() = 0;
  virtual void PollCycle(std::uint32_t ticks) = 0;
  // Switches the "QRL" colour and redraws the status line.
  virtual void RedrawStatus() = 0;
  virtual void RefreshWindow(int window) = 0;
  virtual void MinuteJobs() = 0;
  // Starts the screensaver (puts Ctrl-O in the key queue).
  virtual void ScreensaverKey() = 0;
  virtual bool ChannelBarDirty() = 0;
  virtual void RedrawChannelBar() = 0;
};

struct SchedulerSettings {
  std::uint16_t updateinterval = 0;  // BIOS ticks
  std::uint8_t screensaver = 0;      // minutes, 0 off
  bool sysop_autothere = true;
  std::uint16_t sysop_timeleave = 1000;  // minutes, 0 never
};

class IdleScheduler {
 public:
  static constexpr int kCtrlQ = 17;

  IdleScheduler(IdleTargets& targets, const SchedulerSettings& settings);

  // The start values of the start-up.
  void Start();
  // One idle call; true when it has more work at once (a pending re-poll,
  // or the first poll cycle not yet complete).
  bool Idle();
  // The monotonic millisecond at which the next update pass or minute job
  // is due.
  std::int64_t NextDeadlineMs() const;
  // The main loop read a key.
  void KeyRead(int key);
  void ToggleOperator() { operatorPresent = !operatorPresent; }

  platform::DosDateTime now = 0;
  platform::DosDateTime lastKeyTime = 0;
  bool operatorPresent = true;
  std::uint32_t lastUpdateTicks = 0;
  std::uint32_t elapsedTicks = 0;
  platform::DosDateTime minuteTimer = 0;
  int rotation = 0;
  bool screensaverRunning = false;
  // Update passes run (for the benches and tests).
  std::uint64_t passes = 0;

 private:
  void UpdatePass();
  void MinuteCheck();
  std::int32_t WholeMinutesSinceKey() const;
  std::int64_t UpdateDeadlineMs() const;
  std::int64_t MinuteDeadlineMs() const;

  IdleTargets& t_;
  const SchedulerSettings& s_;
  std::int64_t lastUpdateMs_ = 0;
  std::int64_t minuteMs_ = 0;
};

}  // namespace qx::core
