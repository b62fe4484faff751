/*
 * Shows part of a list of strings and turns keys and clicks into a highlighted entry. HandleKey
 * works out a target number, SetHighlight clamps it and scrolls through Show, and Draw repaints
 * before the key returns. The list can change between calls without the box being told, so the
 * highlight, the marks and the top row are fitted to the current count when used. Marks belong to
 * positions, so sorting or inserting entries leaves them on the old numbers.
 */
#include "toolkit/list_box.h"

#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

namespace {
constexpr std::uint8_t kMarkGlyph = 0xFB;  // a check mark
}

// The text colours are copied here, so a later change of the toolkit's colours reaches them only
// through SetColours; the scroll bar's colour is looked up at each draw.
ListBox::ListBox(Toolkit& tk, const Region& owner, Rect area, int scrollBarX)
    : tk_(tk), owner_(owner), area_(area), scrollBarX_(scrollBarX),
      text_(tk.Colour(kListText)), high_(tk.Colour(kListHighlight)),
      marked_(tk.Colour(kListMarked)), markedHigh_(tk.Colour(kListMarkedHighlight)) {}

ListBox::ListBox(Toolkit& tk, const FramedWindow& window)
    : ListBox(tk, window.Key(), window.Inner(), window.Style() == FrameStyle::kNone ? 0 : window.Bounds().x2) {}

void ListBox::SetColours(std::uint8_t text, std::uint8_t highlight, std::uint8_t marked,
                         std::uint8_t markedHighlight) {
  text_ = text;
  high_ = highlight;
  marked_ = marked;
  markedHigh_ = markedHighlight;
}

// highlight_ may point past a list that has shrunk: 9 with 4 entries reads as 4.
int ListBox::Highlight() const { return Count() == 0 ? 0 : std::clamp(highlight_, 1, Count()); }

void ListBox::SetHighlight(int i) {
  highlight_ = std::clamp(i, 1, std::max(1, Count()));
  Show(highlight_);
}

bool ListBox::Marked(int i) const {
  // Growing adds unmarked entries; shrinking drops the marks beyond the end for good.
  marks_.resize(Items().size());
  return i >= 1 && i <= Count() && marks_[static_cast<std::size_t>(i - 1)];
}

void ListBox::SetMark(int i, bool on) {
  marks_.resize(Items().size());
  if (i >= 1 && i <= Count()) marks_[static_cast<std::size_t>(i - 1)] = on;
}

std::vector<int> ListBox::Marks() const {
  std::vector<int> out;
  for (int i = 1; i <= Count(); ++i)
    if (Marked(i)) out.push_back(i);
  return out;
}

// With 10 rows from top 1, entry 12 gives top 3; the final clamp holds 15 entries to top 6 at
// most, so no rows stay blank below a long list.
void ListBox::Show(int i) {
  const int h = std::max(1, RowsShown());
  if (i < top_) top_ = i;
  if (i >= top_ + h) top_ = i - h + 1;
  top_ = std::clamp(top_, 1, std::max(1, Count() - h + 1));
}

void ListBox::Draw() {
  TextScreen& s = tk_.Screen();
  WriteLevelScope level(s, owner_.id);
  Show(Highlight());
  const int w = area_.Width();
  const int textWidth = itemWidth_ > 0 ? std::min(itemWidth_, w - 1) : w - 1;
  for (int row = 0; row < RowsShown(); ++row) {
    const int i = top_ + row;
    std::string cells;
    std::uint8_t attr = text_;
    if (i <= Count()) {
      const bool mark = Marked(i);
      const bool high = active_ && i == Highlight();
      attr = high ? (mark ? markedHigh_ : high_) : (mark ? marked_ : text_);
      cells = std::string(1, mark ? static_cast<char>(kMarkGlyph) : ' ');
      cells += cp437::Cut(Items()[static_cast<std::size_t>(i - 1)], static_cast<std::size_t>(std::max(textWidth, 0)));
    }
    // Rows past the last entry are written as blanks too, which wipes what a longer list left
    // there.
    cells.resize(static_cast<std::size_t>(std::max(w, 0)), ' ');
    s.Write(area_.x1, area_.y1 + row, cells, attr);
  }
  if (scrollBarX_ > 0)
    DrawScrollBar(s, scrollBarX_, area_.y1, area_.y2, Highlight(), std::max(1, Count()), tk_.Colour(kScrollBar));
}

ListBox::Result ListBox::HandleKey(const KeyEvent& e) {
  const int n = Count();
  // With 10 rows a page is 9: from the top row PgDn reaches the bottom row without scrolling.
  const int page = std::max(1, RowsShown() - 1);
  int to = Highlight();
  switch (e.code) {
    case key::kUp: to -= 1; break;
    case key::kDown: to += 1; break;
    case key::kPgUp: to -= page; break;
    case key::kPgDn: to += page; break;
    case key::kHome: case key::kCtrlHome: case key::kCtrlPgUp: to = 1; break;
    case key::kEnd: case key::kCtrlEnd: case key::kCtrlPgDn: to = n; break;
    case key::kEnter: return n > 0 ? Result::kAccepted : Result::kHandled;
    case key::kMouseLeft:
    case key::kDoubleLeft: {
      if (scrollBarX_ > 0 && e.x == scrollBarX_ && e.y >= area_.y1 && e.y <= area_.y2) {
        // The end cells step by one; between them a click above the slider pages up, any other
        // pages down.
        to += e.y == area_.y1 ? -1 : e.y == area_.y2 ? 1 : e.y < SliderRow(area_.y1, area_.y2, to, std::max(1, n)) ? -page : page;
        break;
      }
      if (!area_.Contains(e.x, e.y)) return Result::kIgnored;
      const int i = top_ + (e.y - area_.y1);
      if (i > n) return Result::kHandled;
      SetHighlight(i);
      Draw();
      return e.code == key::kDoubleLeft ? Result::kAccepted : Result::kMoved;
    }
    default:
      if (marking_ && e.code == ' ') {
        SetMark(Highlight(), !Marked(Highlight()));
        to += 1;
        break;
      }
      if (marking_ && (e.code == '+' || e.code == '-')) {
        for (int i = 1; i <= n; ++i) SetMark(i, e.code == '+');
        Draw();
        return Result::kHandled;
      }
      if (e.code > ' ' && e.code < 256 && n > 0) {
        // Type-ahead: the first entry that begins with what was typed; a
        // letter that matches nothing starts a new search.
        const char c = static_cast<char>(e.code);
        // After "AB", a C that finds no "ABC" clears the search, and the second pass looks for "C"
        // alone.
        for (int attempt = 0; attempt < 2; ++attempt) {
          const std::string want = cp437::UpCase(search_ + c);
          for (int i = 1; i <= n; ++i) {
            if (cp437::UpCase(Items()[static_cast<std::size_t>(i - 1)]).starts_with(want)) {
              search_ += c;
              SetHighlight(i);
              Draw();
              return Result::kMoved;
            }
          }
          if (search_.empty()) break;
          search_.clear();
        }
        return Result::kHandled;
      }
      return Result::kIgnored;
  }
  search_.clear();
  // Must come before the clamp, whose upper bound 0 would lie below its lower bound 1.
  if (n == 0) return Result::kHandled;
  SetHighlight(std::clamp(to, 1, n));
  Draw();
  return Result::kMoved;
}

}  // namespace qx::tk
