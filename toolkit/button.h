// A dialog button: label ("~" marks the hot letter), hot key, exit code.
#pragma once

#include <string>

#include "toolkit/dialog.h"

namespace qx::tk {

class Button : public Control {
 public:
  Button(int column, int row, std::string label, int hotKey, int exitCode)
      : column_(column), row_(row), label_(std::move(label)), hotKey_(hotKey), exitCode_(exitCode) {}

  void Draw(Dialog& d, bool focused) override;
  KeyResult HandleKey(Dialog& d, const KeyEvent& e) override;
  KeyResult HotKey(Dialog& d, const KeyEvent& e) override;
  bool Hit(const Dialog& d, int x, int y) const override;

  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  int ExitCode() const { return exitCode_; }

 private:
  int column_, row_;
  std::string label_;
  int hotKey_, exitCode_;
};

}  // namespace qx::tk
