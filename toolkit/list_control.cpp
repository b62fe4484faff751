/*
 * Places a titled list box in a dialog and turns its key results into dialog results. Draw paints
 * the title row and then the list; HandleKey leaves each key to the list box and maps the outcome
 * to an exit, a focus move, handled or ignored.
 */
#include "toolkit/list_control.h"

#include "platform/cp437.h"
#include "toolkit/hot_text.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

// The list's corners use height_ and width_, already raised to at least 2 and 3, so those members
// must stay declared before list_. Height 10 and width 30 at column 5, row 3 give list columns 5
// to 33, rows 4 to 12 and the bar in column 34.
ListControl::ListControl(Dialog& d, int column, int row, int height, int width, std::string title,
                         std::vector<std::string> lines)
    : column_(column), row_(row), height_(std::max(height, 2)), width_(std::max(width, 3)), title_(std::move(title)),
      list_(d.Tk(), d.Window().Key(),
            Rect{d.X(column), d.Y(row + 1), d.X(column + width_ - 2), d.Y(row + height_ - 1)},
            d.X(column + width_ - 1)) {
  list_.Items() = std::move(lines);
}

void ListControl::Draw(Dialog& d, bool focused) {
  std::string t = cp437::Cut(title_, static_cast<std::size_t>(width_));
  DrawHot(d.Screen(), d.X(column_), d.Y(row_), t, d.Colour(kDialogBody), d.Colour(kDialogHot));
  list_.SetActive(focused);
  list_.Draw();
}

bool ListControl::Hit(const Dialog& d, int x, int y) const {
  return x >= d.X(column_) && x < d.X(column_ + width_) && y > d.Y(row_) && y < d.Y(row_ + height_);
}

KeyResult ListControl::HandleKey(Dialog&, const KeyEvent& e) {
  switch (list_.HandleKey(e)) {
    case ListBox::Result::kAccepted: return acceptCode_ ? KeyResult::Exit(acceptCode_) : KeyResult::Next();
    case ListBox::Result::kMoved: return moveCode_ ? KeyResult::Exit(moveCode_) : KeyResult::Handled();
    case ListBox::Result::kHandled: return KeyResult::Handled();
    case ListBox::Result::kIgnored: break;
  }
  return KeyResult::Ignored();
}

}  // namespace qx::tk
