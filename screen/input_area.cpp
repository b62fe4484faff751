/*
 * Edits the input area's rectangle by key and paints typed lines into it. Both work on the corners
 * in LayoutValues, and InputAreaKey stores only a rectangle that InputAreaFits accepts.
 */
#include "screen/input_area.h"

#include <algorithm>
#include <array>
#include <string>

#include "channel/display_buffer.h"
#include "screen/layout_values.h"
#include "toolkit/key_codes.h"
#include "toolkit/text_screen.h"

namespace qx::screen {

namespace {

namespace key = tk::key;

// Steps for the two corners: equal steps move the area, a step of the second corner alone resizes
// it.
struct AreaKey {
  int key;
  int dx1, dy1, dx2, dy2;
};
constexpr std::array<AreaKey, 8> kAreaKeys{{
    {key::kCtrlLeft, -1, 0, -1, 0},
    {key::kCtrlRight, 1, 0, 1, 0},
    {key::kCtrlUp, 0, -1, 0, -1},
    {key::kCtrlDown, 0, 1, 0, 1},
    {key::kLeft + key::kAltOffset, 0, 0, -1, 0},
    {key::kRight + key::kAltOffset, 0, 0, 1, 0},
    {key::kUp + key::kAltOffset, 0, 0, 0, -1},
    {key::kDown + key::kAltOffset, 0, 0, 0, 1},
}};

}  // namespace

bool InputAreaKey(LayoutValues& v, int k, int rows) {
  for (const AreaKey& a : kAreaKeys) {
    if (a.key != k) continue;
    // Tried on a copy, so a refused key leaves `v` untouched.
    LayoutValues moved = v;
    moved.inputX1 += a.dx1;
    moved.inputY1 += a.dy1;
    moved.inputX2 += a.dx2;
    moved.inputY2 += a.dy2;
    if (!InputAreaFits(moved, rows)) return false;
    v = moved;
    return true;
  }
  return false;
}

void DrawInputLines(tk::TextScreen& s, const LayoutValues& v, const channel::DisplayBuffer& lines, int row,
                    int column, std::uint8_t attr) {
  tk::WriteLevelScope level(s, 45);
  const int width = std::max(0, v.inputX2 - v.inputX1);
  // Columns cut off at the left: column 39 in an area from 1 to 31 gives 9, which puts the cursor
  // on 30, the last cell drawn.
  const int h = std::max(0, column + v.inputX1 - v.inputX2);
  const int count = static_cast<int>(lines.LineCount());
  for (int r = v.inputY1; r <= v.inputY2; ++r) {
    const int n = row - (v.inputY2 - r);
    std::string text;
    if (n >= 1 && n <= count) {
      const std::string line = lines.LineText(static_cast<std::size_t>(n - 1));
      if (h < static_cast<int>(line.size())) text = line.substr(static_cast<std::size_t>(h));
    }
    // Cuts long lines and pads short ones, so older text is overwritten.
    text.resize(static_cast<std::size_t>(width), ' ');
    s.Write(v.inputX1, r, text, attr);
  }
  s.SetCursor(v.inputX1 + column - h - 1, v.inputY2);
}

}  // namespace qx::screen
