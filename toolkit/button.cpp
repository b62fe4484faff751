#include "toolkit/button.h"

#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"

namespace qx::tk {

void Button::Draw(Dialog& d, bool focused) {
  DrawHot(d.Screen(), d.X(column_), d.Y(row_), label_, d.Colour(focused ? kButtonFocused : kButton),
          d.Colour(kButtonHot));
}

KeyResult Button::HandleKey(Dialog&, const KeyEvent& e) {
  if (e.code == key::kEnter || e.code == key::kSpace || e.code == key::kMouseLeft || e.code == key::kDoubleLeft)
    return KeyResult::Exit(exitCode_);
  return KeyResult::Ignored();
}

KeyResult Button::HotKey(Dialog&, const KeyEvent& e) {
  if (hotKey_ != 0 && e.code == hotKey_) return KeyResult::Exit(exitCode_);
  // The hot letter also works with Alt from anywhere.
  const char letter = ParseHot(label_).letter;
  if (e.code >= 256 && MatchesHot(e.code, letter)) return KeyResult::Exit(exitCode_);
  return KeyResult::Ignored();
}

bool Button::Hit(const Dialog& d, int x, int y) const {
  return y == d.Y(row_) && x >= d.X(column_) && x < d.X(column_) + VisibleLength(label_);
}

}  // namespace qx::tk
