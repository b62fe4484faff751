// A group of check boxes: each item on or off.
#pragma once

#include "toolkit/item_group.h"

namespace qx::tk {

class CheckBoxGroup : public ItemGroup {
 public:
  CheckBoxGroup(int column, int row, int height, int width, std::string title, std::vector<GroupItem> items)
      : ItemGroup(column, row, height, width, std::move(title), std::move(items)),
        checked_(static_cast<std::size_t>(Count()), false) {}

  bool Checked(int i) const { return i >= 1 && i <= Count() && checked_[static_cast<std::size_t>(i - 1)]; }
  void SetChecked(int i, bool on) {
    if (i >= 1 && i <= Count()) checked_[static_cast<std::size_t>(i - 1)] = on;
  }

 protected:
  void Pick(int i) override { SetChecked(i, !Checked(i)); }
  std::string Box(int i) const override { return Checked(i) ? "[X] " : "[ ] "; }

 private:
  std::vector<bool> checked_;
};

}  // namespace qx::tk
