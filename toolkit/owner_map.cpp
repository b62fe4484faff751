/*
 * Stores an owner id per cell, row by row from 1-based coordinates. Mark and Lower share one
 * clipped walk, so parts of a rectangle outside the map are skipped.
 */
#include "toolkit/owner_map.h"

#include <algorithm>

namespace qx::tk {

template <typename F>
void OwnerMap::ForCells(const Rect& r, F f) {
  const int x1 = std::max(r.x1, 1), x2 = std::min(r.x2, kColumns);
  const int y1 = std::max(r.y1, 1), y2 = std::min(r.y2, kMaxRows);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) f(bytes_[(y - 1) * kColumns + (x - 1)]);
}

void OwnerMap::Mark(const Rect& r, std::uint8_t id) {
  ForCells(r, [id](std::uint8_t& b) { b = id; });
}

// Keeping the minimum makes the order of calls irrelevant: ids 3 and 7 over one cell leave 3
// either way.
void OwnerMap::Lower(const Rect& r, std::uint8_t id) {
  ForCells(r, [id](std::uint8_t& b) { b = std::min(b, id); });
}

std::uint8_t OwnerMap::At(int x, int y) const {
  if (x < 1 || x > kColumns || y < 1 || y > kMaxRows) return 0;
  return bytes_[(y - 1) * kColumns + (x - 1)];
}

}  // namespace qx::tk
