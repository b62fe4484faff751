// A vertical scroll bar: arrow glyphs at both ends, the slider on a track.
#pragma once

#include <cstdint>

namespace qx::tk {

class TextScreen;

// Draws the bar in column x from row y1 to y2 for `position` in 1..range.
void DrawScrollBar(TextScreen& s, int x, int y1, int y2, int position, int range, std::uint8_t attr);
// The row of the slider for `position` in 1..range.
int SliderRow(int y1, int y2, int position, int range);

}  // namespace qx::tk
