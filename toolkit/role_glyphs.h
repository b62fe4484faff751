// What a cell's character looks like on a Unicode terminal: the glyphs the
// station gives a role are shown by that role, the clock glyphs from their
// pixels, everything else as its code page character.
#pragma once

#include <cstdint>

#include "toolkit/glyph_memory.h"

namespace qx::tk {

// Role glyphs of the station's font.
constexpr std::uint8_t kBackgroundGlyph = 0x9E;
constexpr std::uint8_t kBarEmpty = 0xE5;
constexpr std::uint8_t kBarEighths = 0xE6;  // + 0..7 filled eighths
constexpr std::uint8_t kBarFull = 0xEE;
constexpr std::uint8_t kScrollUp = 0xEF;
constexpr std::uint8_t kScrollDown = 0xF0;
constexpr std::uint8_t kScrollSlider = 0xF1;
constexpr std::uint8_t kActivityBusy = 0xF2;
constexpr std::uint8_t kActivityKey = 0xF3;

// The role glyph's code point, or 0 when `code` has no role.
char32_t RoleGlyph(std::uint8_t code);
// Braille dots for an 8x8 glyph: each dot stands for 4x2 pixels.
char32_t BrailleOf(const GlyphMemory& glyphs, int code);
// The code point the terminal shows for `code`.
char32_t ShownAs(std::uint8_t code, const GlyphMemory& glyphs);

}  // namespace qx::tk
