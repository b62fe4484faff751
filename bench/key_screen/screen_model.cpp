/*
 * Turns a program's terminal output into a grid of code points that can be searched and read back
 * as UTF-8. Feed is a byte-at-a-time state machine that keeps its state, a half-read character and
 * collected parameters in members, so a sequence may be split between calls. Text goes to Put and
 * control bytes to Control, while bytes after ESC go to Escape and, for ESC [, on to Csi. These
 * share one cursor, one scroll region and cells_, which lies row after row.
 */
#include "bench/key_screen/screen_model.h"

#include <algorithm>
#include <cstdlib>

namespace qx::bench {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+2500 splits into 2, 0x14 and 0, which gives the bytes E2 94 80.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The line-drawing set a terminal shows after ESC ( 0.
char32_t DecGraphic(char32_t c) {
  switch (c) {
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'a': return U'▒';
    case '~': return U'·';
    // Characters outside the table pass unchanged, so digits and spaces still print while line
    // drawing is on.
    default: return c;
  }
}

}  // namespace

// Both sizes must be at least 1, because the cursor starts on cell 0,0 and Put writes there. The
// scroll region starts as the whole screen.
ScreenModel::ScreenModel(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows), U' '), bottom_(rows - 1) {}

std::string ScreenModel::Row(int y) const {
  std::string out;
  for (int x = 0; x < columns_; ++x) AppendUtf8(out, At(x, y));
  return out;
}

bool ScreenModel::Contains(char32_t c) const { return ContainsIn(c, 0, rows_ - 1); }

bool ScreenModel::ContainsIn(char32_t c, int first, int last) const {
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < columns_; ++x)
      if (At(x, y) == c) return true;
  return false;
}

void ScreenModel::Feed(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kText:
        if (more_ > 0) {
          if ((b & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 94 80 makes code_ 2, then 0x94, then
            // 0x2500, which is put once more_ reaches 0.
            code_ = (code_ << 6) | (b & 0x3F);
            if (--more_ == 0) Put(code_);
            continue;
          }
          more_ = 0;  // a broken sequence: start again with this byte
        }
        if (b < 0x20 || b == 0x7F) {
          Control(b);
        } else if (b < 0x80) {
          Put(decGraphics_ ? DecGraphic(b) : b);
        } else if ((b & 0xE0) == 0xC0) {
          code_ = b & 0x1F;
          more_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
          code_ = b & 0x0F;
          more_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
          code_ = b & 0x07;
          more_ = 3;
        }
        break;
      case State::kEscape:
        Escape(b);
        break;
      case State::kEscapeIntermediate:
        // The character set chosen by ESC ( X.
        if (csi_ == "(") decGraphics_ = b == '0';
        state_ = State::kText;
        break;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          Csi(static_cast<char>(b));
          state_ = State::kText;
        } else if (b == 0x1B) {
          state_ = State::kEscape;
        } else {
          csi_.push_back(static_cast<char>(b));
        }
        break;
      case State::kOsc:
        if (b == 0x07) state_ = State::kText;
        if (b == 0x1B) state_ = State::kOscEscape;
        break;
      case State::kOscEscape:
        state_ = b == '\\' ? State::kText : State::kOsc;
        break;
    }
  }
}

// The wrap is delayed: a character in the last column leaves the cursor there, and the next one
// starts a new line first. On 80 columns the 80th lands at x 79 and the 81st at x 0 below.
// Wrapping at once would scroll the screen as soon as its bottom right cell was filled.
void ScreenModel::Put(char32_t c) {
  if (wrapPending_) {
    wrapPending_ = false;
    x_ = 0;
    LineFeed();
  }
  Cell(x_, y_) = c;
  last_ = c;
  if (x_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++x_;
  }
}

