#include "toolkit/framed_window.h"

#include "platform/cp437.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"
#include "toolkit/window_drag.h"

namespace qx::tk {

namespace {
// Corner and line characters: top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical.
constexpr std::uint8_t kSingle[6] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr std::uint8_t kDouble[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
}  // namespace

void DrawBox(TextScreen& s, const Rect& r, FrameStyle style, std::uint8_t attr) {
  if (style == FrameStyle::kNone || r.Width() < 2 || r.Height() < 2) return;
  const std::uint8_t* c = style == FrameStyle::kDouble ? kDouble : kSingle;
  s.Put(r.x1, r.y1, {c[0], attr});
  s.Put(r.x2, r.y1, {c[1], attr});
  s.Put(r.x1, r.y2, {c[2], attr});
  s.Put(r.x2, r.y2, {c[3], attr});
  s.Repeat(r.x1 + 1, r.y1, r.Width() - 2, c[4], attr);
  s.Repeat(r.x1 + 1, r.y2, r.Width() - 2, c[4], attr);
  for (int y = r.y1 + 1; y < r.y2; ++y) {
    s.Put(r.x1, y, {c[5], attr});
    s.Put(r.x2, y, {c[5], attr});
  }
}

FramedWindow::FramedWindow(Toolkit& tk, std::uint8_t regionId, Rect rect, FrameStyle style, std::string title)
    : tk_(tk), style_(style), title_(std::move(title)) {
  key_.id = regionId;
  key_.rect = rect;
  frame_ = tk.Colour(kWindowFrame);
  titleColour_ = tk.Colour(kWindowTitle);
  body_ = tk.Colour(kWindowBody);
}

FramedWindow::~FramedWindow() {
  if (IsOpen()) Close();
}

void FramedWindow::Open() {
  tk_.Regions().Register(&key_);
  tk_.Regions().Attach(&key_, PartSlot::kFrame, this);
  tk_.BuildOwnerMap();
  Draw();
}

void FramedWindow::Hide() {
  if (!IsOpen()) return;
  tk_.Unregister(&key_);
}

void FramedWindow::Close() {
  if (!IsOpen()) return;
  tk_.Unregister(&key_);
  tk_.RedrawAll();
}

bool FramedWindow::IsOpen() const { return tk_.Regions().IsRegistered(&key_); }

Rect FramedWindow::Inner() const {
  const Rect& r = key_.rect;
  if (style_ == FrameStyle::kNone) return r;
  return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

void FramedWindow::SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t body) {
  frame_ = frame;
  titleColour_ = title;
  body_ = body;
}

void FramedWindow::DrawFrame() {
  TextScreen& s = tk_.Screen();
  WriteLevelScope level(s, key_.id);
  DrawBox(s, key_.rect, style_, frame_);
  if (!title_.empty() && key_.rect.Width() > 4) {
    const std::string t = cp437::Cut(" " + title_ + " ", static_cast<std::size_t>(key_.rect.Width() - 4));
    const int x = key_.rect.x1 + (key_.rect.Width() - static_cast<int>(t.size())) / 2;
    s.Write(x, key_.rect.y1, t, titleColour_);
  }
}

void FramedWindow::Draw() {
  if (clearBody_) {
    WriteLevelScope level(tk_.Screen(), key_.id);
    tk_.Screen().Fill(Inner(), ' ', body_);
  }
  DrawFrame();
}

void FramedWindow::Place(const Rect& r) {
  key_.rect = r;
  if (placer_) placer_(r);
}

int FramedWindow::ClickMeaning(const KeyEvent& e) const {
  const Rect& r = key_.rect;
  if (!r.Contains(e.x, e.y)) return 0;
  if (style_ != FrameStyle::kNone && e.x == r.x2) {
    if (e.y == r.y1 + 1) return key::kScrollArrowUp;
    if (e.y == r.y2 - 1) return key::kScrollArrowDown;
  }
  return key::kClickInside;
}

int FramedWindow::Mouse(const KeyEvent& e) {
  const int meaning = ClickMeaning(e);
  if (meaning == 0 || e.code != key::kMouseLeft || style_ == FrameStyle::kNone) return meaning;
  if (const std::optional<DragKind> kind = DragAt(key_.rect, e.x, e.y)) return Drag(*this, *kind, e, meaning);
  return meaning;
}

}  // namespace qx::tk
