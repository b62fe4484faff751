#include <gtest/gtest.h>

#include "screen/bar_string.h"

namespace qx::screen {
namespace {

// E = empty cell, F = full cell, digit k = bar end filled k/8.
std::string Picture(const std::string& bar) {
  std::string out;
  for (char c : bar) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0xE5) out += 'E';
    else if (b == 0xEE) out += 'F';
    else if (b >= 0xE6 && b <= 0xED) out += static_cast<char>('0' + (b - 0xE6));
    else out += '?';
  }
  return out;
}

TEST(BarString, CellsShowTheValueInEighths) {
  struct Case {
    int width;
    std::int32_t value, maximum;
    std::string bar;
  } cases[] = {
      {10, 5, 10, "FFFFF0EEEE"},    // t = 40: five full cells, then an empty end
      {10, 0, 10, "0EEEEEEEEE"},    // nothing filled still shows the bar's end
      {10, 10, 10, "FFFFFFFFFF"},   // full: no end cell beyond the width
      {10, 11, 10, "FFFFFFFFFF"},   // above the maximum the bar stays 10 wide
      {4, 1, 3, "F3EE"},            // 1/3 of 32 eighths rounds to 11
      {1, 1, 16, "1"},              // half an eighth rounds up
      {3, 2, 3, "FF0"},             // exactly 16 eighths
      {10, 1000000, 3000000, "FFF3EEEEEE"},  // large 32-bit counts
      {80, 80, 80, std::string(80, 'F')},
      // No bar at all.
      {0, 1, 10, ""},
      {81, 1, 10, ""},
      {10, -1, 10, ""},
      {10, 1, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Picture(BarString(c.width, c.value, c.maximum)), c.bar)
        << c.width << " " << c.value << "/" << c.maximum;
}

}  // namespace
}  // namespace qx::screen
