// Reading and writing the colour palette (256 colours of three 6-bit
// components) and fading it. Every fade round writes the whole palette and
// then waits the three vertical retraces the adapter took for it, through
// the tick service, so the station's ticks keep running meanwhile.
#pragma once

#include <array>
#include <cstdint>

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class TickService;

using PaletteBytes = std::array<std::uint8_t, 768>;

// Three retraces at 70 Hz.
constexpr int kFadeRoundMs = 43;

void ReadPalette(int first, int count, std::uint8_t* buffer);
void WritePalette(int first, int count, const std::uint8_t* buffer);
PaletteBytes ReadWholePalette();

// Fade out: every component drops by `step` (to 0 below it), round after
// round, until a round found no component at least `step`. Returns the
// rounds written.
int FadeOut(int step);
// Fade to: every component rises by `step` toward its target (to the
// target when within a step), until a round raised nothing.
int FadeTo(const PaletteBytes& target, int step);

// The same against a given toolkit and tick service.
int FadeOut(tk::Toolkit& tk, TickService& ticks, int step);
int FadeTo(tk::Toolkit& tk, TickService& ticks, const PaletteBytes& target, int step);

// The start-up intro: Prepare (before the display set-up) keeps the
// palette as the target and fades to black; Start (after the first full
// screen) raises every component by one per tick until the target is
// reached, then ends on its own.
class IntroFade {
 public:
  ~IntroFade();
  void Prepare(tk::Toolkit& tk, TickService& ticks);
  void Start();
  bool Running() const { return tickId_ != 0; }
  // One tick; false once nothing changed.
  bool Tick();

 private:
  void Stop();

  tk::Toolkit* tk_ = nullptr;
  TickService* ticks_ = nullptr;
  bool prepared_ = false;
  PaletteBytes current_{}, target_{};
  int tickId_ = 0;
};

IntroFade& TheIntroFade();

}  // namespace qx::screen
