// A list to pick from: a highlighted entry, marks when marking is allowed,
// type-ahead search, a scroll bar. Enter or a double click accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/cell.h"
#include "toolkit/key_event.h"
#include "toolkit/region_registry.h"

namespace qx::tk {

class Toolkit;
class FramedWindow;

class ListBox : public Drawable {
 public:
  enum class Result { kIgnored, kMoved, kHandled, kAccepted };

  ListBox(Toolkit& tk, const Region& owner, Rect area, int scrollBarX);
  explicit ListBox(Toolkit& tk, const FramedWindow& window);

  // Its own entries, or a list the caller keeps (not owned).
  std::vector<std::string>& Items() { return external_ ? *external_ : own_; }
  const std::vector<std::string>& Items() const { return external_ ? *external_ : own_; }
  void UseList(std::vector<std::string>* list) { external_ = list; }
  int Count() const { return static_cast<int>(Items().size()); }

  void SetArea(Rect area, int scrollBarX) { area_ = area; scrollBarX_ = scrollBarX; }
  void SetMarking(bool on) { marking_ = on; }
  // Entries are shown cut to this width (0: the area's width).
  void SetItemWidth(int w) { itemWidth_ = w; }
  void SetColours(std::uint8_t text, std::uint8_t highlight, std::uint8_t marked, std::uint8_t markedHighlight);
  void SetActive(bool on) { active_ = on; }

  // 1-based; 0 when the list is empty.
  int Highlight() const;
  void SetHighlight(int i);
  bool Marked(int i) const;
  void SetMark(int i, bool on);
  std::vector<int> Marks() const;

  void Draw() override;
  Result HandleKey(const KeyEvent& e);

 private:
  void Show(int i);
  int RowsShown() const { return area_.Height(); }

  Toolkit& tk_;
  const Region& owner_;
  Rect area_;
  int scrollBarX_;
  std::vector<std::string> own_;
  std::vector<std::string>* external_ = nullptr;
  mutable std::vector<bool> marks_;
  bool marking_ = false;
  bool active_ = true;
  int itemWidth_ = 0;
  int highlight_ = 1;
  int top_ = 1;
  std::string search_;
  std::uint8_t text_, high_, marked_, markedHigh_;
};

}  // namespace qx::tk
