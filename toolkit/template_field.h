// A field typed into a template: "#" a digit, "@" a letter, "!" any
// character in upper case, "*" any character; every other template
// character is shown as it stands and skipped by the cursor.
#pragma once

#include <string>

#include "toolkit/dialog.h"

namespace qx::tk {

class TemplateField : public Control {
 public:
  TemplateField(int column, int row, std::string templ, std::string label);

  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog& d, const KeyEvent& e) override;
  bool Hit(const Dialog& d, int x, int y) const override;
  void FocusChanged(Dialog& d, bool gained) override;

  // The text with the template's own characters in place; unfilled places are blanks.
  const std::string& Value() const { return value_; }
  // Takes the characters of `v` at the input places that accept them.
  void SetValue(std::string_view v);
  static bool IsInputPlace(char t) { return t == '#' || t == '@' || t == '!' || t == '*'; }

 private:
  bool Fits(char t, unsigned char c) const;
  int Step(int from, int dir) const;
  int FieldX(const Dialog& d) const;

  int column_, row_;
  std::string template_, label_, value_;
  int cursor_ = 0;
};

}  // namespace qx::tk
