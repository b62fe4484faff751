// The line picker's view: the focused window of the station's layout.
#pragma once

#include "channel/operator_dialogs/operator_dialogs.h"

namespace qx::screen {
class WindowLayout;
}

namespace qx::channel {

// The marker is the marked cell in reverse colours with the cursor on it.
class FocusedWindowLines : public LineView {
 public:
  explicit FocusedWindowLines(screen::WindowLayout& layout) : layout_(layout) {}

  int LastShownLine() override;
  int Height() override;
  void ShowMarker(int line, int column) override;
  void EndMarker() override;

 private:
  screen::WindowLayout& layout_;
};

}  // namespace qx::channel