void ScreenModel::Control(unsigned char c) {
  switch (c) {
    case '\r':
      x_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      LineFeed();
      break;
    case '\b':
      if (x_ > 0) --x_;
      wrapPending_ = false;
      break;
    case '\t':
      // Stops lie every 8 columns: x 10 goes to 16, cut to the last column.
      x_ = std::min(columns_ - 1, (x_ / 8 + 1) * 8);
      break;
    case 0x1B:
      state_ = State::kEscape;
      break;
    default:
      break;  // BEL, SO, SI and the rest show nothing
  }
}

void ScreenModel::Escape(unsigned char c) {
  state_ = State::kText;
  switch (c) {
    case '[':
      csi_.clear();
      state_ = State::kCsi;
      break;
    case ']':
    case 'P':
    case '_':
    case '^':
      state_ = State::kOsc;
      break;
    case '(':
    case ')':
    case '*':
    case '+':
      // csi_ is borrowed to remember which set is being chosen until the next byte comes.
      csi_.assign(1, static_cast<char>(c));
      state_ = State::kEscapeIntermediate;
      break;
    case '7':
      savedX_ = x_;
      savedY_ = y_;
      break;
    case '8':
      x_ = savedX_;
      y_ = savedY_;
      wrapPending_ = false;
      break;
    case 'D':
      LineFeed();
      break;
    case 'E':
      x_ = 0;
      LineFeed();
      break;
    case 'M':
      ReverseIndex();
      break;
    case 'c':
      std::fill(cells_.begin(), cells_.end(), U' ');
      x_ = y_ = 0;
      top_ = 0;
      bottom_ = rows_ - 1;
      decGraphics_ = false;
      break;
    default:
      break;  // keypad modes and the like
  }
}

