/*
 * Holds the screen's cells and decides which writes reach them. The checked writers ask Writable
 * and then go through Store, which counts real changes in the version, so drawing the same picture
 * again leaves the version as it was.
 */
#include "toolkit/text_screen.h"

#include <algorithm>

namespace qx::tk {

TextScreen::TextScreen() { ResetClip(); }

void TextScreen::SetRows(int rows) {
  // Rows cut off by a smaller size keep their cells, and At can still read them.
  rows_ = std::clamp(rows, kMinRows, kMaxRows);
  ResetClip();
  ++version_;
}

bool TextScreen::Writable(int x, int y) const {
  if (x < 1 || x > kColumns || y < 1 || y > rows_) return false;
  if (!clip_.Contains(x, y)) return false;
  // The range test above must come first, as the owner map is asked only about cells on the
  // screen.
  return owners_.At(x, y) >= level_;
}

// Does no range check; callers must have tested x and y.
void TextScreen::Store(int x, int y, Cell c) {
  Cell& cell = cells_[Index(x, y)];
  if (cell == c) return;
  cell = c;
  ++version_;
}

// Text does not wrap: "ABC" written at column 79 leaves A and B and drops C.
void TextScreen::Write(int x, int y, std::string_view text, std::uint8_t attr) {
  for (char ch : text) {
    if (Writable(x, y)) Store(x, y, {static_cast<std::uint8_t>(ch), attr});
    ++x;
  }
}

void TextScreen::WriteChars(int x, int y, std::string_view text) {
  for (char ch : text) {
    if (Writable(x, y)) Store(x, y, {static_cast<std::uint8_t>(ch), cells_[Index(x, y)].attr});
    ++x;
  }
}

void TextScreen::FillAttr(int x, int y, int count, std::uint8_t attr) {
  for (int i = 0; i < count; ++i, ++x)
    if (Writable(x, y)) Store(x, y, {cells_[Index(x, y)].ch, attr});
}

void TextScreen::Repeat(int x, int y, int count, std::uint8_t ch, std::uint8_t attr) {
  for (int i = 0; i < count; ++i, ++x)
    if (Writable(x, y)) Store(x, y, {ch, attr});
}

void TextScreen::Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
  for (int y = r.y1; y <= r.y2; ++y) Repeat(r.x1, y, r.Width(), ch, attr);
}

void TextScreen::Put(int x, int y, Cell c) {
  if (Writable(x, y)) Store(x, y, c);
}

void TextScreen::PutRaw(int x, int y, Cell c) {
  if (x < 1 || x > kColumns || y < 1 || y > rows_) return;
  Store(x, y, c);
}

Cell TextScreen::At(int x, int y) const {
  if (x < 1 || x > kColumns || y < 1 || y > kMaxRows) return {};
  return cells_[Index(x, y)];
}

std::string TextScreen::Text(int y, int x, int count) const {
  std::string s;
  // Stops at the right edge, so the result can be shorter than count.
  for (int i = 0; i < count && x + i <= kColumns; ++i) s += static_cast<char>(At(x + i, y).ch);
  return s;
}

}  // namespace qx::tk
