// A one-line text field: a label, then the field of `width` cells holding
// up to `maxLength` characters (scrolling sideways when longer).
#pragma once

#include <string>

#include "toolkit/dialog.h"

namespace qx::tk {

class TextField : public Control {
 public:
  // The field is as wide as the smaller of width and maxLength.
  TextField(int column, int row, int width, int maxLength, std::string label);

  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog& d, const KeyEvent& e) override;
  bool Hit(const Dialog& d, int x, int y) const override;
  void FocusChanged(Dialog& d, bool gained) override;

  const std::string& Value() const { return value_; }
  // Cut to the maximum length; the cursor goes to the end.
  void SetValue(std::string v);
  int MaxLength() const { return maxLength_; }
  int Cursor() const { return cursor_; }

 protected:
  // Whether a typed character may go into the field.
  virtual bool Accepts(unsigned char) const { return true; }
  int FieldX(const Dialog& d) const;

  int column_, row_, width_, maxLength_;
  std::string label_;
  std::string value_;
  int cursor_ = 0;  // 0-based insert position
  int offset_ = 0;  // first shown character
  bool overwrite_ = false;
};

}  // namespace qx::tk
