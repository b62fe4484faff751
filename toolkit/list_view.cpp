/*
 * Shows a window of rows and columns over a bound line source. Keys and scroll bar clicks change
 * the top line or first column through clamping setters and then draw again. Line and column
 * numbers start at 1; with no source bound the view draws blank rows.
 */
#include "toolkit/list_view.h"

#include <algorithm>
#include <string>

#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

ListView::ListView(Toolkit& tk, const Region& owner, Rect area, int scrollBarX)
    : tk_(tk), owner_(owner), area_(area), scrollBarX_(scrollBarX),
      text_(tk.Colour(kListText)), bar_(tk.Colour(kScrollBar)) {}

ListView::ListView(Toolkit& tk, const FramedWindow& window)
    : ListView(tk, window.Key(), window.Inner(), window.Style() == FrameStyle::kNone ? 0 : window.Bounds().x2) {}

// With 100 lines and 20 rows the last top line is 81; a list shorter than the area, or an empty
// one, gives 1.
int ListView::MaxTop() const { return std::max(1, Count() - Height() + 1); }

void ListView::SetTop(int top) { top_ = std::clamp(top, 1, MaxTop()); }

void ListView::SetColumn(int column) { column_ = std::clamp(column, 1, lastColumn_); }

void ListView::DrawLines() {
  TextScreen& s = tk_.Screen();
  WriteLevelScope level(s, owner_.id);
  const int w = Width();
  for (int row = 0; row < Height(); ++row) {
    const int i = top_ + row;
    std::string_view shown;
    std::uint8_t attr = text_;
    if (lines_ != nullptr && i <= lines_->Count()) {
      const std::string_view line = lines_->Line(i);
      // The painter finds the whole line preset as shown and may narrow it; the column offset
      // below then applies to what it left.
      shown = line;
      if (painter_) attr = painter_(line, shown);
    }
    // Column 11 drops the first ten characters. A column beyond the text leaves the row blank,
    // since substr would throw there.
    std::string cells = column_ - 1 < static_cast<int>(shown.size())
                            ? std::string(shown.substr(static_cast<std::size_t>(column_ - 1)))
                            : std::string();
    // Padding to the full width wipes what the row showed before, and the same call cuts longer
    // text.
    cells.resize(static_cast<std::size_t>(std::max(w, 0)), ' ');
    s.Write(area_.x1, area_.y1 + row, cells, attr);
  }
}

void ListView::DrawBar() {
  if (scrollBarX_ <= 0) return;
  WriteLevelScope level(tk_.Screen(), owner_.id);
  DrawScrollBar(tk_.Screen(), scrollBarX_, area_.y1, area_.y2, top_, MaxTop(), bar_);
}

void ListView::Draw() {
  // The source may have shrunk since the last draw, so the top line is clamped again before use.
  SetTop(top_);
  DrawLines();
  DrawBar();
}

bool ListView::HandleKey(int code) {
  const int page = std::max(1, Height());
  switch (code) {
    case key::kUp: case key::kCtrlUp: ScrollBy(-1); break;
    case key::kDown: case key::kCtrlDown: ScrollBy(1); break;
    case key::kPgUp: case key::kUp + key::kAltOffset: ScrollBy(-page); break;
    case key::kPgDn: case key::kDown + key::kAltOffset: ScrollBy(page); break;
    case key::kCtrlHome: SetTop(1); break;
    case key::kCtrlEnd: ScrollToEnd(); break;
    case key::kCtrlLeft: SetColumn(column_ - 10); break;
    case key::kCtrlRight: SetColumn(column_ + 10); break;
    case key::kLeft + key::kAltOffset: SetColumn(column_ - 1); break;
    case key::kRight + key::kAltOffset: SetColumn(column_ + 1); break;
    default: return false;
  }
  Draw();
  return true;
}

bool ListView::Mouse(const KeyEvent& e) {
  if (scrollBarX_ <= 0 || e.x != scrollBarX_ || e.y < area_.y1 || e.y > area_.y2) return false;
  // Track rows above the slider scroll back a page; the slider's own row and those below it scroll
  // forward.
  if (e.y == area_.y1) ScrollBy(-1);
  else if (e.y == area_.y2) ScrollBy(1);
  else if (e.y < SliderRow(area_.y1, area_.y2, top_, MaxTop())) ScrollBy(-Height());
  else ScrollBy(Height());
  Draw();
  return true;
}

}  // namespace qx::tk
