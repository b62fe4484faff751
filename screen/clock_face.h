// The small analog clock: a dial with hour marks and two hands drawn as
// pixels into the glyphs 0 .. 29, shown as a block of 6 x 5 cells with the
// time as hours and minutes below it.
#pragma once

#include "screen/font_description.h"

namespace qx::tk {
class GlyphMemory;
class Toolkit;
}

namespace qx::screen {

// Draws the dial for `hour` (0..23) and `minute` into the clock glyphs.
void DrawClockFace(tk::GlyphMemory& glyphs, const FontDescription& font, int hour, int minute);

class ClockDisplay {
 public:
  // The clock's top-left cell (a layout value).
  void SetPosition(int column, int row);
  int Column() const { return column_; }
  int Row() const { return row_; }
  void SetFont(const FontDescription& font) { font_ = font; }
  const FontDescription& Font() const { return font_; }

  // Draws the glyphs from the time of TheClock(), then shows the clock.
  void DrawClock();
  void DrawClock(tk::Toolkit& tk);
  // Writes the clock's glyph cells and the time (level 50).
  void ShowClock();
  void ShowClock(tk::Toolkit& tk);

 private:
  FontDescription font_;
  int column_ = 75, row_ = 1;
  int hour_ = 0, minute_ = 0;
};

ClockDisplay& TheClockDisplay();

}  // namespace qx::screen
