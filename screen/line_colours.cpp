/*
 * Maps the kind byte of a window line to a colour. TakeFrom fills the table from the screen
 * colours, and LineAttribute looks the byte up there.
 */
#include "screen/line_colours.h"

#include <cstdlib>

#include "screen/screen_colours.h"

namespace qx::screen {

namespace {
// Screen colour entries that give line colours 1..9.
constexpr std::array<int, 9> kFromScreen{17, 16, 18, 22, 21, 20, 13, 12, 11};
}  // namespace

void LineColourTable::TakeFrom(const ScreenColours& colours) {
  entries_.fill(0);
  for (std::size_t i = 0; i < kFromScreen.size(); ++i) entries_[i] = colours[kFromScreen[i]];
}

std::uint8_t LineColourTable::operator[](int n) const {
  return n >= 1 && n <= kEntries ? entries_[static_cast<std::size_t>(n - 1)] : 0;
}

void LineColourTable::Set(int n, std::uint8_t attr) {
  if (n >= 1 && n <= kEntries) entries_[static_cast<std::size_t>(n - 1)] = attr;
}

std::uint8_t LineAttribute(std::string_view line, bool selector, const LineColourTable& table,
                           std::uint8_t textColour, std::string_view& shown) {
  shown = line;
  if (!selector || line.empty()) return textColour;
  shown = line.substr(1);
  // Distance from 101 counts both ways: 101 gives entry 1, 100 and 102 both give 2, 82 and 120
  // give 20. Beyond that the text colour is used, yet the byte stays hidden.
  const int k = std::abs(static_cast<unsigned char>(line[0]) - 101) + 1;
  return k <= LineColourTable::kEntries ? table[k] : textColour;
}

}  // namespace qx::screen
