// One of the four program windows: a framed window whose region id is its
// depth (41 in front), a scrolling view over the lines of the buffer it
// shows, and the line colour selector.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/framed_window.h"
#include "toolkit/line_source.h"
#include "toolkit/list_view.h"

namespace qx::channel {
class DisplayBuffer;
}

namespace qx::screen {

class LineColourTable;
class WindowContents;

constexpr std::uint8_t kFrontDepth = 41;

// A buffer's lines as the list view numbers them (from 1).
class BufferLines : public tk::LineSource {
 public:
  void Bind(const channel::DisplayBuffer* b) { buffer_ = b; }
  int Count() const override;
  std::string_view Line(int i) const override;

 private:
  const channel::DisplayBuffer* buffer_ = nullptr;
  mutable std::string line_;  // the list view uses one line at a time
};

class WindowSlot {
 public:
  WindowSlot(tk::Toolkit& tk, int number, WindowContents& contents, const LineColourTable& lineColours);
  // Leaves the registry quietly: the screen's owner redraws.
  ~WindowSlot();
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  int Number() const { return number_; }
  std::uint8_t Depth() const { return window_.Key().id; }
  void SetDepth(std::uint8_t depth) { window_.Key().id = depth; }

  tk::FramedWindow& Window() { return window_; }
  const tk::FramedWindow& Window() const { return window_; }
  tk::ListView& View() { return view_; }
  const tk::ListView& View() const { return view_; }
  // The frame rectangle; the view follows it.
  void Place(const tk::Rect& r);
  void SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t text, std::uint8_t scrollBar);

  // Registers the region with its frame and its lines (a shown window).
  void Register();
  void Unregister();
  bool Registered() const;

  channel::DisplayBuffer* Buffer() const { return buffer_; }
  int Code() const;
  bool ColourSelector() const { return selector_; }
  // Shows `b` without drawing anything; the view starts at column 1.
  void Bind(channel::DisplayBuffer* b);

  void SetFocused(bool on) { focused_ = on; }
  bool Focused() const { return focused_; }

  // The lines again from the buffer; a view at the end stays at the end,
  // one scrolled back keeps its distance from the end.
  void Refresh();
  void RefreshIfNew();
  // Frame (double when focused), the buffer's title and status in it, the
  // scroll bar, then Refresh.
  void Redraw();
  void DrawFrame();
  void ScrollToEnd();

 private:
  class FramePart : public tk::Drawable {
   public:
    explicit FramePart(WindowSlot& s) : slot_(s) {}
    void Draw() override { slot_.DrawFrame(); }

   private:
    WindowSlot& slot_;
  };
  class LinesPart : public tk::Drawable {
   public:
    explicit LinesPart(WindowSlot& s) : slot_(s) {}
    void Draw() override { slot_.Refresh(); }

   private:
    WindowSlot& slot_;
  };

  tk::Toolkit& tk_;
  int number_;
  WindowContents& contents_;
  const LineColourTable& lineColours_;
  tk::FramedWindow window_;
  tk::ListView view_;
  BufferLines lines_;
  FramePart framePart_{*this};
  LinesPart linesPart_{*this};
  channel::DisplayBuffer* buffer_ = nullptr;
  bool selector_ = true;
  bool focused_ = false;
  std::uint8_t text_ = 0x07;
  int lastCount_ = 0;
};

}  // namespace qx::screen
