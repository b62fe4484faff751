// The input area: the rows at the bottom where the operator's typed lines
// of the focused channel are drawn, and the keys that move and size it.
#pragma once

#include <cstdint>

namespace qx::channel {
class DisplayBuffer;
}

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

struct LayoutValues;

// One key of input-area editing: Ctrl-arrows move the area, Alt-Left and
// Alt-Right narrow and widen it, Alt-Up and Alt-Down shorten and lengthen
// it. Returns whether the area changed; a key that would pass a limit
// changes nothing.
bool InputAreaKey(LayoutValues& v, int key, int rows);

// Draws typed lines into the area (level 45): the line `row` (1-based) on
// the bottom row and the lines before it above it, shifted left so that
// `column` stays inside; puts the screen cursor at `column`.
void DrawInputLines(tk::TextScreen& s, const LayoutValues& v, const channel::DisplayBuffer& lines, int row,
                    int column, std::uint8_t attr);

}  // namespace qx::screen
