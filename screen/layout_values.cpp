/*
 * Computes a default screen geometry and checks whether a given one fits the screen. FitToRows
 * joins the two, putting DefaultLayout in place of a geometry that fails a check. Rows and columns
 * count from 1.
 */
#include "screen/layout_values.h"

#include <algorithm>

namespace qx::screen {

LayoutValues DefaultLayout(int rows) {
  rows = std::clamp(rows, tk::kMinRows, tk::kMaxRows);
  LayoutValues v;
  v.barRow = rows - 1;
  v.statusRow = rows - 3;
  v.inputY2 = rows - 4;
  v.inputY1 = v.inputY2 - (rows >= 40 ? 2 : 1);
  const int top = v.inputY1 - 1;  // last row the windows may use
  // With 25 rows the input area is 20..21, top is 19 and split 11: window 0 gets rows 1..11,
  // window 1 rows 12..19.
  const int split = top * 3 / 5;
  v.windows[0] = {1, 1, 73, split};
  v.windows[1] = {1, split + 1, 80, top};
  v.windows[2] = {8, 3, 70, split + 4 <= top ? split + 4 : top};
  v.windows[3] = {20, 6, 78, top};
  return v;
}

bool InputAreaFits(const LayoutValues& v, int rows) {
  return v.inputX1 >= 1 && v.inputX2 <= tk::kColumns + 1 && v.inputX2 > v.inputX1 + 5 && v.inputY1 >= 1 &&
         v.inputY2 <= rows && v.inputY2 >= v.inputY1;
}

bool StatusRowFits(int row, int rows) { return row >= 1 && row <= rows - 1; }

// 25 channels need three bar rows, so the first may be at most rows - 2.
bool BarRowFits(int row, int rows, int channels) { return row >= 1 && row <= rows - (LayoutValues::BarRows(channels) - 1); }

bool ClockFits(int column, int row, int rows) {
  return column >= 1 && column <= tk::kColumns - 5 && row >= 1 && row <= rows - 5;
}

bool FitToRows(LayoutValues& v, int rows) {
  bool fits = InputAreaFits(v, rows) && StatusRowFits(v.statusRow, rows) && v.barRow >= 1 && v.barRow <= rows &&
              ClockFits(v.clockColumn, v.clockRow, rows);
  for (const tk::Rect& r : v.windows) fits = fits && r.y2 <= rows;
  if (fits) return false;
  // One misfit replaces the whole geometry, since the default positions depend on each other.
  LayoutValues d = DefaultLayout(rows);
  d.windowCount = v.windowCount;
  d.contentCodes = v.contentCodes;
  v = d;
  return true;
}

}  // namespace qx::screen
