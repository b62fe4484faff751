/*
 * Pads a label's text with blanks to its fixed width, so a shorter new text covers the old one.
 */
#include "toolkit/label.h"

namespace qx::tk {

std::string Label::Shown() const {
  if (width_ <= 0) return text_;
  std::string s = text_.substr(0, static_cast<std::size_t>(width_));
  s.resize(static_cast<std::size_t>(width_), ' ');
  return s;
}

void Label::Draw(Dialog& d, bool) { d.Screen().Write(d.X(column_), d.Y(row_), Shown(), d.Colour(kDialogBody)); }

}  // namespace qx::tk
