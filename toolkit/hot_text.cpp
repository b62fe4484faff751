/*
 * Splits a label into its shown text and a parallel string of highlight flags, from which labels
 * are measured and drawn, and finds the letter that MatchesHot compares with a key.
 */
#include "toolkit/hot_text.h"

#include "platform/cp437.h"
#include "toolkit/key_codes.h"
#include "toolkit/text_screen.h"

namespace qx::tk {

HotText ParseHot(std::string_view label) {
  HotText h;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '~') {
      h.shown += label[i];
      h.hot += '\0';
      continue;
    }
    const std::size_t close = label.find('~', i + 1);
    // Without a closing marker one character is taken: in "E~xit" the marker is at 1, end is 3 and
    // only the x is hot. A marker at the very end highlights nothing.
    const std::size_t end = close == std::string_view::npos ? std::min(i + 2, label.size()) : close;
    for (std::size_t k = i + 1; k < end; ++k) {
      h.shown += label[k];
      h.hot += '\1';
      if (h.letter == 0) h.letter = cp437::UpCase(label[k]);
    }
    i = close == std::string_view::npos ? end - 1 : close;
  }
  return h;
}

int VisibleLength(std::string_view label) { return static_cast<int>(ParseHot(label).shown.size()); }

void DrawHot(TextScreen& s, int x, int y, std::string_view label, std::uint8_t normal, std::uint8_t hot) {
  const HotText h = ParseHot(label);
  for (std::size_t i = 0; i < h.shown.size(); ++i)
    s.Write(x + static_cast<int>(i), y, std::string_view(&h.shown[i], 1), h.hot[i] ? hot : normal);
}

// Only the code is upper-cased, so the letter must be already. For X both 120 (x) and Alt-X, 256 +
// 45 = 301, match.
bool MatchesHot(int code, char letter) {
  if (letter == 0) return false;
  if (code > 0 && code < 256) return cp437::UpCase(static_cast<char>(code)) == letter;
  if (letter >= 'A' && letter <= 'Z') return code == key::Alt(letter);
  if (letter >= '0' && letter <= '9') return code == key::AltDigit(letter - '0');
  return false;
}

}  // namespace qx::tk