// Skips i semicolons, then reads the number up to the next one. With csi_ at "5;12", Param(1, 1)
// is 12 and Param(2, 1) is the fallback, as it is for an empty or zero parameter.
int ScreenModel::Param(std::size_t i, int fallback) const {
  std::size_t start = 0;
  for (std::size_t n = 0; n < i; ++n) {
    start = csi_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  const int v = std::atoi(csi_.c_str() + start);
  return v == 0 ? fallback : v;
}

void ScreenModel::Csi(char final) {
  // Private modes (ESC [ ? ...) only switch things a screen never shows.
  if (!csi_.empty() && (csi_[0] == '?' || csi_[0] == '>' || csi_[0] == '=' || csi_[0] == '!')) return;
  const int n = Param(0, 1);
  // Colours and repeats leave a pending wrap as it is; moves end it.
  if (final != 'm' && final != 'b') wrapPending_ = false;
  switch (final) {
    case 'H':
    case 'f':
      // ESC [ 5;10H sets y_ to 4 and x_ to 9; without parameters the cursor goes to the top left.
      y_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
      x_ = std::clamp(Param(1, 1) - 1, 0, columns_ - 1);
      break;
    case 'A':
      y_ = std::max(0, y_ - n);
      break;
    case 'B':
    case 'e':
      y_ = std::min(rows_ - 1, y_ + n);
      break;
    case 'C':
    case 'a':
      x_ = std::min(columns_ - 1, x_ + n);
      break;
    case 'D':
      x_ = std::max(0, x_ - n);
      break;
    case 'E':
      x_ = 0;
      y_ = std::min(rows_ - 1, y_ + n);
      break;
    case 'F':
      x_ = 0;
      y_ = std::max(0, y_ - n);
      break;
    case 'G':
    case '`':
      x_ = std::clamp(n - 1, 0, columns_ - 1);
      break;
    case 'd':
      y_ = std::clamp(n - 1, 0, rows_ - 1);
      break;
    case 'I':
      for (int i = 0; i < n; ++i) x_ = std::min(columns_ - 1, (x_ / 8 + 1) * 8);
      break;
    case 'Z':
      // From x 16 this gives 15 / 8 * 8 = 8, and at x 0 the cursor stays.
      for (int i = 0; i < n; ++i) x_ = std::max(0, (x_ - 1) / 8 * 8);
      break;
    case 'J': {
      // Read again with fallback 0, because n turns a missing or zero mode into 1, which erases
      // the other side.
      const int mode = Param(0, 0);
      if (mode == 0) {
        EraseCells(y_, x_, columns_ - 1);
        for (int y = y_ + 1; y < rows_; ++y) EraseCells(y, 0, columns_ - 1);
      } else if (mode == 1) {
        for (int y = 0; y < y_; ++y) EraseCells(y, 0, columns_ - 1);
        EraseCells(y_, 0, x_);
      } else {
        for (int y = 0; y < rows_; ++y) EraseCells(y, 0, columns_ - 1);
      }
      break;
    }
    case 'K': {
      const int mode = Param(0, 0);
      if (mode == 0) EraseCells(y_, x_, columns_ - 1);
      if (mode == 1) EraseCells(y_, 0, x_);
      if (mode == 2) EraseCells(y_, 0, columns_ - 1);
      break;
    }
    case 'X':
      EraseCells(y_, x_, std::min(columns_ - 1, x_ + n - 1));
      break;
    case 'P':
      // Left to right, so a cell is read before it is overwritten. With x_ 2, n 3 and 10 columns,
      // cell 2 takes cell 5 and cells 7 to 9 go blank.
      for (int x = x_; x < columns_; ++x) Cell(x, y_) = x + n < columns_ ? At(x + n, y_) : U' ';
      break;
    case '@':
      // Right to left for the same reason: with those numbers cell 9 takes cell 6 and cells 2 to 4
      // go blank.
      for (int x = columns_ - 1; x >= x_; --x) Cell(x, y_) = x - n >= x_ ? At(x - n, y_) : U' ';
      break;
    case 'L':
      if (y_ >= top_ && y_ <= bottom_) ScrollDown(y_, bottom_, n);
      break;
    case 'M':
      if (y_ >= top_ && y_ <= bottom_) ScrollUp(y_, bottom_, n);
      break;
    case 'S':
      ScrollUp(top_, bottom_, n);
      break;
    case 'T':
      ScrollDown(top_, bottom_, n);
      break;
    case 'r':
      top_ = std::clamp(Param(0, 1) - 1, 0, rows_ - 1);
      // The lower bound top_ keeps the region at least one row high; without parameters it is the
      // whole screen again.
      bottom_ = std::clamp(Param(1, rows_) - 1, top_, rows_ - 1);
      x_ = y_ = 0;
      break;
    case 'b':
      // Going through Put lets repeats wrap and scroll like text; last_ already holds the
      // translated line-drawing character.
      for (int i = 0; i < n; ++i) Put(last_);
      break;
    case 's':
      savedX_ = x_;
      savedY_ = y_;
      break;
    case 'u':
      x_ = savedX_;
      y_ = savedY_;
      break;
    default:
      break;  // colours (m), modes (h, l), reports: nothing shown
  }
}

void ScreenModel::LineFeed() {
  // Only a cursor on bottom_ scrolls. Below the region it moves down to the last screen row and
  // stays there.
  if (y_ == bottom_) {
    ScrollUp(top_, bottom_, 1);
  } else if (y_ < rows_ - 1) {
    ++y_;
  }
}

void ScreenModel::ReverseIndex() {
  if (y_ == top_) {
    ScrollDown(top_, bottom_, 1);
  } else if (y_ > 0) {
    --y_;
  }
}

void ScreenModel::ScrollUp(int top, int bottom, int n) {
  // Top to bottom, so rows are read before they are overwritten; an n larger than the region
  // blanks all of it.
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < columns_; ++x) Cell(x, y) = y + n <= bottom ? At(x, y + n) : U' ';
}

void ScreenModel::ScrollDown(int top, int bottom, int n) {
  // Bottom to top; the other way, the blank rows made at the top would spread down the region.
  for (int y = bottom; y >= top; --y)
    for (int x = 0; x < columns_; ++x) Cell(x, y) = y - n >= top ? At(x, y - n) : U' ';
}

void ScreenModel::EraseCells(int y, int from, int to) {
  for (int x = std::max(0, from); x <= std::min(to, columns_ - 1); ++x) Cell(x, y) = U' ';
}

}  // namespace qx::bench
