// A group of radio buttons: exactly one item is chosen.
#pragma once

#include <algorithm>

#include "toolkit/item_group.h"

namespace qx::tk {

class RadioGroup : public ItemGroup {
 public:
  RadioGroup(int column, int row, int height, int width, std::string title, std::vector<GroupItem> items)
      : ItemGroup(column, row, height, width, std::move(title), std::move(items)) {}

  // 1-based.
  int Selected() const { return selected_; }
  void SetSelected(int i) { selected_ = std::clamp(i, 1, std::max(1, Count())); }

 protected:
  void Pick(int i) override { SetSelected(i); }
  // The choice follows the cursor: the item the operator moved to is the
  // one Enter takes.
  void MovedTo(int i) override { SetSelected(i); }
  // Not the code page's bullet: the low codes hold the clock picture.
  std::string Box(int i) const override { return i == selected_ ? "(*) " : "( ) "; }

 private:
  int selected_ = 1;
};

}  // namespace qx::tk
