// A display without a terminal for tests: it keeps what it was last shown.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/backend.h"
#include "toolkit/cell.h"

namespace qx::tk {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int rows = kMaxRows) : rows_(rows) {}
  int Rows() const override { return rows_; }
  void Present(const TextScreen& screen, const Palette& palette, const GlyphMemory& glyphs) override;

  // Changes the size as a resized terminal would.
  void Resize(int rows);

  Cell Shown(int x, int y) const;
  int Presents() const { return presents_; }
  // Cells that differed from what was shown before, at the last Present.
  int ChangedCells() const { return changed_; }
  std::uint64_t PaletteVersion() const { return paletteVersion_; }
  int Beeps() const { return beeps_; }
  void Beep() override { ++beeps_; }

 private:
  int rows_;
  std::array<Cell, kColumns * kMaxRows> shown_{};
  int presents_ = 0;
  int changed_ = 0;
  std::uint64_t paletteVersion_ = 0;
  int beeps_ = 0;
};

}  // namespace qx::tk
