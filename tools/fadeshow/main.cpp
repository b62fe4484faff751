// fadeshow: shows the stored text screen with fades, a drop and a rainbow,
// waits for a key and gives back the terminal as it was. The key stays unread.
#include <cstdio>
#include <string>

#include "tools/fadeshow/show_steps.h"
#include "tools/fadeshow/stored_screen.h"
#include "tools/fadeshow/terminal_screen.h"

namespace qx::fadeshow {
namespace {

// Palette fades: one step per two frames, or all at once.
void Fade(TerminalScreen& term, const Palette& start, Palette* work, bool out, bool fast) {
  for (int step = 0; step < kFadeSteps; ++step) {
    if (out) {
      FadeOutStep(work);
    } else {
      FadeInStep(start, work);
    }
    if (!fast) {
      term.SetPalette(*work);
      term.WaitFrames(2);
    }
  }
  term.SetPalette(*work);
}

// The display shows text memory from scan line `position` on: the stored
// screen followed by a screen of zeros. Whole rows only.
Screen ViewAt(int position) {
  Screen view{};
  const int firstRow = position / kScanLinesPerRow;
  const Screen& stored = StoredScreen();
  for (int row = 0; row < kRows; ++row) {
    const int memoryRow = firstRow + row;
    if (memoryRow >= kRows) break;
    for (int col = 0; col < kColumns; ++col)
      view[row * kColumns + col] = stored[memoryRow * kColumns + col];
  }
  return view;
}

// Colour 0 runs through the colour wheel as the raster goes down the screen:
// 16 wheel colours per text row, three more at the start of each frame.
void Rainbow(TerminalScreen& term) {
  const auto& wheel = ColourWheel();
  constexpr int kFramesPerDraw = 2;  // keeps the terminal's load small
  std::array<Rgb, kRows> stripes{};
  std::size_t first = 0;
  for (;;) {
    for (int row = 0; row < kRows; ++row)
      stripes[row] = wheel[(first + static_cast<std::size_t>(row * kScanLinesPerRow + 8)) %
                           wheel.size()];
    term.Draw(StoredScreen(), &stripes);
    if (term.WaitFramesOrKey(kFramesPerDraw)) return;
    first = (first + 3 * kFramesPerDraw) % wheel.size();
  }
}

int RunShow() {
  TerminalScreen term(DetectTerminal());
  std::string error;
  if (!term.Open(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const Palette start = StandardPalette();
  Palette work = start;
  term.HideCursor();

  // Fade away what was showing; the terminal keeps it for the end.
  Fade(term, start, &work, true, false);
  term.EnterShow();
  Fade(term, start, &work, false, true);
  term.Clear();
  term.HideCursor();

  for (int position : DropPositions()) {
    term.Draw(ViewAt(position));
    term.WaitFrames(1);
  }

  Rainbow(term);
  work[0] = {0, 0, 0};
  work[1] = {0, 0, 32};
  term.SetPalette(work);

  Screen wiped = StoredScreen();
  term.Draw(wiped);
  for (const auto& line : WipeLines()) {
    term.WaitFrames(1);
    for (const Point& p : line) wiped[p.y * kColumns + p.x].character = 0;
    term.Draw(wiped);
  }
  term.WaitFrames(1);

  term.Clear();
  term.HideCursor();
  Fade(term, start, &work, true, true);
  term.Clear();
  term.LeaveShow();
  Fade(term, start, &work, false, false);
  term.Restore();
  return 0;
}

}  // namespace
}  // namespace qx::fadeshow

int main() { return qx::fadeshow::RunShow(); }
