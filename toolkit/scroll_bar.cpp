/*
 * Draws a vertical bar and computes its slider row. A bar of two rows has arrows only, and a
 * shorter one is not drawn.
 */
#include "toolkit/scroll_bar.h"

#include <algorithm>

#include "toolkit/role_glyphs.h"
#include "toolkit/text_screen.h"

namespace qx::tk {

namespace {
constexpr std::uint8_t kTrack = 0xB0;
}

int SliderRow(int y1, int y2, int position, int range) {
  const int first = y1 + 1, last = y2 - 1;
  if (last < first) return first;
  if (range <= 1) return first;
  const int p = std::clamp(position, 1, range);
  // Rows 1 to 12 with position 41 of 81 give 2 + 40 * 9 / 80 = 6. Rounding down keeps the last
  // track row for the final position.
  return first + static_cast<int>(static_cast<long long>(p - 1) * (last - first) / (range - 1));
}

void DrawScrollBar(TextScreen& s, int x, int y1, int y2, int position, int range, std::uint8_t attr) {
  if (y2 - y1 < 1) return;
  s.Put(x, y1, {kScrollUp, attr});
  s.Put(x, y2, {kScrollDown, attr});
  for (int y = y1 + 1; y < y2; ++y) s.Put(x, y, {kTrack, attr});
  if (y2 - y1 >= 2) s.Put(x, SliderRow(y1, y2, position, range), {kScrollSlider, attr});
}

}  // namespace qx::tk
