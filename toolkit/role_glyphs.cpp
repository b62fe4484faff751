/*
 * Picks the Unicode character for a cell code. ShownAs tries three sources in order: the pixels of
 * a rastered glyph, a fixed role, then the code page. A code that has a role is therefore still
 * shown from its pixels once it is rastered.
 */
#include "toolkit/role_glyphs.h"

#include "platform/cp437.h"

namespace qx::tk {

char32_t RoleGlyph(std::uint8_t code) {
  // Left eighth blocks from none to seven eighths.
  static constexpr char32_t kEighths[8] = {U' ',     U'\u258F', U'\u258E', U'\u258D',
                                           U'\u258C', U'\u258B', U'\u258A', U'\u2589'};
  switch (code) {
    case kBackgroundGlyph: return U'\u2591';
    case kBarEmpty: return U' ';
    case kBarFull: return U'\u2588';
    case kScrollUp: return U'\u25B2';
    case kScrollDown: return U'\u25BC';
    case kScrollSlider: return U'\u2588';
    case kActivityBusy: return U'\u25CF';
    case kActivityKey: return U'\u25C6';
    default: break;
  }
  // Code 0xEA lies 4 above the base and gives the left half block.
  if (code >= kBarEighths && code < kBarEighths + 8) return kEighths[code - kBarEighths];
  return 0;
}

char32_t BrailleOf(const GlyphMemory& glyphs, int code) {
  // Braille dot bits by (column, row) of the 2x4 dot grid.
  static constexpr unsigned kDot[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  unsigned bits = 0;
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t row = glyphs.Byte(code * GlyphMemory::kBytesPerGlyph + y);
    // One set pixel in a 4x2 block lights its dot: a glyph with 0x81 in row 0 and nothing else
    // gives bits 0x01 and 0x08, so U+2809.
    if (row & 0xF0) bits |= kDot[0][y / 2];
    if (row & 0x0F) bits |= kDot[1][y / 2];
  }
  return static_cast<char32_t>(0x2800 + bits);
}

char32_t ShownAs(std::uint8_t code, const GlyphMemory& glyphs) {
  if (glyphs.Rastered(code)) return BrailleOf(glyphs, code);
  if (char32_t role = RoleGlyph(code)) return role;
  const char32_t u = cp437::ToUnicode(code);
  // A control character would act on the terminal instead of showing, so it becomes a blank.
  return u < 0x20 ? U' ' : u;
}

}  // namespace qx::tk
