// One input event: a key code and, for mouse events, the pointer cell.
#pragma once

namespace qx::tk {

struct KeyEvent {
  int code = 0;
  int x = 0;  // 1-based column of a mouse event, else 0
  int y = 0;
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace qx::tk
