#include "screen/screen_colours.h"

namespace qx::screen {

void ScreenColours::SetDefaults() {
  entries_ = {
      0x70, 0x17, 0x1E,                    // channel bar: focused, quiet, news
      0x03, 0x0B, 0x02,                    // status line: text, emphasis, bars
      0x1F, 0x1E, 0x1B, 0x1A,              // title and status lines
      0x0E, 0x0D, 0x0C,                    // line colours 9, 8, 7
      0x07,                                // window text
      0x1F,                                // title line
      0x0A, 0x0B, 0x0E,                    // line colours 2, 1, 3
      0x0F,                                // input area
      0x06, 0x05, 0x09,                    // line colours 6, 5, 4
      0x03, 0x0B,                          // clock glyphs, time
      0x70, 0x7F, 0x4F,                    // message popup, message line
      0x70, 0x7F, 0x74,                    // dialogs
      0x1F, 0x1E, 0x1B,                    // text viewer
  };
}

std::uint8_t ScreenColours::operator[](int n) const {
  if (n < 1 || n > kEntries) return 0x07;
  return entries_[static_cast<std::size_t>(n - 1)];
}

void ScreenColours::Set(int n, std::uint8_t attr) {
  if (n < 1 || n > kEntries) return;
  entries_[static_cast<std::size_t>(n - 1)] = attr;
}

ScreenColours& TheScreenColours() {
  static ScreenColours colours;
  return colours;
}

}  // namespace qx::screen
