// The station's screen as the operator works it: the four window slots
// with their focus and depth, what each shows, the keys that act on
// windows and on the layout, and the drawing of everything else on the
// screen (status line, channel bar, background, clock, activity glyph,
// centre bar). It builds the toolkit's owner map and full redraw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/activity_glyph.h"
#include "screen/centre_bar.h"
#include "screen/layout_values.h"
#include "screen/line_colours.h"
#include "screen/link_figures.h"
#include "screen/status_line.h"
#include "screen/window_slot.h"

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class ClockDisplay;
class ScreenColours;
class WindowContents;

class WindowLayout {
 public:
  // Installs itself as the toolkit's owner map builder and full redraw.
  WindowLayout(tk::Toolkit& tk, WindowContents& contents, ScreenColours& colours);
  ~WindowLayout();
  WindowLayout(const WindowLayout&) = delete;
  WindowLayout& operator=(const WindowLayout&) = delete;

  // --- what the layout needs of the rest of the station -------------------
  void SetLinkFigures(LinkFigures* link) { link_ = link; }
  void SetStatusFigures(std::function<StatusFigures()> f) { statusFigures_ = std::move(f); }
  void SetMessageLineActive(std::function<bool()> f) { messageLineActive_ = std::move(f); }
  // A question of the language file; returns the answer code (9 first).
  void SetAsk(std::function<int(int question, std::string_view arguments)> f) { ask_ = std::move(f); }
  // The hint text shown in the focused channel's title (empty clears it).
  void SetHint(std::function<void(const std::string&)> f) { hint_ = std::move(f); }
  void SetClock(ClockDisplay* clock) { clock_ = clock; }
  // chan_barmode 1: a known user's name instead of the call.
  void SetBarNames(bool on) { barNames_ = on; }

  // --- start and layouts --------------------------------------------------
  // The start of the screen: slots placed, those above the window count
  // left out, window 1 focused, colours applied, contents bound (mode 0),
  // every shown window at its end, everything drawn.
  void Start(const LayoutValues& v);
  // A layout load: new values, windows added or removed to match, contents
  // bound again (mode 1), everything drawn.
  void Load(const LayoutValues& v);
  // After the terminal changed its size: the layout as it was before any
  // fit is fitted to the new rows as the start fits it, so a geometry that
  // does not fit becomes the default one for these rows (what the windows
  // show stays), growing or shrinking alike, and the one it replaced comes
  // back once the screen is large enough again. True when the geometry
  // changed; the toolkit's full redraw goes through here.
  bool FitToScreen();
  // The geometry a layout had before it was fitted to the screen: a save
  // keeps it and a screen large enough gets it back (none: no fit).
  void KeepGeometry(std::optional<LayoutValues> before) { beforeFit_ = std::move(before); }
  // The values as a layout save takes them: content codes from the buffers;
  // the geometry a resize had to replace is the one the layout keeps.
  LayoutValues Values();
  const LayoutValues& Current() const { return values_; }
  // Line colours and window colours from the screen colours.
  void ApplyColours();
  void AttachContents(int mode);

  // --- drawing ------------------------------------------------------------
  void BuildOwnerMap();
  void RedrawAll();
  // The idle rotation's steps (the status line, window n) also draw what new
  // text changed: the channel bar and the frames of the windows that got it.
  void RedrawStatus();
  void RedrawChannelBar();
  void RefreshWindow(int n);
  void RefreshIfNew(int n);
  // Frame and lines again of every shown window that shows `b` (the
  // notepad after a key).
  void RedrawShowing(const channel::DisplayBuffer& b);
  void SetActivity(Activity a);
  void ShowCentreBar(std::string_view text, bool save = true);
  void HideCentreBar();
  // The idle scheduler's blink of the "QRL" mark.
  void SwitchQrl() { status_.SwitchQrl(); }
  bool channelBarDirty = false;

  // --- windows ------------------------------------------------------------
  int WindowCount() const { return values_.windowCount; }
  int FocusedWindow() const { return focused_; }
  WindowSlot& Slot(int n) { return *slots_[static_cast<std::size_t>(n - 1)]; }
  // The shown window in front at (x, y), 0 when none.
  int WindowAt(int x, int y) const;

  // After window n was moved or resized with the mouse: its view is laid
  // out for the new rectangle, which the layout keeps (a save writes it),
  // and everything is drawn again.
  void WindowDragged(int n);

  void FocusWindow(int n);
  void FocusNext();
  bool AddWindow();
  bool RemoveWindow();
  void Attach(int window, channel::DisplayBuffer* buffer);
  // Keys of the focused window: content selection, scrolling, Ctrl-C,
  // the view's own keys; the rest goes to the buffer.
  void WindowKey(int window, int key);

  // --- layout editing -----------------------------------------------------
  // Ctrl-Home/End, Ctrl-PgUp/PgDn, Shift-arrows; false when the key is not
  // one of them or the element is at its limit.
  bool MoveLayoutElement(int key);
  // Ctrl-T: every key until Esc edits the input area.
  void EditInputArea();
  // One key of that mode; false for Esc (the mode ends).
  bool InputAreaEditKey(int key);

 private:
  int Rows() const;
  bool Shown(int n) const { return n >= 1 && n <= values_.windowCount; }
  // Whether a shown window other than `except` shows `b`.
  bool ShownElsewhere(const channel::DisplayBuffer* b, int except) const;
  void Release(channel::DisplayBuffer* b, int window);
  void DrawBackground();
  void DrawClock();
  void PlaceSlots();
  // Window n on `r`, its view following; a view at its end stays there.
  void PlaceWindow(int n, const tk::Rect& r);
  void SetHintText(const std::string& text);

  tk::Toolkit& tk_;
  WindowContents& contents_;
  ScreenColours& colours_;
  LineColourTable lineColours_;
  std::array<std::unique_ptr<WindowSlot>, kWindowSlots> slots_;
  LayoutValues values_;
  int focused_ = 1;
  StatusLine status_;
  ActivityGlyph activity_;
  CentreBar centre_;
  std::string centreText_;
  LinkFigures* link_ = nullptr;
  std::function<StatusFigures()> statusFigures_;
  std::function<bool()> messageLineActive_;
  std::function<int(int, std::string_view)> ask_;
  std::function<void(const std::string&)> hint_;
  // The values on the screen now, content codes from the buffers.
  LayoutValues OnScreen();
  void DrawStatus();
  void DrawNews();
  std::array<bool, kWindowSlots> frameDue_{};  // new text since the frame was drawn
  std::optional<LayoutValues> beforeFit_;  // the geometry a resize replaced
  int layoutRows_ = 0;  // the screen's rows the geometry was last fitted to
  ClockDisplay* clock_ = nullptr;
  bool barNames_ = false;
};

}  // namespace qx::screen
