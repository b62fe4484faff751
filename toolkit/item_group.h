// What check-box and radio groups share: a title row, then one row per
// item (hot key and label), Up and Down to move between items.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialog.h"

namespace qx::tk {

struct GroupItem {
  int hotKey = 0;
  std::string label;
};

class ItemGroup : public Control {
 public:
  ItemGroup(int column, int row, int height, int width, std::string title, std::vector<GroupItem> items);

  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog& d, const KeyEvent& e) override;
  KeyResult HotKey(Dialog& d, const KeyEvent& e) override;
  bool Hit(const Dialog& d, int x, int y) const override;

  int Count() const { return static_cast<int>(items_.size()); }
  // 1-based item under the group's own cursor.
  int Current() const { return current_; }

 protected:
  // Space, a click or an item's hot key on item i.
  virtual void Pick(int i) = 0;
  // The arrows moved the cursor to item i.
  virtual void MovedTo(int /*i*/) {}
  // The two to four characters before an item's label ("[X] ", "(*) ").
  virtual std::string Box(int i) const = 0;

 private:
  int ItemAt(const Dialog& d, int x, int y) const;
  int RowsForItems() const { return height_ > 1 ? height_ - 1 : Count(); }

  int column_, row_, height_, width_;
  std::string title_;
  std::vector<GroupItem> items_;
  int current_ = 1;
  int top_ = 1;
};

}  // namespace qx::tk
