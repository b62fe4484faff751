/*
 * Joins a buffer, a scrolling view and a framed window into one slot. Bind sets the buffer without
 * drawing; the registered parts then lead the toolkit's drawing to DrawFrame and Refresh.
 * lastCount_ links the refreshes: it holds the line count the view's position was last matched to.
 */
#include "screen/window_slot.h"

#include <algorithm>

#include "channel/display_buffer.h"
#include "screen/content_codes.h"
#include "screen/line_colours.h"
#include "screen/window_contents.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

int BufferLines::Count() const { return buffer_ != nullptr ? static_cast<int>(buffer_->LineCount()) : 0; }

std::string_view BufferLines::Line(int i) const {
  // The view counts from 1 and the buffer from 0, so Line(1) reads LineText(0). The result points
  // into line_ and is valid until the next call.
  line_ = buffer_ != nullptr && i >= 1 ? buffer_->LineText(static_cast<std::size_t>(i - 1)) : std::string();
  return line_;
}

WindowSlot::WindowSlot(tk::Toolkit& tk, int number, WindowContents& contents, const LineColourTable& lineColours)
    : tk_(tk),
      number_(number),
      contents_(contents),
      lineColours_(lineColours),
      window_(tk, static_cast<std::uint8_t>(kFrontDepth - 1 + number), {1, 1, 80, 10}),
      view_(tk, window_) {
  window_.SetClearBody(false);  // the view paints every inner cell
  view_.Bind(&lines_);
  view_.SetPainter([this](std::string_view line, std::string_view& shown) {
    return LineAttribute(line, selector_, lineColours_, text_, shown);
  });
}

WindowSlot::~WindowSlot() { Unregister(); }

void WindowSlot::Place(const tk::Rect& r) {
  window_.Move(r);
  // Inner is read after the move, so the view gets the new area; r.x2 is the frame's right edge.
  view_.SetArea(window_.Inner(), r.x2);
}

void WindowSlot::SetColours(std::uint8_t frame, std::uint8_t title, std::uint8_t text, std::uint8_t scrollBar) {
  window_.SetColours(frame, title, text);
  view_.SetColours(text, scrollBar);
  text_ = text;
}

void WindowSlot::Register() {
  tk::RegionRegistry& regions = tk_.Regions();
  regions.Register(&window_.Key());
  regions.Attach(&window_.Key(), tk::PartSlot::kFrame, &framePart_);
  regions.Attach(&window_.Key(), tk::PartSlot::kListView, &linesPart_);
}

void WindowSlot::Unregister() { tk_.Regions().Unregister(&window_.Key()); }

bool WindowSlot::Registered() const { return tk_.Regions().IsRegistered(&window_.Key()); }

int WindowSlot::Code() const { return buffer_ != nullptr ? int{buffer_->ContentCode} : int{kNoContentCode}; }

void WindowSlot::Bind(channel::DisplayBuffer* b) {
  buffer_ = b;
  // Code reads buffer_, so the buffer must be set first.
  selector_ = HasColourSelector(Code());
  lines_.Bind(b);
  view_.SetColumn(1);
  lastCount_ = view_.Count();
}

void WindowSlot::ScrollToEnd() {
  view_.ScrollToEnd();
  lastCount_ = view_.Count();
}

void WindowSlot::Refresh() {
  lines_.Bind(buffer_);
  const int count = view_.Count();
  if (Code() != kNotepadCode) {
    // The top moves by as many lines as were added: from top 91 and 100 lines, 103 lines give top
    // 94.
    view_.SetTop(view_.Top() + (count - lastCount_));
  } else if (buffer_ != nullptr) {
    contents_.PlaceView(*buffer_, view_, focused_);
  }
  lastCount_ = count;
  view_.Draw();
}

void WindowSlot::RefreshIfNew() {
  if (buffer_ != nullptr && buffer_->newText) Refresh();
}

void WindowSlot::DrawFrame() {
  window_.SetStyle(focused_ ? tk::FrameStyle::kDouble : tk::FrameStyle::kSingle);
  window_.DrawFrame();
  if (buffer_ != nullptr) {
    // A buffer's title and status stay on its own frame, however narrow
    // the operator has made the window.
    tk::TextScreen& s = tk_.Screen();
    const tk::Rect clip = s.Clip();
    const tk::Rect& r = window_.Bounds();
    // The intersection keeps an outer clip in force as well; the old clip is put back afterwards.
    s.SetClip({std::max(clip.x1, r.x1), std::max(clip.y1, r.y1), std::min(clip.x2, r.x2), std::min(clip.y2, r.y2)});
    contents_.DrawFrame(*buffer_, window_, focused_);
    s.SetClip(clip);
  }
  // Drawn last, so the frame does not cover it.
  view_.DrawBar();
}

void WindowSlot::Redraw() {
  DrawFrame();
  Refresh();
}

}  // namespace qx::screen
