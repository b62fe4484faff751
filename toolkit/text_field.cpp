/*
 * Keeps a line of text with an insert position and a scroll offset, and turns keys and clicks into
 * edits of them. HandleKey changes only the value, the cursor and the insert mode; the redraw it
 * ends with lets Draw bring the offset back in line with the cursor. SetValue does not draw, so
 * its caller has to.
 */
#include "toolkit/text_field.h"

#include <algorithm>

#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

// Both sizes are at least 1, and a value never grows past 255 characters.
TextField::TextField(int column, int row, int width, int maxLength, std::string label)
    : column_(column), row_(row), width_(std::max(1, std::min(width, maxLength))),
      maxLength_(std::clamp(maxLength, 1, 255)), label_(std::move(label)) {}

// Draw, Hit and the mouse branch of HandleKey all take the first cell from here, so a click lands
// on the character shown.
int TextField::FieldX(const Dialog& d) const { return d.X(column_) + VisibleLength(label_); }

void TextField::SetValue(std::string v) {
  if (static_cast<int>(v.size()) > maxLength_) v.resize(static_cast<std::size_t>(maxLength_));
  value_ = std::move(v);
  cursor_ = static_cast<int>(value_.size());
  offset_ = 0;
}

void TextField::Draw(Dialog& d, bool focused) {
  TextScreen& s = d.Screen();
  DrawHot(s, d.X(column_), d.Y(row_), label_, d.Colour(kDialogBody), d.Colour(kDialogHot));
  const int len = static_cast<int>(value_.size());
  cursor_ = std::clamp(cursor_, 0, len);
  if (cursor_ < offset_) offset_ = cursor_;
  // The cursor at the end may stand just right of the field, so a value
  // that fills the field is shown whole instead of losing its first
  // character to the cursor.
  if (cursor_ < len && cursor_ >= offset_ + width_) offset_ = cursor_ - width_ + 1;
  // With width 10 and 12 characters, the cursor at 12 gives offset 2 and stands one cell past the
  // field; at 11 the line above also gives 2, and it stands on the last cell.
  if (cursor_ == len && cursor_ > offset_ + width_) offset_ = cursor_ - width_;
  // After a deletion this pulls the text back to the right, so no blanks show while characters are
  // hidden on the left.
  offset_ = std::min(offset_, std::max(0, len - width_));
  // A field without the focus shows the start of its value.
  if (!focused) offset_ = 0;
  const int from = offset_;
  std::string shown = value_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(width_));
  shown.resize(static_cast<std::size_t>(width_), ' ');
  s.Write(FieldX(d), d.Y(row_), shown, d.Colour(focused ? kFieldFocused : kField));
  if (focused) {
    s.SetCursor(FieldX(d) + cursor_ - from, d.Y(row_));
    s.ShowCursor(true);
  }
}

// Gaining the focus needs nothing here, because a focused Draw shows the cursor.
void TextField::FocusChanged(Dialog& d, bool gained) {
  if (!gained) d.Screen().ShowCursor(false);
}

// The label counts as part of the field; the cell just past it, where the end cursor may stand,
// does not.
bool TextField::Hit(const Dialog& d, int x, int y) const {
  return y == d.Y(row_) && x >= d.X(column_) && x < FieldX(d) + width_;
}

KeyResult TextField::HandleKey(Dialog& d, const KeyEvent& e) {
  const int len = static_cast<int>(value_.size());
  switch (e.code) {
    case key::kLeft: cursor_ = std::max(0, cursor_ - 1); break;
    case key::kRight: cursor_ = std::min(len, cursor_ + 1); break;
    case key::kHome: cursor_ = 0; break;
    case key::kEnd: cursor_ = len; break;
    case key::kIns: overwrite_ = !overwrite_; break;
    case key::kBackspace:
      if (cursor_ == 0) return KeyResult::Handled();
      value_.erase(static_cast<std::size_t>(--cursor_), 1);
      break;
    case key::kDel:
      if (cursor_ < len) value_.erase(static_cast<std::size_t>(cursor_), 1);
      break;
    case key::Ctrl('y'):
      value_.clear();
      cursor_ = 0;
      break;
    case key::kMouseLeft:
    case key::kDoubleLeft:
      // A click on the third cell with offset 4 gives 2 + 4 = 6; one on the label gives 0 at the
      // least, one past the text its end.
      cursor_ = std::clamp(e.x - FieldX(d) + offset_, 0, len);
      break;
    default: {
      if (e.code < ' ' || e.code > 255) return KeyResult::Ignored();
      const auto c = static_cast<unsigned char>(e.code);
      if (!Accepts(c)) {
        d.Tk().Beep();
        return KeyResult::Handled();
      }
      // Overwriting leaves the length alone, so it works in a full field; at the end of the text
      // it falls through to inserting.
      if (overwrite_ && cursor_ < len) {
        value_[static_cast<std::size_t>(cursor_++)] = static_cast<char>(c);
      } else if (len < maxLength_) {
        value_.insert(static_cast<std::size_t>(cursor_++), 1, static_cast<char>(c));
      } else {
        d.Tk().Beep();
      }
    }
  }
  d.DrawControl(d.Focus());
  return KeyResult::Handled();
}

}  // namespace qx::tk
