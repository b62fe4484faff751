/*
 * Renders a time as six rows of box-drawn digits. BigClockText splits hour, minute and second into
 * six digits, then cuts each digit's slice out of glyph rows that TheGlyphs joins and converts
 * once and keeps for later calls. The slicing depends on that conversion: it leaves one byte per
 * cell, so a digit's offset is its value times the glyph width.
 */
#include "tools/bigclock/big_clock.h"

#include <array>
#include <string_view>

namespace qx::bigclock {
namespace {

// One glyph per digit, row by row, written with the box characters' Unicode
// forms and turned into code page 437 when first used.
constexpr std::string_view kDigits[10][6] = {
    {"┌─────┐", "│ ┌─┐ │", "│ │ │ │", "│ │ │ │", "│ └─┘ │", "└─────┘"},
    {"  ┌─┐  ", " ┌┘ │  ", " └┐ │  ", "  │ │  ", "  │ │  ", "  └─┘  "},
    {"┌─────┐", "└───┐ │", "┌───┘ │", "│ ┌───┘", "│ └───┐", "└─────┘"},
    {"┌─────┐", "└───┐ │", " ┌──┘ │", " └──┐ │", "┌───┘ │", "└─────┘"},
    {"┌─┐ ┌─┐", "│ │ │ │", "│ └─┘ │", "└───┐ │", "    │ │", "    └─┘"},
    {"┌────┐ ", "│ ┌──┘ ", "│ └───┐", "└───┐ │", "┌───┘ │", "└─────┘"},
    {"┌────┐ ", "│ ┌──┘ ", "│ └───┐", "│ ┌─┐ │", "│ └─┘ │", "└─────┘"},
    {"┌─────┐", "└───┐ │", "  ┌─┘ │", "  │ ┌─┘", "  │ │  ", "  └─┘  "},
    {"┌─────┐", "│ ┌─┐ │", "│ └─┘ │", "│ ┌─┐ │", "│ └─┘ │", "└─────┘"},
    {"┌─────┐", "│ ┌─┐ │", "│ └─┘ │", "└───┐ │", " ┌──┘ │", " └────┘"},
};
constexpr std::string_view kColonRows[6] = {"   ", "┌─┐", "└─┘", "┌─┐", "└─┘", "   "};

constexpr int kDigitWidth = 7;
// Six digits of 7 cells and a blank make 48, two colons of 3 cells and a blank make 8; of these 56
// the last blank is cut, which leaves 55.
constexpr std::size_t kRowWidth = 55;
constexpr const char* kIndent = "            ";  // 12 blanks

struct BoxChar {
  std::string_view utf8;
  char cp437;
};
constexpr BoxChar kBoxChars[] = {
    {"┌", '\xDA'}, {"─", '\xC4'}, {"┐", '\xBF'}, {"│", '\xB3'}, {"└", '\xC0'}, {"┘", '\xD9'},
};

std::string ToCp437(std::string_view row) {
  std::string out;
  while (!row.empty()) {
    bool matched = false;
    for (const BoxChar& box : kBoxChars) {
      if (row.substr(0, box.utf8.size()) == box.utf8) {
        out += box.cp437;
        row.remove_prefix(box.utf8.size());
        matched = true;
        break;
      }
    }
    // Blanks are not in the table and pass through as they are. Each pass takes at least one byte
    // off the row, so the loop ends.
    if (!matched) {
      out += row.front();
      row.remove_prefix(1);
    }
  }
  return out;
}

struct Glyphs {
  std::array<std::string, 6> digits;
  std::array<std::string, 6> colon;
};

const Glyphs& TheGlyphs() {
  static const Glyphs glyphs = [] {
    Glyphs g;
    for (int r = 0; r < 6; ++r) {
      for (const auto& digit : kDigits) g.digits[r] += ToCp437(digit[r]);
      g.colon[r] = ToCp437(kColonRows[r]);
    }
    return g;
  }();
  return glyphs;
}

// Tens and units by counting off tens, as the clock always did.
void Split(int value, int* tens, int* units) {
  *tens = 0;
  while (value >= 10) {
    value -= 10;
    ++*tens;
  }
  *units = value;
}

}  // namespace

// Each argument must lie in 0..99, because both halves of the split pick one of ten glyphs: 47
// gives 4 and 7.
std::string BigClockText(int hour, int minute, int second) {
  int digits[6];
  Split(hour, &digits[0], &digits[1]);
  Split(minute, &digits[2], &digits[3]);
  Split(second, &digits[4], &digits[5]);
  const Glyphs& g = TheGlyphs();
  std::string rows[6];
  for (int p = 0; p < 6; ++p) {
    for (int r = 0; r < 6; ++r) {
      if (p == 2 || p == 4) rows[r] += g.colon[r] + ' ';
      // Digit 3, for example, takes bytes 21 to 27 of the joined row.
      rows[r] += g.digits[r].substr(digits[p] * kDigitWidth, kDigitWidth) + ' ';
    }
  }
  std::string text = "\r\n";
  for (std::string& row : rows) {
    if (row.size() > kRowWidth) row.resize(kRowWidth);
    text += kIndent + row + "\r\n";
  }
  return text;
}

}  // namespace qx::bigclock
