/*
 * Keeps the layout values, the four window slots and the buffers' shown and focused marks in step,
 * and draws the screen from them. Start binds and draws a first layout; later changes of geometry,
 * window count or focus update the values or the slots, rebuild the owner map and end in
 * RedrawAll. New text takes a lighter path: RefreshIfNew draws the lines and marks the frame, and
 * DrawNews draws the marked frames later. Slots above the window count are unregistered but keep
 * their buffer and their depth.
 */
#include "screen/window_layout.h"

#include <algorithm>

#include "channel/display_buffer.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "screen/channel_bar.h"
#include "screen/clock_face.h"
#include "screen/content_codes.h"
#include "screen/input_area.h"
#include "screen/owner_layout.h"
#include "screen/screen_colours.h"
#include "screen/window_contents.h"
#include "toolkit/key_codes.h"
#include "toolkit/role_glyphs.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

namespace {

namespace key = tk::key;

constexpr std::uint8_t kBackgroundAttr = 0x01;

StatusFigures StationFigures() {
  StatusFigures f;
  f.freeHeapBytes = platform::TheHeap().Free();
  const std::int64_t disk = dos::DiskFree();
  // A negative result counts as 0 KB; otherwise the division drops the rest, so 2047 bytes give 1.
  f.freeDiskKb = disk < 0 ? 0 : disk / 1024;
  return f;
}

// Scroll keys of a window: lines (negative up) or pages.
struct ScrollKey {
  // WindowKey adds both parts as lines + pages * view height, so each entry leaves one of them 0.
  int key;
  int lines;
  int pages;
};
constexpr std::array<ScrollKey, 4> kScrollKeys{{
    {key::kHome, -1, 0},
    {key::kEnd, 1, 0},
    {key::kPgUp, 0, -1},
    {key::kPgDn, 0, 1},
}};

// Keys that go to the view itself (columns and the toolkit's scrolling).
constexpr std::array<int, 8> kViewKeys{
    key::kCtrlLeft, key::kCtrlRight, key::kCtrlUp, key::kCtrlDown,
    key::kLeft + key::kAltOffset, key::kRight + key::kAltOffset,
    key::kUp + key::kAltOffset, key::kDown + key::kAltOffset,
};

enum class Element { kBar, kStatus, kClock };
struct ElementKey {
  int key;
  Element element;
  int dx, dy;
};
constexpr std::array<ElementKey, 8> kElementKeys{{
    {key::kCtrlHome, Element::kBar, 0, -1},
    {key::kCtrlEnd, Element::kBar, 0, 1},
    {key::kCtrlPgUp, Element::kStatus, 0, -1},
    {key::kCtrlPgDn, Element::kStatus, 0, 1},
    {key::kUp + key::kShiftOffset, Element::kClock, 0, -1},
    {key::kDown + key::kShiftOffset, Element::kClock, 0, 1},
    {key::kLeft + key::kShiftOffset, Element::kClock, -1, 0},
    {key::kRight + key::kShiftOffset, Element::kClock, 1, 0},
}};

}  // namespace

WindowLayout::WindowLayout(tk::Toolkit& tk, WindowContents& contents, ScreenColours& colours)
    : tk_(tk), contents_(contents), colours_(colours), statusFigures_(StationFigures),
      clock_(&TheClockDisplay()) {
  // The array counts from 0 and the windows from 1; Slot() does the same conversion.
  for (int i = 0; i < kWindowSlots; ++i)
    slots_[static_cast<std::size_t>(i)] = std::make_unique<WindowSlot>(tk, i + 1, contents, lineColours_);
  // A window the mouse drags is drawn at every step with its lines in it.
  for (int i = 1; i <= kWindowSlots; ++i)
    Slot(i).Window().SetPlacer([this, i](const tk::Rect& r) { PlaceWindow(i, r); });
  values_ = DefaultLayout(tk.Screen().Rows());
  tk_.SetOwnerMapBuilder([this] { BuildOwnerMap(); });
  // FitToScreen ends in Load, which draws everything itself, so RedrawAll is needed only when the
  // geometry did not change.
  tk_.SetRedrawAll([this] {
    if (!FitToScreen()) RedrawAll();
  });
}

