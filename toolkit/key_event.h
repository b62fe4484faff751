// One input event: a key code and, for mouse events, the pointer cell.
#pragma once

namespace qx::tk {

struct KeyEvent {
  int code = 0;
  // 1-based column of a mouse event, else 0. An arrow key with a cell is
  // the mouse wheel: lists take it as the arrow, the station's windows
  // scroll under the pointer.
  int x = 0;
  int y = 0;
  // An Alt key read from an Esc and, in a later read, a character soon
  // after it: that character. On a terminal that sends Alt as an Esc
  // prefix this is Alt, but it is also what an operator typing Esc and a
  // letter quickly sends, so the station may take it as Esc and the
  // character where that is what the operator means (KeyDecoder).
  int afterEsc = 0;
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace qx::tk
