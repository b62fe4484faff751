// The two status rows: the detection flags, the free buffers of every TNC
// port as a bar and a figure, the "QRL" mark of an absent operator, the
// free memory and disk space.
#pragma once

#include <cstdint>

#include "screen/link_figures.h"

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

class ScreenColours;

class StatusLine {
 public:
  // The "QRL" mark blinks: the idle scheduler switches its colour before
  // each of its status redraws.
  void SwitchQrl() { qrlPhase_ = !qrlPhase_; }
  int QrlEntry() const { return qrlPhase_ ? 6 : 4; }

  // Clears both rows to blanks in entry 5 (a full redraw does this first).
  static void ClearRows(tk::TextScreen& s, int row, const ScreenColours& c);
  // Draws the rows `row` and `row` + 1 at level 60. Asks every port for its
  // free buffers and raises its peak when the count is above it.
  void Draw(tk::TextScreen& s, int row, const ScreenColours& c, LinkFigures* link, const StatusFigures& f) const;

 private:
  bool qrlPhase_ = false;
};

// `value` right-justified in `width` columns; a longer number is cut to its
// first digits. With `zeros` the padding is zeros.
std::string NumberField(std::int64_t value, int width, bool zeros);

}  // namespace qx::screen