WindowLayout::~WindowLayout() {
  // The placers and the toolkit's callbacks capture this object, so they are taken out before the
  // slots leave the registry and the owner map is built again.
  for (auto& s : slots_) s->Window().SetPlacer(nullptr);
  tk_.SetOwnerMapBuilder(nullptr);
  tk_.SetRedrawAll(nullptr);
  for (auto& s : slots_) s->Unregister();
  tk_.BuildOwnerMap();
}

int WindowLayout::Rows() const { return tk_.Screen().Rows(); }

// --- start and layouts ------------------------------------------------------

void WindowLayout::PlaceSlots() {
  for (int i = 1; i <= kWindowSlots; ++i) Slot(i).Place(values_.windows[static_cast<std::size_t>(i - 1)]);
  activity_.SetPosition(values_.clockColumn, values_.clockRow);
  if (clock_ != nullptr) clock_->SetPosition(values_.clockColumn, values_.clockRow);
}

void WindowLayout::PlaceWindow(int n, const tk::Rect& r) {
  WindowSlot& s = Slot(n);
  // Read before Place, because the new area can change MaxTop and a view that was at its end would
  // no longer look so.
  const bool atEnd = s.View().Top() >= s.View().MaxTop();
  s.Place(r);
  // The notepad is left out because its view follows its cursor, not its last line.
  if (atEnd && s.Code() != kNotepadCode) s.ScrollToEnd();
}

void WindowLayout::ApplyColours() {
  // The slots hold a reference to this table, so refilling it in place reaches their line painters
  // without binding them again.
  lineColours_.TakeFrom(colours_);
  const std::uint8_t text = colours_[14];
  // Entry 14 colours the frame, the text and the scroll bar alike; entry 15 is for the title.
  for (auto& s : slots_) s->SetColours(text, colours_[15], text, text);
  tk::Look& look = tk_.Colours();
  look[tk::kDialogFrame] = colours_[28];
  look[tk::kDialogBody] = colours_[30];
  look[tk::kDialogTitle] = colours_[28];
  look[tk::kDialogHot] = colours_[29];
}

void WindowLayout::Start(const LayoutValues& v) {
  values_ = v;
  // Shown and the loops up to windowCount index the slots by this number, so it must stay within
  // them: 0 becomes 1 and 9 becomes 4.
  values_.windowCount = std::clamp(values_.windowCount, 1, kWindowSlots);
  PlaceSlots();
  for (int i = 1; i <= kWindowSlots; ++i) {
    // Windows 1 to 4 get depths 41 to 44, so window 1 starts in front. FocusWindow relies on these
    // depths being distinct.
    Slot(i).SetDepth(static_cast<std::uint8_t>(kFrontDepth - 1 + i));
    if (Shown(i)) Slot(i).Register();
    else Slot(i).Unregister();
  }
  focused_ = 1;
  for (int i = 1; i <= kWindowSlots; ++i) Slot(i).SetFocused(i == focused_);
  ApplyColours();
  AttachContents(0);
  layoutRows_ = Rows();
  // AttachContents in mode 0 sets the shown mark but not the focused one, so that is done here.
  if (channel::DisplayBuffer* b = Slot(focused_).Buffer()) b->focused = true;
  for (int i = 1; i <= values_.windowCount; ++i) Slot(i).ScrollToEnd();
  BuildOwnerMap();
  RedrawAll();
}

void WindowLayout::Load(const LayoutValues& v) {
  // The clamp also lets the loops below end: AddWindow refuses beyond the last slot and
  // RemoveWindow refuses to take the last window, so a target outside that range would never be
  // reached.
  const int target = std::clamp(v.windowCount, 1, kWindowSlots);
  LayoutValues next = v;
  // The old count stays in force at first, so that AddWindow and RemoveWindow do the registering
  // and the marks one window at a time. With 2 windows shown and 4 wanted, AddWindow runs twice.
  next.windowCount = values_.windowCount;
  values_ = next;
  PlaceSlots();
  while (values_.windowCount < target) AddWindow();
  while (values_.windowCount > target) RemoveWindow();
  AttachContents(1);
  layoutRows_ = Rows();
  BuildOwnerMap();
  RedrawAll();
}

