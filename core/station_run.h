// The station's run from the command line to the exit code: the start-up
// on its progress screen, the main screen and the main loop with the idle
// scheduler, and the shutdown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/emulator_watch.h"
#include "core/idle_scheduler.h"
#include "core/progress_screen.h"
#include "core/station.h"
#include "core/station_state.h"
#include "toolkit/key_event.h"

namespace qx::tnc {
struct LinkStart;
}
namespace qx::platform {
class SoundSink;
class Poller;
}

namespace qx::core {

// Exit codes of the station.
constexpr int kExitNormal = 0;
constexpr int kExitFatal = 1;
constexpr int kExitOutOfMemory = 2;
constexpr int kExitDuringResync = 5;

class StationRun : public IdleTargets {
 public:
  // `poller` is the one the toolkit's key wait sleeps in.
  StationRun(tk::Toolkit& tk, platform::SoundSink& sink, platform::Poller& poller);
  StationRun(tk::Toolkit& tk, platform::SoundSink& sink);
  ~StationRun() override;
  StationRun(const StationRun&) = delete;
  StationRun& operator=(const StationRun&) = delete;

  // Loads and builds everything; every failure is fatal.
  void StartUp(const std::string& configName);
  // The main screen: display, font, windows, clock, the idle hook.
  void FinishScreen();
  // Until Alt-X or a shutdown asked for by the link; the exit code.
  int MainLoop();
  // Saves, stops the TNCs, hands the screen back; the exit code to end with.
  int Shutdown(int exitCode);

  Station& TheStation() { return station_; }
  IdleScheduler& Scheduler() { return idle_; }
  // The built-in emulators' radio sides in the key wait (once the main
  // screen is up).
  EmulatorWatch* Emulators() { return emulators_.get(); }
  ProgressScreen& Progress() { return progress_; }
  StationState& State() { return state_; }
  // One key of the main loop (also for tests); false when it ends the loop.
  bool Dispatch(int key);
  // A key that came while the idle work waits for a TNC: taken at once
  // when it only edits the focused window's typing line (true), else left
  // to wait its turn.
  bool EagerKey(const tk::KeyEvent& key);
  // Whether Alt-X ends the program now (asks when the notepad is modified).
  bool LeaveAsked();
  // A mouse event at the last event's cell: the key it stands for (Home,
  // End, Alt-C), 513 when it attached a channel, 0 when it was used up.
  int MouseHit(int key);
  // The mouse wheel (an arrow key with the pointer's cell) scrolls the
  // window under the pointer by a few lines, not the focused window's
  // typing line; true when the key was the wheel.
  bool Wheel(int key);
  static constexpr int kWheelLines = 3;
  // The scheduler's settings again from the station settings (after the
  // settings dialog).
  void ApplySchedulerSettings();

  // --- IdleTargets ----------------------------------------------------------
  bool KeyWaiting() override;
  void SetBusy(bool busy) override;
  bool RePoll() override;
  bool PendingData() override;
  void AgeDisplay() override;
  void PollConsole() override;
  int WindowCount() override;
  void RefreshIfNew(int window) override;
  void ClearNewText(int window) override;
  bool FirstCycleDone() override;
  void PollCycle(std::uint32_t ticks) override;
  void RedrawStatus() override;
  void RefreshWindow(int window) override;
  void MinuteJobs() override;
  void ScreensaverKey() override;
  bool ChannelBarDirty() override;
  void RedrawChannelBar() override;

 private:
  void InstallLinkHooks();
  void FollowStopSignal();
  // A TNC that a resynchronisation found again may have lost its power:
  // it gets what the start-up gave it, and every channel on it looks at
  // its link again.
  void SetUpFoundPorts();
  std::string LanguageName();
  void MakeDirectories();
  void ReadStationSettings();
  void ReadLayout();
  void ShareBudget();
  tnc::LinkStart LinkStartFor();
  std::string StationPath(const std::string& name) const;
  // A file a crash left damaged and its copy recovered (the notice waits
  // for the message display).
  void NoteRecovery(const std::string& path, const std::string& copy);
  StateProgress StateProgressWords();

  tk::Toolkit& tk_;
  platform::SoundSink& sink_;
  platform::Poller& poller_;
  std::unique_ptr<EmulatorWatch> emulators_;
  Station station_;
  SchedulerSettings schedulerSettings_;
  IdleScheduler idle_;
  ProgressScreen progress_;
  MemoryGuard guard_;
  std::uint32_t startMemory_ = 0;
  int deadlineId_ = -1;
  int requestedExit_ = -1;
  bool screenUp_ = false;
  std::vector<std::string> recoveries_;  // arguments of the notices, "FILE|COPY"
  StationState state_{station_};         // installed by the start-up
};

// Question 109's answer decides Alt-X with a modified notepad: true when
// the program ends. `saveAs` saves the notepad and tells whether it did.
bool LeaveAnswer(int answer, bool& modified, const std::function<bool()>& saveAs);

}  // namespace qx::core
