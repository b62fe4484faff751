#include "toolkit/window_drag.h"

#include <algorithm>

#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

std::optional<DragKind> DragAt(const Rect& r, int x, int y) {
  if (y == r.y1 && x > r.x1 && x < r.x2) return DragKind::kMove;
  if (x == r.x2 && y == r.y2 && r.y2 > r.y1) return DragKind::kResize;
  return std::nullopt;
}

namespace {

// The far end of a side from `low` to `high` moved by `delta`: at least
// `minimum` cells long where the screen's `limit` leaves room for that,
// never beyond the limit.
int ResizedEnd(int low, int high, int delta, int minimum, int limit) {
  const int end = std::max(high + delta, low + minimum - 1);
  return std::max(low, std::min(end, limit));
}

// The start of a side of `length` cells moved by `delta`, the side kept on
// 1..limit (a side longer than that starts at 1).
int MovedStart(int start, int length, int delta, int limit) {
  return std::clamp(start + delta, 1, std::max(1, limit - length + 1));
}

}  // namespace

Rect DraggedRect(const Rect& start, DragKind kind, int dx, int dy, int rows) {
  Rect r = start;
  if (kind == DragKind::kMove) {
    r.x1 = MovedStart(start.x1, start.Width(), dx, kColumns);
    r.y1 = MovedStart(start.y1, start.Height(), dy, rows);
    r.x2 = r.x1 + start.Width() - 1;
    r.y2 = r.y1 + start.Height() - 1;
  } else {
    r.x2 = ResizedEnd(start.x1, start.x2, dx, kMinDragWidth, kColumns);
    r.y2 = ResizedEnd(start.y1, start.y2, dy, kMinDragHeight, rows);
  }
  return r;
}

int Drag(FramedWindow& w, DragKind kind, KeyEvent press, int unmoved) {
  Toolkit& tk = w.Tk();
  KeyInput& input = tk.Input();
  const Rect start = w.Bounds();
  const auto show = [&](const Rect& r) {
    if (r == w.Bounds()) return;
    w.Place(r);
    tk.BuildOwnerMap();
    tk.RedrawAll();
  };
  const auto follow = [&](const KeyEvent& e) {
    show(DraggedRect(start, kind, e.x - press.x, e.y - press.y, tk.Screen().Rows()));
  };
  {
    KeyInput::PointerScope pointer(input);
    for (;;) {
      const KeyEvent e = input.Read();
      if (e.code == key::kPointerMotion) {
        follow(e);
        continue;
      }
      if (e.code == key::kPointerRelease) {
        follow(e);
        break;
      }
      if (e.code == key::kEsc) {
        show(start);
        break;
      }
      // A key, or a press whose release never came: the drag ends here and
      // what the operator did next still happens.
      input.Unread(e);
      break;
    }
  }
  if (w.Bounds() == start) return unmoved;
  return kind == DragKind::kMove ? key::kWindowMoved : key::kWindowResized;
}

}  // namespace qx::tk