// A layout made for 50 rows that does not fit 25 is put into beforeFit_ and replaced. Back at 50
// rows it is taken out again, found to fit, and loaded with the current window count and contents.
bool WindowLayout::FitToScreen() {
  const LayoutValues now = OnScreen();
  LayoutValues wanted = now;
  if (Rows() != layoutRows_) {
    // A new size is fitted from the layout as it was before any fit, the
    // way the start fits the loaded one: it stays where it fits, and a
    // screen it does not fit gets the default geometry for its rows, also
    // one that grew to a size between. The windows keep their count and
    // what they show.
    if (beforeFit_) wanted = *beforeFit_;
    wanted.windowCount = now.windowCount;
    wanted.contentCodes = now.contentCodes;
    beforeFit_.reset();
  }
  layoutRows_ = Rows();
  // FitToRows changes `wanted` in place, so the geometry from before the fit has to be copied
  // first. One that is already kept is older and is not overwritten.
  const LayoutValues original = wanted;
  if (FitToRows(wanted, Rows()) && !beforeFit_) beforeFit_ = original;
  if (wanted == now) return false;
  Load(wanted);
  return true;
}

LayoutValues WindowLayout::OnScreen() {
  // This updates values_ itself, not just the result. Hidden slots are included, and a slot
  // without a buffer leaves its earlier code as it was.
  for (int i = 1; i <= kWindowSlots; ++i)
    if (Slot(i).Buffer() != nullptr) values_.contentCodes[static_cast<std::size_t>(i - 1)] = Slot(i).Buffer()->ContentCode;
  for (int i = 1; i <= kWindowSlots; ++i) values_.windows[static_cast<std::size_t>(i - 1)] = Slot(i).Window().Bounds();
  return values_;
}

LayoutValues WindowLayout::Values() {
  // Called even when the kept geometry is returned, since the window count and the content codes
  // still come from the screen.
  const LayoutValues now = OnScreen();
  if (!beforeFit_) return now;
  LayoutValues kept = *beforeFit_;
  kept.windowCount = now.windowCount;
  kept.contentCodes = now.contentCodes;
  return kept;
}

void WindowLayout::AttachContents(int mode) {
  const int channels = contents_.ChannelCount(), ports = contents_.PortCount();
  for (int i = 1; i <= kWindowSlots; ++i) {
    // The stored code goes through LayoutContent with the slot number and the channel and port
    // counts before the lookup. The lookup may still give nullptr, which leaves the slot empty.
    const int code = LayoutContent(values_.contentCodes[static_cast<std::size_t>(i - 1)], i, channels, ports);
    channel::DisplayBuffer* b = contents_.Buffer(code);
    // Mode 0 binds without drawing, for a start that draws everything afterwards. Other modes go
    // through Attach, which also releases the old buffer and redraws.
    if (mode == 0) {
      Slot(i).Bind(b);
      if (b != nullptr && Shown(i)) b->shown = true;
    } else {
      Attach(i, b);
    }
  }
}

// --- drawing ------------------------------------------------------------------

void WindowLayout::BuildOwnerMap() {
  // An unset callback counts as no message line; calling an empty std::function would throw.
  const bool messageLine = messageLineActive_ && messageLineActive_();
  screen::BuildOwnerMap(tk_.Screen().Owners(), values_, Rows(), contents_.ChannelCount(), messageLine, tk_.Regions());
}

void WindowLayout::DrawBackground() {
  tk::TextScreen& s = tk_.Screen();
  tk::WriteLevelScope level(s, tk::kFreeCell);
  s.Fill(s.Whole(), tk::kBackgroundGlyph, kBackgroundAttr);
}

void WindowLayout::DrawClock() {
  if (clock_ != nullptr) clock_->ShowClock(tk_);
  activity_.Draw(tk_.Screen(), colours_[ScreenColours::kClockTime]);
}

void WindowLayout::RedrawAll() {
  // The glyph is still at busy when this returns; nothing here sets it back.
  SetActivity(Activity::kBusy);
  tk::TextScreen& s = tk_.Screen();
  s.ResetClip();
  StatusLine::ClearRows(s, values_.statusRow, colours_);
  DrawStatus();
  RedrawChannelBar();
  channel::RedrawNeeded() = false;  // every frame is drawn below
  frameDue_ = {};
  DrawBackground();
  DrawClock();
  // The focused buffer's title is refreshed before DrawAll, whose frame parts write the titles.
  if (channel::DisplayBuffer* b = Slot(focused_).Buffer()) contents_.Activate(*b, Slot(focused_).Window(), true);
  tk_.Regions().DrawAll();
  // A centre bar stays in front while the operator waits; what lies under
  // it is what has just been drawn.
  if (centre_.Saved()) {
    centre_.Forget();
    centre_.Show(s, centreText_);
  }
}

