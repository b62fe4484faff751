// The station's timer-tick jobs and acoustic signals: the tone queue into
// the sound sink, the typing of the message line and the watchdog that
// breaks a hung external program; and the thirteen station events that may
// ask for a tone sequence, filtered by the event mask, the mode and the
// quiet window of the settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/message_line.h"
#include "screen/tone_queue.h"

namespace qx {
struct StationConfig;
}
namespace qx::platform {
class SoundSink;
}

namespace qx::screen {

class TickService;

enum class AudioMode : std::uint8_t { kOff = 0, kAlways = 1, kWindow = 2 };

class AcousticSignals {
 public:
  static constexpr int kEvents = 13;
  static constexpr std::uint16_t kLastMinute = 1439;
  static constexpr std::uint16_t kWatchdogTicks = 1000;

  AcousticSignals();
  ~AcousticSignals();
  AcousticSignals(const AcousticSignals&) = delete;
  AcousticSignals& operator=(const AcousticSignals&) = delete;

  // The settings Audio, AudioMode, AudioFrom and AudioTo.
  void LoadFrom(const StationConfig& config);
  void StoreTo(StationConfig& config) const;
  std::uint16_t mask = 0;
  std::uint16_t from = 0, to = 0;  // minutes since midnight
  std::uint8_t mode = 0;           // 0 off, 2 inside the window only, else always

  // The tone sequence of each event (1..13): the open language file's,
  // unless one was set here.
  void SetSequence(int event, std::string tones);
  void LoadSequencesFromCatalog();
  const std::string& Sequence(int event) const;

  // Registers the tick handler with `ticks` (the message line is emptied);
  // Remove unregisters it and silences the sink.
  void InstallTick(TickService& ticks, platform::SoundSink& sink);
  void RemoveTick();
  bool Installed() const { return tickId_ != 0; }

  // Queues the event's tone sequence when the event may sound now.
  void SignalEvent(int event);
  // The alarm of a TNC that refuses data: the station waits for the
  // operator until the TNC takes it, so it sounds whatever the event mask,
  // the mode and the quiet window say: two falls from 2800 to 1600 Hz.
  static constexpr std::string_view kAlarmTones = "\x9B\x02\x8F\x02\x9B\x02\x8F\x02\x80";
  void Alarm();
  // Whether event `event` would sound at minute `minute` of the day.
  bool Sounds(int event, int minute) const;

  // Shared with the message display.
  MessageLine& Line() { return line_; }
  ToneQueue& Tones() { return tones_; }

  // The watchdog: armed with kWatchdogTicks before an external program
  // runs, cleared afterwards. When it runs out, `onExpired` breaks the
  // program; by default Ctrl-C goes into the key queue.
  void ArmWatchdog(std::uint16_t ticks = kWatchdogTicks) { watchdog_ = ticks; }
  void ClearWatchdog() { watchdog_ = 0; }
  std::uint16_t Watchdog() const { return watchdog_; }
  void SetWatchdogAction(std::function<void()> onExpired) { onExpired_ = std::move(onExpired); }

  // One timer tick (what the installed handler runs).
  void Tick();
  bool Busy() const { return !tones_.Empty() || line_.Typing() || watchdog_ > 0; }

 private:
  void BreakProgram();

  ToneQueue tones_;
  MessageLine line_;
  std::uint16_t watchdog_ = 0;
  std::array<std::optional<std::string>, kEvents> sequences_;
  std::function<void()> onExpired_;
  TickService* ticks_ = nullptr;
  platform::SoundSink* sink_ = nullptr;
  int tickId_ = 0;
};

// The station's signal state.
AcousticSignals& TheSignals();
// Signal event n of the station.
void SignalEvent(int event);

}  // namespace qx::screen
