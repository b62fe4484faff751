#include "tnc/notepad/notepad_window.h"

#include <algorithm>

#include "channel/frame_drawing.h"
#include "channel/operator_services.h"
#include "channel/transfer_progress.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/screen_colours.h"
#include "tnc/notepad/notepad.h"
#include "toolkit/framed_window.h"
#include "toolkit/list_view.h"
#include "toolkit/text_screen.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

constexpr int kTitleColour = 15;
// The position goes in only where the title keeps this much room besides.
constexpr std::size_t kTitleRoom = 20;

}  // namespace

std::string NotepadTitle(const Notepad& n, bool focused) {
  if (focused && !channel::HintText().empty()) return channel::HintText();
  return Fill(TheCatalog().FormatText(text::kFmtNotepadTitle),
              std::to_string(n.LineCount()) + "|" + n.fileName + "|" + std::to_string(n.line) + "|" +
                  std::to_string(n.column));
}

std::string NotepadPosition(const Notepad& n) {
  return "pos:" + channel::Digits(n.column, 3, true) + " reg:" + channel::Digits(n.line, 3, true) + " " +
         (n.modified ? "S" : " ") + (n.incomplete ? "!" : " ");
}

void DrawNotepadFrame(const Notepad& n, tk::FramedWindow& window, bool focused) {
  tk::TextScreen& s = window.Tk().Screen();
  tk::WriteLevelScope level(s, window.Key().id);
  const tk::Rect& r = window.Bounds();
  const int width = r.x2 - r.x1 - 3;
  if (width <= 0) return;
  const channel::FrameMarks m = channel::MarksFor(focused);
  const std::uint8_t frame = window.BodyColour();
  const std::string position = NotepadPosition(n);
  const bool wide = static_cast<std::size_t>(width) >= position.size() + kTitleRoom;
  const std::size_t room = static_cast<std::size_t>(width) - (wide ? position.size() + 1 : 0);
  std::string title = cp437::Cut(NotepadTitle(n, focused), room);
  title.resize(room, ' ');
  if (wide) title += " " + position;
  s.Write(r.x1 + 1, r.y1, std::string(1, m.open), frame);
  s.Write(r.x1 + 2, r.y1, title, screen::TheScreenColours()[kTitleColour]);
  s.Write(r.x2 - 1, r.y1, std::string(1, m.close), frame);
}

void PlaceNotepadView(Notepad& n, tk::ListView& view, bool focused, tk::TextScreen& screen) {
  const int height = std::max(1, view.Height());
  const int width = std::max(1, view.Width());
  n.height = height;
  n.top = std::clamp(n.top, std::max(1, n.line - height + 1), n.line);
  view.SetTop(n.top);
  n.top = view.Top();
  // A line loaded longer than 255 characters can be scrolled to its end.
  view.SetLastColumn(std::max(255, n.column));
  int first = view.Column();
  if (n.column < first) first = n.column;
  if (n.column >= first + width) first = n.column - width + 1;
  view.SetColumn(first);
  if (!focused) return;
  const tk::Rect& area = view.Area();
  screen.SetCursor(area.x1 + n.column - view.Column(), area.y1 + n.line - n.top);
}

}  // namespace qx::tnc
