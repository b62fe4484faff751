// A list inside a dialog: a title row and a list box below it, `width` by
// `height` cells including the title row.
#pragma once

#include <string>
#include <vector>

#include "toolkit/dialog.h"
#include "toolkit/list_box.h"

namespace qx::tk {

class ListControl : public Control {
 public:
  ListControl(Dialog& d, int column, int row, int height, int width, std::string title,
              std::vector<std::string> lines = {});

  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog& d, const KeyEvent& e) override;
  bool Hit(const Dialog& d, int x, int y) const override;

  ListBox& List() { return list_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  // Exit codes for Enter or a double click (0: the focus moves on) and for
  // a key that moved the highlight (0: the run goes on).
  void SetAcceptCode(int code) { acceptCode_ = code; }
  void SetMoveCode(int code) { moveCode_ = code; }

 private:
  int column_, row_, height_, width_;
  std::string title_;
  ListBox list_;
  int acceptCode_ = 0;
  int moveCode_ = 0;
};

}  // namespace qx::tk