void WindowLayout::DrawStatus() {
  status_.Draw(tk_.Screen(), values_.statusRow, colours_, link_, statusFigures_ ? statusFigures_() : StatusFigures{});
  // The spy digits share the status row, so they are drawn after the line.
  DrawSpyDigits(tk_.Screen(), values_.statusRow, colours_, contents_);
}

void WindowLayout::RedrawStatus() {
  DrawStatus();
  DrawNews();
}

void WindowLayout::DrawNews() {
  // Text that came in is often a link that came or went (or news on a
  // channel nobody watches): the bar's names and colours and the title and
  // link figures of the window that got it change with it. Drawn by the
  // rotation, once the polls that brought the text have run to their end.
  if (channel::RedrawNeeded()) {
    // Cleared before drawing, so that a request raised meanwhile is kept for the next turn.
    channel::RedrawNeeded() = false;
    RedrawChannelBar();
  }
  for (int i = 1; i <= kWindowSlots; ++i) {
    bool& due = frameDue_[static_cast<std::size_t>(i - 1)];
    if (due && Shown(i)) Slot(i).DrawFrame();
    // The mark of a hidden window is dropped too, since AddWindow draws everything when the window
    // comes back.
    due = false;
  }
}

void WindowLayout::RedrawChannelBar() {
  DrawChannelBar(tk_.Screen(), values_.barRow, colours_, contents_, barNames_);
  DrawSpyDigits(tk_.Screen(), values_.statusRow, colours_, contents_);
}

void WindowLayout::RefreshWindow(int n) {
  if (Shown(n)) Slot(n).Refresh();
  DrawNews();
}

void WindowLayout::RefreshIfNew(int n) {
  if (!Shown(n)) return;
  const channel::DisplayBuffer* b = Slot(n).Buffer();
  // The lines are refreshed at once, but the frame is only marked here and waits for DrawNews.
  if (b != nullptr && b->newText) frameDue_[static_cast<std::size_t>(n - 1)] = true;
  Slot(n).RefreshIfNew();
}

void WindowLayout::SetActivity(Activity a) { activity_.Set(tk_.Screen(), a, colours_[ScreenColours::kClockTime]); }

void WindowLayout::ShowCentreBar(std::string_view text, bool save) {
  // A copy is kept because RedrawAll shows the bar again, when the caller's text may be gone.
  centreText_ = std::string(text);
  centre_.Show(tk_.Screen(), text, save);
}

void WindowLayout::HideCentreBar() { centre_.Hide(tk_.Screen()); }

// --- windows ------------------------------------------------------------------

int WindowLayout::WindowAt(int x, int y) const {
  // The lowest depth wins among the shown windows that contain the point: with 43 and 41 both
  // under it, the window at 41 is returned. 0 doubles as "none yet", as windows count from 1.
  int best = 0;
  for (int i = 1; i <= values_.windowCount; ++i) {
    const WindowSlot& s = *slots_[static_cast<std::size_t>(i - 1)];
    if (!s.Window().Bounds().Contains(x, y)) continue;
    if (best == 0 || s.Depth() < slots_[static_cast<std::size_t>(best - 1)]->Depth()) best = i;
  }
  return best;
}

// `b` must not be nullptr, which would match a shown window that has no buffer; both callers check
// this first.
bool WindowLayout::ShownElsewhere(const channel::DisplayBuffer* b, int except) const {
  for (int i = 1; i <= values_.windowCount; ++i)
    if (i != except && slots_[static_cast<std::size_t>(i - 1)]->Buffer() == b) return true;
  return false;
}

// A buffer leaves window `window`: it stays marked as shown while another
// window still shows it, and only the focused window's buffer is focused.
void WindowLayout::Release(channel::DisplayBuffer* b, int window) {
  if (b == nullptr) return;
  if (!ShownElsewhere(b, window)) b->shown = false;
  if (window == focused_) b->focused = false;
}

