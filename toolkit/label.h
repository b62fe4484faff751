// A line of text in a dialog that takes no focus; its text may change.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/dialog.h"

namespace qx::tk {

class Label : public Control {
 public:
  // `width` 0: as long as the text; otherwise cut or padded to it.
  Label(int column, int row, std::string text, int width = 0)
      : column_(column), row_(row), width_(width), text_(std::move(text)) {}

  bool Focusable() const override { return false; }
  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog&, const KeyEvent&) override { return KeyResult::Ignored(); }

  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  // The shown text, cut or padded to the width.
  std::string Shown() const;

 private:
  int column_, row_, width_;
  std::string text_;
};

}  // namespace qx::tk
