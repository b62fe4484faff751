// The marker the lines menu and the pick from the scrollback move over the
// scrollback lines of the focused window.
#pragma once

#include <string>

namespace qx::channel {

class DisplayBuffer;
class LineView;

// A line of the scrollback (from 1) without its kind byte; empty outside it.
std::string ScrollbackText(const DisplayBuffer& buffer, int line);

// The marked place, kept on the scrollback's lines.
struct Marker {
  int line = 1;
  int column = 1;

  // Home, End, Up, Down, PgUp, PgDn, Left and Right move it; false for any
  // other key. `lines` is the scrollback's line count, `page` the window's.
  bool Move(int code, int lines, int page);
  void Clamp(int lines);
};

// Enter on a line returns its number, Esc (or a view without lines) 0.
// The marker starts on the last line the window shows.
int PickLine(const DisplayBuffer& buffer, LineView& view);

}  // namespace qx::channel
