/*
 * Moves and paints the line picker's marker in whichever window has the focus. Each call looks the
 * slot up anew; without a focused window nothing is drawn, the last line is 0 and the height 1.
 * ShowMarker scrolls the view, redraws the slot and then paints the marker over it, so another
 * redraw, as in EndMarker, takes it away.
 */
#include "channel/operator_dialogs/window_lines.h"

#include <algorithm>

#include "screen/window_layout.h"
#include "screen/window_slot.h"
#include "toolkit/text_screen.h"
#include "toolkit/toolkit.h"

namespace qx::channel {

namespace {

screen::WindowSlot* Focused(screen::WindowLayout& layout) {
  const int n = layout.FocusedWindow();
  return n >= 1 && n <= layout.WindowCount() ? &layout.Slot(n) : nullptr;
}

}  // namespace

int FocusedWindowLines::LastShownLine() {
  screen::WindowSlot* slot = Focused(layout_);
  if (slot == nullptr) return 0;
  const tk::ListView& view = slot->View();
  return std::min(view.Count(), view.Top() + view.Height() - 1);
}

int FocusedWindowLines::Height() {
  screen::WindowSlot* slot = Focused(layout_);
  return slot != nullptr ? slot->View().Height() : 1;
}

void FocusedWindowLines::ShowMarker(int line, int column) {
  screen::WindowSlot* slot = Focused(layout_);
  if (slot == nullptr) return;
  tk::ListView& view = slot->View();
  if (line < view.Top()) view.SetTop(line);
  if (line > view.Top() + view.Height() - 1) view.SetTop(line - view.Height() + 1);
  const int width = std::max(1, view.Width());
  if (column < view.Column()) view.SetColumn(column);
  if (column >= view.Column() + width) view.SetColumn(column - width + 1);
  // The title shows the hint while the marker is out.
  slot->Redraw();
  tk::TextScreen& screen = tk::TheToolkit().Screen();
  const tk::Rect& area = view.Area();
  const int x = area.x1 + column - view.Column();
  const int y = area.y1 + line - view.Top();
  if (x < area.x1 || x > area.x2 || y < area.y1 || y > area.y2) return;
  tk::Cell cell = screen.At(x, y);
  // Swaps the two halves of the attribute: 0x1F becomes 0xF1.
  cell.attr = static_cast<std::uint8_t>(((cell.attr & 0x0F) << 4) | ((cell.attr >> 4) & 0x0F));
  const std::uint8_t level = screen.WriteLevel();
  // The cell is written at the slot's own depth; the former level is put back for later writers.
  screen.SetWriteLevel(slot->Depth());
  screen.Put(x, y, cell);
  screen.SetWriteLevel(level);
  screen.SetCursor(x, y);
}

void FocusedWindowLines::EndMarker() {
  if (screen::WindowSlot* slot = Focused(layout_)) slot->Redraw();
}

}  // namespace qx::channel
