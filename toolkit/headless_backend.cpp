/*
 * Keeps a copy of the cells last presented; each Present counts the differences against it, and
 * Shown reads it back.
 */
#include "toolkit/headless_backend.h"

#include "toolkit/palette.h"
#include "toolkit/text_screen.h"

namespace qx::tk {

void HeadlessBackend::Present(const TextScreen& screen, const Palette& palette, const GlyphMemory&) {
  ++presents_;
  changed_ = 0;
  for (int y = 1; y <= screen.Rows(); ++y)
    for (int x = 1; x <= kColumns; ++x) {
      Cell& c = shown_[(y - 1) * kColumns + (x - 1)];
      if (c != screen.At(x, y)) {
        c = screen.At(x, y);
        ++changed_;
      }
    }
  paletteVersion_ = palette.Version();
}

void HeadlessBackend::Resize(int rows) {
  // Set first, so that onResize finds Rows() already new.
  rows_ = rows;
  if (onResize) onResize(rows);
}

Cell HeadlessBackend::Shown(int x, int y) const {
  // Bounded by kMaxRows, not rows_: rows past the current size can still be read.
  if (x < 1 || x > kColumns || y < 1 || y > kMaxRows) return {};
  return shown_[(y - 1) * kColumns + (x - 1)];
}

}  // namespace qx::tk
