#include "toolkit/dialog.h"

#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

Dialog::Dialog(Toolkit& tk, std::uint8_t regionId, Rect rect, std::string title, FrameStyle style)
    : tk_(tk), window_(tk, regionId, rect, style, std::move(title)) {
  window_.SetColours(tk.Colour(kDialogFrame), tk.Colour(kDialogTitle), tk.Colour(kDialogBody));
}

Dialog::~Dialog() {
  if (IsOpen()) Close();
}

TextScreen& Dialog::Screen() { return tk_.Screen(); }

std::uint8_t Dialog::Colour(LookEntry e) const { return tk_.Colour(e); }

void Dialog::SetFocus(int n) {
  if (n < 1 || n > ControlCount() || !At(n).Focusable()) return;
  if (focus_ == n) return;
  const int old = focus_;
  focus_ = n;
  if (old >= 1 && old <= ControlCount()) {
    At(old).FocusChanged(*this, false);
    At(old).Commit();
    if (IsOpen()) DrawControl(old);
  }
  At(n).FocusChanged(*this, true);
  if (IsOpen()) DrawControl(n);
}

void Dialog::FocusNext(int step) {
  const int n = ControlCount();
  if (n == 0) return;
  int f = focus_ < 1 ? 0 : focus_;
  for (int i = 0; i < n; ++i) {
    f = ((f - 1 + step) % n + n) % n + 1;
    if (At(f).Focusable()) {
      SetFocus(f);
      return;
    }
  }
}

void Dialog::Open() {
  if (IsOpen()) return;
  window_.Open();
  tk_.Regions().Attach(&window_.Key(), PartSlot::kFrame, nullptr);
  tk_.Regions().Attach(&window_.Key(), PartSlot::kMessage, this);
  if (focus_ < 1 || !At(focus_).Focusable()) {
    focus_ = 0;
    FocusNext(1);
  }
  Draw();
}

void Dialog::Close() {
  for (auto& c : controls_) c->Commit();
  window_.Close();
}

void Dialog::Draw() {
  window_.Draw();
  for (int i = 1; i <= ControlCount(); ++i) DrawControl(i);
}

void Dialog::DrawControl(int n) {
  WriteLevelScope level(tk_.Screen(), RegionId());
  At(n).Draw(*this, n == focus_);
}

KeyResult Dialog::Dispatch(const KeyEvent& e) {
  // Hot keys that are no plain characters work from anywhere.
  const bool plain = e.code >= ' ' && e.code < 256;
  if (!plain && !key::IsMouse(e.code)) {
    for (auto& c : controls_) {
      const KeyResult r = c->HotKey(*this, e);
      if (r.kind != KeyResult::kIgnored) return r;
    }
  }
  if (key::IsMouse(e.code)) {
    for (int i = 1; i <= ControlCount(); ++i) {
      if (!At(i).Focusable() || !At(i).Hit(*this, e.x, e.y)) continue;
      SetFocus(i);
      return At(i).HandleKey(*this, e);
    }
    return KeyResult::Handled();
  }
  if (focus_ >= 1) {
    const KeyResult r = At(focus_).HandleKey(*this, e);
    if (r.kind != KeyResult::kIgnored) return r;
  }
  if (plain) {
    for (auto& c : controls_) {
      const KeyResult r = c->HotKey(*this, e);
      if (r.kind != KeyResult::kIgnored) return r;
    }
  }
  switch (e.code) {
    case key::kTab: case key::kEnter: return KeyResult::Next();
    case key::kShiftTab: FocusNext(-1); return KeyResult::Handled();
    case key::kEsc: return KeyResult::Exit(0);
    default: return KeyResult::Ignored();
  }
}

int Dialog::Run() {
  Open();
  for (;;) {
    const KeyEvent e = tk_.Input().Read();
    if (filter_) {
      const int f = filter_(*this, e);
      if (f > 0) return f;
      if (f < 0) continue;
    }
    const KeyResult r = Dispatch(e);
    if (r.kind == KeyResult::kNextControl) FocusNext(1);
    if (r.kind == KeyResult::kExit) {
      for (auto& c : controls_) c->Commit();
      Draw();
      return r.exitCode;
    }
  }
}

}  // namespace qx::tk
