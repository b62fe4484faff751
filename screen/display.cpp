/*
 * Gives the screen, palette and glyphs their start state, and on the way out resets the palette
 * and drops the loaded glyphs.
 */
#include "screen/display.h"

#include <vector>

#include "screen/font_file.h"
#include "toolkit/toolkit.h"

namespace qx::screen {

FontDescription SetUpDisplay(tk::Toolkit& tk, bool doIntro, const std::string& fontPath) {
  tk::TextScreen& screen = tk.Screen();
  // A clip left from before would keep the fill from reaching the whole screen.
  screen.ResetClip();
  {
    tk::WriteLevelScope level(screen, 1);
    screen.Fill(screen.Whole(), ' ', 0x07);
  }
  if (doIntro) {
    // Three zero bytes per colour.
    const std::vector<std::uint8_t> black(3 * tk::Palette::kColours, 0);
    tk.Dac().Write(0, tk::Palette::kColours, black.data());
  }
  FontDescription font;
  font.height = kFontHeight;
  LoadFontFile(fontPath, tk.Glyphs(), font.height);
  return font;
}

void RestoreDisplay(tk::Toolkit& tk) {
  tk.Dac().Reset();
  for (int code = 0; code < tk::GlyphMemory::kGlyphs; ++code) tk.Glyphs().Forget(code);
  tk.Screen().ShowCursor(true);
  tk.Flush();
}

}  // namespace qx::screen
