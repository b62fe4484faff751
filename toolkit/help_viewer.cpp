/*
 * Shows a scrolling text in a framed window with links along its bottom border, and blocks in its
 * own key loop until a link is picked or the help is closed. Run builds the window, list view and
 * link row as locals and attaches the last two to the toolkit's regions while the loop runs. The
 * list view reads the viewer's own lines through a pointer.
 */
#include "toolkit/help_viewer.h"

#include <algorithm>

#include "toolkit/framed_window.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/line_source.h"
#include "toolkit/list_view.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

namespace {

// The bottom row of links as a drawable part of the help window.
class LinkRow : public Drawable {
 public:
  LinkRow(Toolkit& tk, const FramedWindow& w, const std::vector<HelpLink>& links, std::uint8_t attr)
      : tk_(tk), w_(w), links_(links), attr_(attr) {}
  int Row() const { return w_.Bounds().y2; }
  // Worked out from the labels each time, so drawing and clicks agree. With x1 = 10 and labels of
  // 5 and 4 characters, markers not counted, the links start at 12 and 12 + 5 + 2 = 19.
  int X(std::size_t i) const {
    int x = w_.Bounds().x1 + 2;
    for (std::size_t k = 0; k < i; ++k) x += VisibleLength(links_[k].label) + 2;
    return x;
  }
  void Draw() override {
    WriteLevelScope level(tk_.Screen(), w_.Key().id);
    for (std::size_t i = 0; i < links_.size(); ++i) {
      // Stops at the first link that would not leave a free column before the right border.
      if (X(i) + VisibleLength(links_[i].label) >= w_.Bounds().x2) break;
      DrawHot(tk_.Screen(), X(i), Row(), links_[i].label, attr_, attr_);
    }
  }
  int Hit(int x, int y) const {
    if (y != Row()) return 0;
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (x >= X(i) && x < X(i) + VisibleLength(links_[i].label)) return links_[i].key;
    return 0;
  }

 private:
  Toolkit& tk_;
  const FramedWindow& w_;
  const std::vector<HelpLink>& links_;
  std::uint8_t attr_;
};

}  // namespace

// Going the same half both ways from the centre gives odd sizes: 10 lines on 25 rows make 12 / 2 =
// 6 around row 12, so rows 6 to 18. std::clamp needs rows to be at least 6.
Rect HelpRect(int lines, int longest, int rows) {
  const int halfHeight = std::clamp(lines + 2, 3, rows - 3) / 2;
  const int halfWidth = std::clamp(longest + 2, 20, 75) / 2;
  const int cx = kColumns / 2, cy = rows / 2;
  return {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

HelpViewer::HelpViewer(Toolkit& tk, Rect rect, std::string title, std::vector<std::string> lines,
                       std::vector<HelpLink> links, std::uint8_t regionId)
    : tk_(tk), rect_(rect), title_(std::move(title)), lines_(std::move(lines)), links_(std::move(links)),
      regionId_(regionId), frame_(tk.Colour(kWindowFrame)), text_(tk.Colour(kWindowBody)),
      link_(tk.Colour(kHelpLink)) {}

void HelpViewer::SetColours(std::uint8_t frame, std::uint8_t text, std::uint8_t link) {
  frame_ = frame;
  text_ = text;
  link_ = link;
}

int HelpViewer::Run() {
  FramedWindow window(tk_, regionId_, rect_, FrameStyle::kDouble, title_);
  window.SetColours(frame_, frame_, text_);
  window.SetClearBody(false);
  VectorLines source(&lines_);
  ListView view(tk_, window);
  view.SetColours(text_, frame_);
  view.Bind(&source);
  LinkRow row(tk_, window, links_, link_);
  window.Open();
  tk_.Regions().Attach(&window.Key(), PartSlot::kListView, &view);
  tk_.Regions().Attach(&window.Key(), PartSlot::kMessage, &row);
  view.Draw();
  row.Draw();
  // Below 0 the help stays open. Hit uses 0 for no link, so a link with key 0 cannot be picked.
  int result = -1;
  while (result < 0) {
    const KeyEvent e = tk_.Input().Read();
    if (e.code == key::kEsc || e.code == key::kEnter) result = 0;
    else if (key::IsMouse(e.code)) {
      if (const int k = row.Hit(e.x, e.y)) result = k;
      else view.Mouse(e);
    } else if (std::any_of(links_.begin(), links_.end(), [&](const HelpLink& l) { return l.key != 0 && l.key == e.code; })) {
      result = e.code;
    } else {
      // Links were tried first: one whose key is Home takes it from scrolling.
      switch (e.code) {
        case key::kHome: view.SetTop(1); view.Draw(); break;
        case key::kEnd: view.ScrollToEnd(); view.Draw(); break;
        default: view.HandleKey(e.code);
      }
    }
  }
  // Both parts are locals, so the regions must let go of them before Run returns.
  tk_.Regions().Detach(&view);
  tk_.Regions().Detach(&row);
  window.Close();
  return result;
}

}  // namespace qx::tk
