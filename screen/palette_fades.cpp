/*
 * Reads, writes and fades the colour palette. FadeOut and FadeTo block until done, working on a
 * copy of the palette that they write out whole each round, with Show pacing the rounds. IntroFade
 * blocks only in Prepare; its way back up runs one step per tick from a callback that Start
 * registers and Stop removes.
 */
#include "screen/palette_fades.h"

#include "platform/clock.h"
#include "screen/tick_service.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

constexpr int kColours = 256;

void Show(tk::Toolkit& tk, TickService& ticks) {
  tk.Flush();
  ticks.WaitUntil(platform::TheClock().MonotonicMs() + kFadeRoundMs);
}

}  // namespace

void ReadPalette(int first, int count, std::uint8_t* buffer) { tk::TheToolkit().Dac().Read(first, count, buffer); }

void WritePalette(int first, int count, const std::uint8_t* buffer) {
  tk::TheToolkit().Dac().Write(first, count, buffer);
}

PaletteBytes ReadWholePalette() {
  PaletteBytes p{};
  ReadPalette(0, kColours, p.data());
  return p;
}

int FadeOut(int step) { return FadeOut(tk::TheToolkit(), TheTicks(), step); }

int FadeTo(const PaletteBytes& target, int step) { return FadeTo(tk::TheToolkit(), TheTicks(), target, step); }

int FadeOut(tk::Toolkit& tk, TickService& ticks, int step) {
  if (step <= 0) return 0;  // a zero step would never end
  PaletteBytes p{};
  tk.Dac().Read(0, kColours, p.data());
  int rounds = 0;
  bool more = true;
  while (more) {
    more = false;
    for (std::uint8_t& v : p) {
      // With step 5 a component of 63 is at 3 after 12 rounds; round 13 sets it to 0, finds
      // nothing left to lower and is the last. A black palette still costs one round.
      if (v >= step) {
        v = static_cast<std::uint8_t>(v - step);
        more = true;
      } else {
        v = 0;
      }
    }
    tk.Dac().Write(0, kColours, p.data());
    ++rounds;
    Show(tk, ticks);
  }
  return rounds;
}

int FadeTo(tk::Toolkit& tk, TickService& ticks, const PaletteBytes& target, int step) {
  // A zero step would count as a rise in every round and never end.
  if (step <= 0) return 0;
  PaletteBytes p{};
  tk.Dac().Read(0, kColours, p.data());
  int rounds = 0;
  bool raised = true;
  while (raised) {
    raised = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int g = target[i] > 63 ? 63 : target[i];  // the DAC keeps six bits
      if (p[i] + step <= g) {
        p[i] = static_cast<std::uint8_t>(p[i] + step);
        raised = true;
      } else {
        // The final partial rise counts too, so one more round follows that changes nothing. A
        // component above its target drops to it at once.
        if (p[i] < g) raised = true;
        p[i] = static_cast<std::uint8_t>(g);
      }
    }
    tk.Dac().Write(0, kColours, p.data());
    ++rounds;
    Show(tk, ticks);
  }
  return rounds;
}

IntroFade::~IntroFade() { Stop(); }

void IntroFade::Prepare(tk::Toolkit& tk, TickService& ticks) {
  tk_ = &tk;
  ticks_ = &ticks;
  // The target must be read before FadeOut, which leaves the palette black.
  tk.Dac().Read(0, kColours, target_.data());
  FadeOut(tk, ticks, 5);
  tk.Dac().Read(0, kColours, current_.data());
  prepared_ = true;
}

void IntroFade::Start() {
  if (!prepared_ || Running()) return;
  // The callback holds this, so the object must stay alive until Stop has unregistered it. The
  // tick that changes nothing calls Stop from inside the callback.
  tickId_ = ticks_->Register([this] {
    if (!Tick()) Stop();
  });
}

bool IntroFade::Tick() {
  bool changed = false;
  for (std::size_t i = 0; i < current_.size(); ++i) {
    if (current_[i] < target_[i]) {
      ++current_[i];
      changed = true;
    } else {
      current_[i] = target_[i];
    }
  }
  if (changed) tk_->Dac().Write(0, kColours, current_.data());
  return changed;
}

void IntroFade::Stop() {
  if (ticks_ != nullptr && tickId_ != 0) ticks_->Unregister(tickId_);
  tickId_ = 0;
  // Another Start does nothing until Prepare has run again.
  prepared_ = false;  // the fade state is discarded
}

IntroFade& TheIntroFade() {
  // Never deleted, so the destructor does not run at program end.
  static IntroFade* const fade = new IntroFade;
  return *fade;
}

}  // namespace qx::screen
