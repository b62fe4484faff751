#include "channel/operator_dialogs/line_picker.h"

#include <algorithm>

#include "channel/display_buffer.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::channel {
namespace {

namespace key = tk::key;

}  // namespace

std::string ScrollbackText(const DisplayBuffer& buffer, int line) {
  if (line < 1 || static_cast<std::size_t>(line) > buffer.LineCount()) return "";
  const std::string text = buffer.LineText(static_cast<std::size_t>(line - 1));
  return text.empty() ? text : text.substr(1);
}

void Marker::Clamp(int lines) {
  line = std::clamp(line, 1, std::max(1, lines));
  column = std::max(1, column);
}

bool Marker::Move(int code, int lines, int page) {
  page = std::max(1, page - 1);
  switch (code) {
    case key::kHome: line = 1; column = 1; break;
    case key::kEnd: line = lines; break;
    case key::kUp: --line; break;
    case key::kDown: ++line; break;
    case key::kPgUp: line -= page; break;
    case key::kPgDn: line += page; break;
    case key::kLeft: column = std::max(1, column - 1); break;
    case key::kRight: column = std::min(80, column + 1); break;
    default: return false;
  }
  Clamp(lines);
  return true;
}

int PickLine(const DisplayBuffer& buffer, LineView& view) {
  const int lines = static_cast<int>(buffer.LineCount());
  if (lines == 0) return 0;
  Marker m{view.LastShownLine(), 1};
  m.Clamp(lines);
  int picked = 0;
  for (;;) {
    view.ShowMarker(m.line, m.column);
    const int code = tk::TheToolkit().Input().GetKey();
    if (code == key::kEnter) {
      picked = m.line;
      break;
    }
    if (code == key::kEsc) break;
    m.Move(code, lines, view.Height());
  }
  view.EndMarker();
  return picked;
}

}  // namespace qx::channel
