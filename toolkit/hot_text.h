// Labels with hot letters: a "~" pair highlights the text between them, a
// single "~" the one character after it. The markers are not shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::tk {

class TextScreen;

struct HotText {
  std::string shown;     // the label without markers
  std::string hot;       // per shown character: 1 when highlighted
  char letter = 0;       // the first highlighted character in upper case, or 0
};

HotText ParseHot(std::string_view label);
int VisibleLength(std::string_view label);
// Draws the label at (x, y): `normal` for plain, `hot` for highlighted characters.
void DrawHot(TextScreen& s, int x, int y, std::string_view label, std::uint8_t normal, std::uint8_t hot);
// Whether `code` (a character or an Alt-letter) picks the hot letter.
bool MatchesHot(int code, char letter);

}  // namespace qx::tk
