// Nearest terminal colours for DAC colours, for terminals that cannot have
// their colours redefined but know the 256-colour table.
#pragma once

#include <cstdint>

#include "toolkit/palette.h"

namespace qx::tk {

// 8-bit component of a 6-bit DAC component.
constexpr int To8Bit(int v6) { return (v6 * 255 + 31) / 63; }
// The nearest entry of the xterm 256-colour table (16..255: the colour cube
// and the grey ramp; the first 16 follow the user's theme and are avoided).
int Nearest256(Rgb6 c);
// 0..1000 scale of curses' init_color.
constexpr int ToCurses(int v6) { return (v6 * 1000 + 31) / 63; }
// The ANSI colour number of a VGA colour number (red and blue swap places).
constexpr int VgaToAnsi(int c) {
  constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[c & 7] + (c & 8);
}

}  // namespace qx::tk
