// Which screen element owns each cell: one byte per cell of the largest
// screen, lower ids in front. 255 is a free (background) cell.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/cell.h"

namespace qx::tk {

constexpr std::uint8_t kFreeCell = 255;

class OwnerMap {
 public:
  static constexpr int kSize = kColumns * kMaxRows;

  OwnerMap() { Fill(kFreeCell); }

  void Fill(std::uint8_t id) { bytes_.fill(id); }
  // Sets every cell of `r` (clipped to the map) to `id`.
  void Mark(const Rect& r, std::uint8_t id);
  // Stores `id` in the cells of `r` where it is below the byte already there.
  void Lower(const Rect& r, std::uint8_t id);

  // Out-of-map cells count as owned by nobody who may be written (id 0).
  std::uint8_t At(int x, int y) const;
  const std::array<std::uint8_t, kSize>& Bytes() const { return bytes_; }

 private:
  template <typename F>
  void ForCells(const Rect& r, F f);
  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace qx::tk
