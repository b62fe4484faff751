// The pieces of the screen show that hold no I/O: the text cells, the
// palette and its fades, the colour wheel, the drop-and-bounce positions and
// the lines of the closing wipe.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qx::fadeshow {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kScanLinesPerRow = 16;

// One text cell as the VGA holds it: a code page 437 character and an
// attribute (background in the high nibble, foreground in the low one).
struct Cell {
  std::uint8_t character = 0;
  std::uint8_t attribute = 0;
  bool operator==(const Cell&) const = default;
};
using Screen = std::array<Cell, kColumns * kRows>;

// 6-bit red, green, blue.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// The colours of the 16 attributes, as the text mode's DAC entries give them.
using Palette = std::array<Rgb, 16>;
Palette StandardPalette();

// One step of the fade to black: every non-zero value falls by 1.
void FadeOutStep(Palette* work);
// One step back: every value that differs from `start` moves 1 towards it.
void FadeInStep(const Palette& start, Palette* work);
constexpr int kFadeSteps = 64;

// 378 colours once round the hue circle in steps of 1, ending at pure red.
const std::array<Rgb, 378>& ColourWheel();

// The scroll positions (in scan lines) the falling screen is shown at, one a
// frame: it falls from 400, bounces off the top and comes to rest at 0.
std::vector<int> DropPositions();

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};
// The cells of a straight line, both ends included.
std::vector<Point> LineCells(Point from, Point to);
// The wipe: lines from the centre to each border cell in turn, clockwise
// from the top left.
std::vector<std::vector<Point>> WipeLines();

}  // namespace qx::fadeshow
