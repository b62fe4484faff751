/*
 * Runs a modal box: Run lays it out, opens a framed window, then reads keys until Choose yields an
 * exit code. window_ exists only while Run is active, and Draw does nothing without it. Layout
 * must come before Draw, which relies on the button columns and row stored there.
 */
#include "toolkit/message_box.h"

#include <algorithm>

#include "platform/cp437.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tk {

namespace {
constexpr int kButtonGap = 2;
}

MessageBox::MessageBox(Toolkit& tk, std::uint8_t regionId)
    : tk_(tk), regionId_(regionId), frame_(tk.Colour(kDialogFrame)), titleColour_(tk.Colour(kDialogTitle)),
      body_(tk.Colour(kDialogBody)), hot_(tk.Colour(kDialogHot)) {}

MessageBox::~MessageBox() = default;

void MessageBox::AddButton(std::string label, int hotKey, int exitCode) {
  buttons_.push_back({std::move(label), hotKey, exitCode});
}

void MessageBox::SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t body, std::uint8_t hot) {
  frame_ = frame;
  titleColour_ = title;
  body_ = body;
  hot_ = hot;
}

// With 80 columns and 25 rows, three lines of at most 30 characters, a short title and buttons 6
// and 10 wide give a button row of 6 + 2 + 10 = 18, a width of 34 and a height of 7. The box
// covers columns 24 to 57 and rows 10 to 16, and the buttons start at columns 32 and 40 in row 15.
void MessageBox::Layout() {
  const int rows = tk_.Screen().Rows();
  int buttonsWidth = 0;
  for (const Button& b : buttons_) buttonsWidth += VisibleLength(b.label) + kButtonGap;
  buttonsWidth = std::max(0, buttonsWidth - kButtonGap);
  int w = std::max(buttonsWidth, static_cast<int>(title_.size()) + 2);
  for (const std::string& l : lines_) w = std::max(w, static_cast<int>(l.size()));
  // The four extra columns are the frame and one blank on each side of the text.
  w = std::min(w + 4, kColumns);
  // Lines that do not fit are cut; a box never grows beyond the screen.
  const int maxLines = rows - 2 - (buttons_.empty() ? 0 : 2);
  const int shownLines = std::min(static_cast<int>(lines_.size()), std::max(0, maxLines));
  const int h = shownLines + 2 + (buttons_.empty() ? 0 : 2);
  const int x1 = (kColumns - w) / 2 + 1, y1 = (rows - h) / 2 + 1;
  bounds_ = {x1, y1, x1 + w - 1, y1 + h - 1};
  buttonRow_ = bounds_.y2 - 1;
  int x = x1 + (w - buttonsWidth) / 2;
  for (Button& b : buttons_) {
    b.x = x;
    x += VisibleLength(b.label) + kButtonGap;
  }
}

void MessageBox::Draw() {
  if (!window_) return;
  window_->Draw();
  TextScreen& s = tk_.Screen();
  WriteLevelScope level(s, regionId_);
  const Rect in = window_->Inner();
  const int maxLines = buttons_.empty() ? in.Height() : in.Height() - 2;
  for (int i = 0; i < maxLines && i < static_cast<int>(lines_.size()); ++i)
    s.Write(in.x1 + 1, in.y1 + i, cp437::Cut(lines_[static_cast<std::size_t>(i)], static_cast<std::size_t>(std::max(0, in.Width() - 2))), body_);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const bool focused = static_cast<int>(i) == focus_;
    DrawHot(s, buttons_[i].x, buttonRow_, buttons_[i].label, tk_.Colour(focused ? kButtonFocused : kButton),
            tk_.Colour(kButtonHot));
  }
}

int MessageBox::Choose(const KeyEvent& e) {
  const int n = static_cast<int>(buttons_.size());
  switch (e.code) {
    case key::kEsc: return 0;
    case key::kEnter: return n > 0 ? buttons_[static_cast<std::size_t>(focus_)].exitCode : 0;
    case key::kTab: case key::kRight: case key::kDown:
      if (n > 0) focus_ = (focus_ + 1) % n;
      return -1;
    case key::kShiftTab: case key::kLeft: case key::kUp:
      // Adding n first keeps the remainder from going negative: with three buttons, focus 0 steps
      // back to 2.
      if (n > 0) focus_ = (focus_ + n - 1) % n;
      return -1;
    default: break;
  }
  // The hot keys of all buttons are tried before any label letter, so an explicit key wins over
  // another button's letter. Both come after the switch, which keeps Esc, Enter, Tab and the
  // arrows for itself.
  for (const Button& b : buttons_)
    if (b.hotKey != 0 && e.code == b.hotKey) return b.exitCode;
  for (const Button& b : buttons_)
    if (MatchesHot(e.code, ParseHot(b.label).letter)) return b.exitCode;
  if (e.code == key::kMouseLeft || e.code == key::kDoubleLeft) {
    for (const Button& b : buttons_)
      if (e.y == buttonRow_ && e.x >= b.x && e.x < b.x + VisibleLength(b.label)) return b.exitCode;
  }
  return -1;
}

int MessageBox::Run() {
  Layout();
  focus_ = 0;
  window_ = std::make_unique<FramedWindow>(tk_, regionId_, bounds_, FrameStyle::kDouble, title_);
  window_->SetColours(frame_, titleColour_, body_);
  window_->Open();
  // Attach fails for an unregistered key, so this follows Open. The frame slot is emptied because
  // this box's Draw paints the window too; a full redraw then reaches both through the message
  // slot.
  tk_.Regions().Attach(&window_->Key(), PartSlot::kFrame, nullptr);
  tk_.Regions().Attach(&window_->Key(), PartSlot::kMessage, this);
  Draw();
  int code = -1;
  while (code < 0) {
    // Choose also gives 0 for Enter in a box without buttons, so only Esc ends such a box.
    code = Choose(tk_.Input().Read());
    // A button without an exit code cannot end the box.
    if (code == 0 && tk_.Input().Last().code != key::kEsc) code = -1;
    if (code < 0) Draw();
  }
  window_->Close();
  window_.reset();
  return code;
}

}  // namespace qx::tk