void WindowLayout::WindowDragged(int n) {
  if (n < 1 || n > kWindowSlots) return;
  const tk::Rect r = Slot(n).Window().Bounds();
  PlaceWindow(n, r);
  const auto i = static_cast<std::size_t>(n - 1);
  values_.windows[i] = r;
  // A layout fitted to a small terminal keeps the rectangle the operator
  // chose, for the save and for the larger screen.
  if (beforeFit_) beforeFit_->windows[i] = r;
  BuildOwnerMap();
  RedrawAll();
}

void WindowLayout::FocusWindow(int n) {
  if (!Shown(n)) return;
  // The old mark is cleared before the new one is set, because both windows may show the same
  // buffer, which must end up focused.
  if (channel::DisplayBuffer* old = Slot(focused_).Buffer()) old->focused = false;
  // The chosen window moves to 41 and those that were in front of it step back by one. From 41,
  // 42, 43, 44, focusing window 3 gives 42, 43, 41, 44. Hidden slots take part, so the depths stay
  // distinct.
  const std::uint8_t z = Slot(n).Depth();
  for (auto& s : slots_) {
    if (s->Depth() == z) s->SetDepth(kFrontDepth);
    else if (s->Depth() < z) s->SetDepth(static_cast<std::uint8_t>(s->Depth() + 1));
  }
  focused_ = n;
  for (int i = 1; i <= kWindowSlots; ++i) Slot(i).SetFocused(i == n);
  if (channel::DisplayBuffer* b = Slot(n).Buffer()) b->focused = true;
  BuildOwnerMap();
  RedrawAll();
}

// Wraps after the last shown window: with three shown, 3 is followed by 1.
void WindowLayout::FocusNext() { FocusWindow(focused_ >= values_.windowCount ? 1 : focused_ + 1); }

bool WindowLayout::AddWindow() {
  if (values_.windowCount >= kWindowSlots) return false;
  const int n = ++values_.windowCount;
  WindowSlot& s = Slot(n);
  s.SetFocused(false);
  s.Register();
  // A slot keeps its buffer while hidden, so the window comes back with what it had, and the shown
  // mark that RemoveWindow may have cleared is set again.
  if (s.Buffer() != nullptr) s.Buffer()->shown = true;
  s.ScrollToEnd();
  BuildOwnerMap();
  RedrawAll();
  return true;
}

bool WindowLayout::RemoveWindow() {
  if (values_.windowCount < 2) return false;
  // The highest-numbered window goes, whichever has the focus, because the shown windows are
  // always 1 to windowCount.
  const int n = values_.windowCount;
  WindowSlot& s = Slot(n);
  s.Unregister();
  BuildOwnerMap();
  channel::DisplayBuffer* b = s.Buffer();
  const bool hadFocus = focused_ == n;
  if (b != nullptr) {
    if (hadFocus) b->focused = false;
    if (!ShownElsewhere(b, n)) b->shown = false;
  }
  --values_.windowCount;
  if (hadFocus) {
    // FocusWindow rebuilds the owner map and draws everything, so nothing is left to do after it.
    FocusWindow(values_.windowCount);
    return true;
  }
  RedrawAll();
  return true;
}

void WindowLayout::RedrawShowing(const channel::DisplayBuffer& b) {
  for (int i = 1; i <= values_.windowCount; ++i)
    if (Slot(i).Buffer() == &b) Slot(i).Redraw();
}

void WindowLayout::Attach(int window, channel::DisplayBuffer* buffer) {
  if (window < 1 || window > kWindowSlots) return;
  WindowSlot& s = Slot(window);
  // The old buffer must be released while the slot still holds it, so this comes before Bind.
  // Attaching the same buffer again also works, as the marks cleared here are set again below.
  Release(s.Buffer(), window);
  s.Bind(buffer);
  const bool shown = Shown(window);
  if (buffer != nullptr) {
    if (shown) contents_.Activate(*buffer, s.Window(), window == focused_);
    // The old mark is kept in the sum, so binding a buffer to a hidden window does not clear it
    // while another window shows the buffer.
    buffer->shown = buffer->shown || shown;
    if (shown && window == focused_) buffer->focused = true;
  }
  if (s.Code() != kNotepadCode) s.ScrollToEnd();
  if (shown) s.Redraw();
  channelBarDirty = true;
  RedrawChannelBar();
}

