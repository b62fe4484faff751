#include "screen/message_line.h"

#include <algorithm>

#include "toolkit/text_screen.h"

namespace qx::screen {

void MessageLine::Reset() {
  text.clear();
  // The typing stands at its end: nothing is typed until a text is set.
  position = kWidth - 1;
  target = 0;
}

void MessageLine::Start(const std::string& newText, int newTarget) {
  text = newText.substr(0, kWidth);
  target = std::clamp(newTarget, 0, kWidth);
  position = 0;
}

void MessageLine::Tick(tk::TextScreen& screen, std::uint8_t attr) {
  if (!Typing()) return;
  // The message display may have set a position outside the line.
  position = std::clamp(position + 1, 1, kWidth);
  const char cursor = position < target ? '_' : ' ';
  const std::size_t at = static_cast<std::size_t>(position - 1);
  const char ch = at < text.size() ? text[at] : ' ';
  const char cells[2] = {ch, cursor};
  tk::WriteLevelScope level(screen, 1);
  screen.Write(position, screen.Rows(), std::string(cells, 2), attr);
}

}  // namespace qx::screen
