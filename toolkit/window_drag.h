// Moving and resizing a framed window with the mouse: a left press on the
// top frame row (between the corners) moves it, one on the bottom-right
// corner resizes it. The drag follows the pointer through the key wait, so
// the idle hook keeps running, and draws the window at each new place until
// the button is let go. Esc puts the window back; any other key ends the
// drag where it is and is read next.
#pragma once

#include <optional>

#include "toolkit/cell.h"
#include "toolkit/key_event.h"

namespace qx::tk {

class FramedWindow;

enum class DragKind { kMove, kResize };

// The smallest window a resize leaves: the frame around one text line of a
// few columns.
constexpr int kMinDragWidth = 10;
constexpr int kMinDragHeight = 3;

// What a press at (x, y) on a window framed on `r` starts, if anything.
std::optional<DragKind> DragAt(const Rect& r, int x, int y);

// Where a drag that began on `start` puts the window when the pointer has
// gone (dx, dy) from the press: on the 80 columns and `rows` rows of the
// screen, and no smaller than the minimum where the screen leaves room.
Rect DraggedRect(const Rect& start, DragKind kind, int dx, int dy, int rows);

// Runs the drag that `press` started on `w`: 601 (moved) or 602 (resized)
// when the window ended somewhere else, `unmoved` when it is where it was.
// Each step goes through the window's Place, the owner map and the full
// redraw of its toolkit.
int Drag(FramedWindow& w, DragKind kind, KeyEvent press, int unmoved);

}  // namespace qx::tk
