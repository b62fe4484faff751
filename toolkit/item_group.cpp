/*
 * Draws a titled list of items and turns keys and clicks into cursor moves and picks, leaving what
 * a pick means to the derived class. current_ is the item under the cursor and top_ the first one
 * visible; top_ changes only in Draw, so ItemAt translates clicks by the scroll position last
 * drawn. The handlers set current_ before calling Pick or MovedTo and redraw afterwards, so that
 * the result shows.
 */
#include "toolkit/item_group.h"

#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

ItemGroup::ItemGroup(int column, int row, int height, int width, std::string title, std::vector<GroupItem> items)
    : column_(column), row_(row), height_(height), width_(std::max(width, 4)), title_(std::move(title)),
      items_(std::move(items)) {}

void ItemGroup::Draw(Dialog& d, bool focused) {
  TextScreen& s = d.Screen();
  DrawHot(s, d.X(column_), d.Y(row_), title_, d.Colour(kDialogBody), d.Colour(kDialogHot));
  const int rows = RowsForItems();
  // Scrolls just far enough to show the cursor: with 4 rows, top_ 1 and current_ 6, top_ becomes 6
  // - 4 + 1 = 3. An empty group keeps current_ at 1.
  current_ = std::clamp(current_, 1, std::max(1, Count()));
  if (current_ < top_) top_ = current_;
  if (current_ >= top_ + rows) top_ = current_ - rows + 1;
  for (int r = 0; r < rows; ++r) {
    const int i = top_ + r;
    const int y = d.Y(row_ + 1 + r);
    const std::uint8_t attr = d.Colour(focused && i == current_ ? kGroupFocused : kGroupItem);
    // Blanking the full width first also clears the rows past the last item.
    s.Repeat(d.X(column_), y, width_, ' ', attr);
    if (i > Count()) continue;
    const std::string box = Box(i);
    s.Write(d.X(column_), y, box, attr);
    // Two characters beyond the room are kept for a pair of markers, which take no column; the
    // loop below still stops at the room.
    const std::string label = cp437::Cut(items_[static_cast<std::size_t>(i - 1)].label,
                                         static_cast<std::size_t>(std::max(0, width_ - static_cast<int>(box.size())) + 2));
    const HotText h = ParseHot(label);
    const int room = width_ - static_cast<int>(box.size());
    for (int k = 0; k < room && k < static_cast<int>(h.shown.size()); ++k)
      s.Write(d.X(column_) + static_cast<int>(box.size()) + k, y, std::string_view(&h.shown[static_cast<std::size_t>(k)], 1),
              h.hot[static_cast<std::size_t>(k)] ? d.Colour(kDialogHot) : attr);
  }
  if (focused) {
    s.SetCursor(d.X(column_) + 1, d.Y(row_ + 1 + current_ - top_));
    s.ShowCursor(false);
  }
}

int ItemGroup::ItemAt(const Dialog& d, int x, int y) const {
  if (x < d.X(column_) || x >= d.X(column_) + width_) return 0;
  const int r = y - d.Y(row_ + 1);
  if (r < 0 || r >= RowsForItems()) return 0;
  const int i = top_ + r;
  return i <= Count() ? i : 0;
}

bool ItemGroup::Hit(const Dialog& d, int x, int y) const { return ItemAt(d, x, y) != 0; }

KeyResult ItemGroup::HandleKey(Dialog& d, const KeyEvent& e) {
  switch (e.code) {
    case key::kUp:
      // At either end the key is left to the caller instead of wrapping round.
      if (current_ <= 1) return KeyResult::Ignored();
      MovedTo(--current_);
      break;
    case key::kDown:
      if (current_ >= Count()) return KeyResult::Ignored();
      MovedTo(++current_);
      break;
    case key::kSpace: Pick(current_); break;
    case key::kMouseLeft:
    case key::kDoubleLeft: {
      const int i = ItemAt(d, e.x, e.y);
      if (i == 0) return KeyResult::Handled();
      current_ = i;
      Pick(i);
      break;
    }
    default: {
      // A plain letter picks the item whose hot letter it is.
      for (int i = 1; i <= Count(); ++i) {
        // Codes from 256 up are shut out, so the Alt forms MatchesHot knows do not pick here; of
        // items with the same letter the first wins.
        if (e.code < 256 && MatchesHot(e.code, ParseHot(items_[static_cast<std::size_t>(i - 1)].label).letter)) {
          current_ = i;
          Pick(i);
          d.DrawControl(d.Focus());
          return KeyResult::Handled();
        }
      }
      return KeyResult::Ignored();
    }
  }
  d.DrawControl(d.Focus());
  return KeyResult::Handled();
}

KeyResult ItemGroup::HotKey(Dialog& d, const KeyEvent& e) {
  for (int i = 1; i <= Count(); ++i) {
    if (items_[static_cast<std::size_t>(i - 1)].hotKey != 0 && items_[static_cast<std::size_t>(i - 1)].hotKey == e.code) {
      current_ = i;
      Pick(i);
      // DrawControl below redraws the control in focus, so the group first finds its own number by
      // address and takes the focus.
      for (int n = 1; n <= d.ControlCount(); ++n)
        if (&d.At(n) == this) d.SetFocus(n);
      d.DrawControl(d.Focus());
      return KeyResult::Handled();
    }
  }
  return KeyResult::Ignored();
}

}  // namespace qx::tk
