// The smallest pieces of the text screen: a cell and an inclusive rectangle.
#pragma once

#include <cstdint>

namespace qx::tk {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // high nibble background, low nibble foreground
  bool operator==(const Cell&) const = default;
};

// 1-based columns and rows, both corners inclusive.
struct Rect {
  int x1 = 1, y1 = 1, x2 = 1, y2 = 1;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Empty() const { return x2 < x1 || y2 < y1; }
  bool operator==(const Rect&) const = default;
};

constexpr int kColumns = 80;
constexpr int kMinRows = 25;
constexpr int kMaxRows = 50;

}  // namespace qx::tk
