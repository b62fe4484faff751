/*
 * Decides whether a station event may sound and, from the timer tick, feeds queued tones to the
 * sink, types the message line and counts down the watchdog. Signalling only appends to the tone
 * queue; nothing is heard until the tick handler set up by InstallTick runs. The message line and
 * tone queue are also handed out to other code, so their state is shared with it.
 */
#include "screen/acoustic_signals.h"

#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "screen/screen_colours.h"
#include "screen/tick_service.h"
#include "settings/station_config.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

const std::string kNoTones;

}  // namespace

AcousticSignals::AcousticSignals() { line_.Reset(); }

AcousticSignals::~AcousticSignals() { RemoveTick(); }

void AcousticSignals::LoadFrom(const StationConfig& config) {
  mask = config.Audio;
  mode = config.AudioMode;
  from = config.AudioFrom;
  to = config.AudioTo;
}

void AcousticSignals::StoreTo(StationConfig& config) const {
  config.Audio = mask;
  config.AudioMode = mode;
  config.AudioFrom = from;
  config.AudioTo = to;
}

void AcousticSignals::SetSequence(int event, std::string tones) {
  if (event < 1 || event > kEvents) return;
  // An empty string stored here still counts as set, so it silences the event instead of falling
  // back to the catalog.
  sequences_[static_cast<std::size_t>(event - 1)] = std::move(tones);
}

void AcousticSignals::LoadSequencesFromCatalog() {
  for (int n = 1; n <= kEvents; ++n) SetSequence(n, TheCatalog().ToneSequence(n));
}

const std::string& AcousticSignals::Sequence(int event) const {
  if (event < 1 || event > kEvents) return kNoTones;
  const std::optional<std::string>& own = sequences_[static_cast<std::size_t>(event - 1)];
  // Read from the catalog at each signal, so no start-up step has to copy the table.
  return own ? *own : TheCatalog().ToneSequence(event);
}

void AcousticSignals::InstallTick(TickService& ticks, platform::SoundSink& sink) {
  // Dropping an earlier registration first keeps a second install from leaving two handlers
  // running. Both arguments are kept as pointers and must outlive the installation.
  RemoveTick();
  line_.Reset();
  ticks_ = &ticks;
  sink_ = &sink;
  tickId_ = ticks.Register([this] { Tick(); }, [this] { return Busy(); });
}

void AcousticSignals::RemoveTick() {
  if (ticks_ != nullptr && tickId_ != 0) ticks_->Unregister(tickId_);
  if (sink_ != nullptr) sink_->ToneOff();
  tones_.Clear();
  ticks_ = nullptr;
  sink_ = nullptr;
  tickId_ = 0;
}

bool AcousticSignals::Sounds(int event, int minute) const {
  if (event < 1 || event > kEvents) return false;
  // Event n owns bit n - 1, so event 3 tests 0x4.
  if ((mask & (1u << (event - 1))) == 0) return false;
  if (mode == static_cast<std::uint8_t>(AudioMode::kOff)) return false;
  if (mode != static_cast<std::uint8_t>(AudioMode::kWindow)) return true;
  // Both ends sound. With from 1320 and to 360, minute 1380 sounds and minute 400 does not.
  if (from < to) return from <= minute && minute <= to;
  // A window across midnight (or from = to, the whole day).
  return !(to < minute && minute < from);
}

void AcousticSignals::SignalEvent(int event) {
  const platform::DateTime now = platform::TheClock().LocalNow();
  if (!Sounds(event, now.hour * 60 + now.minute)) return;
  tones_.Append(Sequence(event));
}

void AcousticSignals::Alarm() { tones_.Append(kAlarmTones); }

void AcousticSignals::Tick() {
  if (sink_ != nullptr) tones_.Tick(*sink_);
  if (line_.Typing()) line_.Tick(tk::TheToolkit().Screen(), TheScreenColours()[ScreenColours::kMessageLine]);
  if (watchdog_ > 0) {
    --watchdog_;
    // Firing at 1 rather than 0 makes it happen once: 1000 ticks armed fire on the 999th, and the
    // next tick disarms.
    if (watchdog_ == 1) BreakProgram();
  }
}

void AcousticSignals::BreakProgram() {
  if (onExpired_) {
    onExpired_();
    return;
  }
  tk::TheToolkit().Input().Push(3);
}

AcousticSignals& TheSignals() {
  // Never destroyed: handlers and sinks may outlive any exit order.
  static AcousticSignals* const instance = new AcousticSignals;
  return *instance;
}

void SignalEvent(int event) { TheSignals().SignalEvent(event); }

}  // namespace qx::screen
