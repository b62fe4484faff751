// A scrolling view over a line list, with a scroll bar. It shows lines
// from its top line and first column; a painter may pick each line's
// colour and the part of it that is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "toolkit/cell.h"
#include "toolkit/key_event.h"
#include "toolkit/line_source.h"
#include "toolkit/region_registry.h"

namespace qx::tk {

class Toolkit;
class FramedWindow;

class ListView : public Drawable {
 public:
  // Shown text of a line and its attribute; the default shows the line in
  // the text colour.
  using Painter = std::function<std::uint8_t(std::string_view line, std::string_view& shown)>;

  // `area` holds the lines; the scroll bar goes in column `scrollBarX`
  // (0: none) over the area's rows. Draws at the owner's region id.
  ListView(Toolkit& tk, const Region& owner, Rect area, int scrollBarX);
  // Inside a framed window, the scroll bar on its right frame.
  ListView(Toolkit& tk, const FramedWindow& window);

  void Bind(const LineSource* lines) { lines_ = lines; }
  const LineSource* Bound() const { return lines_; }
  void SetArea(Rect area, int scrollBarX) { area_ = area; scrollBarX_ = scrollBarX; }
  const Rect& Area() const { return area_; }
  void SetPainter(Painter p) { painter_ = std::move(p); }
  void SetColours(std::uint8_t text, std::uint8_t scrollBar) { text_ = text; bar_ = scrollBar; }

  int Count() const { return lines_ ? lines_->Count() : 0; }
  int Height() const { return area_.Height(); }
  int Width() const { return area_.Width(); }
  int Top() const { return top_; }
  // Clamped: never below 1 nor beyond Count() - Height() + 1.
  void SetTop(int top);
  void ScrollBy(int lines) { SetTop(top_ + lines); }
  void ScrollToEnd() { SetTop(Count() - Height() + 1); }
  int MaxTop() const;
  int Column() const { return column_; }
  // Clamped: never below 1 nor beyond the last first column (255 unless
  // set; a view over longer lines sets it further).
  void SetColumn(int column);
  void SetLastColumn(int column) { lastColumn_ = column < 1 ? 1 : column; }

  // Lines and scroll bar.
  void Draw() override;
  void DrawLines();
  void DrawBar();

  // Up, Down, PgUp, PgDn, Ctrl-Up/Down (a line), Alt-Up/Down (a page),
  // Ctrl-Home/End (first, last page), Ctrl-Left/Right (ten columns),
  // Alt-Left/Right (one column). Returns whether the key was used; the
  // view is drawn again after a change.
  bool HandleKey(int code);
  // A click on the scroll bar scrolls (arrows a line, track a page).
  bool Mouse(const KeyEvent& e);

 private:
  Toolkit& tk_;
  const Region& owner_;
  Rect area_;
  int scrollBarX_;
  const LineSource* lines_ = nullptr;
  Painter painter_;
  std::uint8_t text_, bar_;
  int top_ = 1;
  int column_ = 1;
  int lastColumn_ = 255;
};

}  // namespace qx::tk
