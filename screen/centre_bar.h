// A bar across the middle of the screen, white on red, over everything,
// for the times the operator must wait (the TNC resynchronises, the TNC
// takes no data). The row under it is saved and put back when it goes.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "toolkit/cell.h"

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

class CentreBar {
 public:
  static constexpr std::uint8_t kAttr = 0x4F;

  // The row the bar uses on a screen of `rows` rows.
  static int Row(int rows) { return (rows + 1) / 2 + 1; }

  // Shows `text` centred between the bar's marks; `save` keeps the row
  // under it (once: a second show keeps the first saved row).
  void Show(tk::TextScreen& s, std::string_view text, bool save = true);
  // Puts the saved row back.
  void Hide(tk::TextScreen& s);
  // Forgets the saved row (the screen under the bar has been drawn anew).
  void Forget() { saved_.reset(); }
  bool Saved() const { return saved_.has_value(); }

 private:
  std::optional<std::array<tk::Cell, tk::kColumns>> saved_;
  int row_ = 0;
};

}  // namespace qx::screen