void WindowLayout::WindowKey(int window, int k) {
  if (!Shown(window)) return;
  WindowSlot& s = Slot(window);
  const int code = s.Code();
  if (const std::optional<int> next = SelectedContent(k, code, contents_.ChannelCount(), contents_.PortCount())) {
    channel::DisplayBuffer* b = contents_.Buffer(*next);
    // A selected code without a buffer changes nothing, but the key is still used up.
    if (b != nullptr) Attach(window, b);
    return;
  }
  // A selection key that names nothing here (F3 with two channels) does
  // nothing; it is no key for the channel's typing line. With every
  // channel and port there, each selection key names something.
  if (SelectedContent(k, kFirstChannelCode, kLastChannelCode, kLastPortCode - kFirstPortCode + 1)) return;
  // For the notepad these keys fall through to its buffer, where they can move its cursor.
  if (code != kNotepadCode) {
    for (const ScrollKey& sk : kScrollKeys) {
      if (sk.key != k) continue;
      // With a view 8 lines high, PgUp scrolls by -8 and Home by -1. The lower bound of 1 lets a
      // page key still move a view without height.
      s.View().ScrollBy(sk.lines + sk.pages * std::max(1, s.View().Height()));
      s.View().Draw();
      return;
    }
  }
  if (k == key::Ctrl('c') && code <= kLastPortCode) {
    // Without a question callback nothing is cleared. Contents above the port codes do not get
    // here; their Ctrl-C goes on to the buffer.
    if (ask_ && ask_(text::kQstClearBuffer, {}) == text::kAnswerFirst && s.Buffer() != nullptr) {
      contents_.Clear(*s.Buffer());
      RedrawAll();
    }
    return;
  }
  if (std::find(kViewKeys.begin(), kViewKeys.end(), k) != kViewKeys.end()) {
    s.View().HandleKey(k);
    return;
  }
  if (s.Buffer() != nullptr) contents_.HandleKey(*s.Buffer(), k);
}

// --- layout editing -------------------------------------------------------------

bool WindowLayout::MoveLayoutElement(int k) {
  // Each key moves its element by one cell. The new place is tested before values_ changes, so a
  // refused move leaves the layout as it was: from row 5, Ctrl-Home tests row 4.
  const auto it = std::find_if(kElementKeys.begin(), kElementKeys.end(), [k](const ElementKey& e) { return e.key == k; });
  if (it == kElementKeys.end()) return false;
  const int rows = Rows();
  switch (it->element) {
    case Element::kBar:
      if (!BarRowFits(values_.barRow + it->dy, rows, contents_.ChannelCount())) return false;
      values_.barRow += it->dy;
      break;
    case Element::kStatus:
      if (!StatusRowFits(values_.statusRow + it->dy, rows)) return false;
      values_.statusRow += it->dy;
      break;
    case Element::kClock:
      if (!ClockFits(values_.clockColumn + it->dx, values_.clockRow + it->dy, rows)) return false;
      values_.clockColumn += it->dx;
      values_.clockRow += it->dy;
      // The clock and the activity glyph get their position through PlaceSlots, while the bar and
      // status rows are read from values_ at each drawing.
      PlaceSlots();
      break;
  }
  BuildOwnerMap();
  RedrawAll();
  return true;
}

void WindowLayout::SetHintText(const std::string& text) {
  if (hint_) hint_(text);
}

bool WindowLayout::InputAreaEditKey(int k) {
  if (k == key::kEsc) return false;
  // Keys other than Esc keep the mode going and cause a full redraw, whether or not they changed
  // the input area.
  InputAreaKey(values_, k, Rows());
  BuildOwnerMap();
  RedrawAll();
  return true;
}

void WindowLayout::EditInputArea() {
  SetHintText(qx::MessageText(text::kMsgInputAreaEdit));
  RedrawAll();
  // Keys read by this loop go to the input area and not to WindowKey.
  while (InputAreaEditKey(tk_.Input().GetKey())) {
  }
  SetHintText({});
  RedrawAll();
}

}  // namespace qx::screen
