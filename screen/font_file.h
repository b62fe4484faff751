// font1.fnt: the glyphs of codes 0..254 in code order, 8 bytes each, one
// byte per scan line from the top, most significant bit the leftmost
// pixel; code 255 keeps the adapter's glyph.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qx::tk {
class GlyphMemory;
}

namespace qx::screen {

constexpr int kFontGlyphs = 255;
constexpr int kFontHeight = 8;
constexpr std::size_t kFontFileSize = kFontGlyphs * kFontHeight;  // 2040
inline constexpr const char* kFontFileName = "FONT1.FNT";

using FontBytes = std::array<std::uint8_t, kFontFileSize>;

// Reads the file at a DOS path: 0, the DOS error of a missing or
// unreadable file, or 100 (read fault) when it is shorter than 2040 bytes.
int ReadFontFile(const std::string& dosPath, FontBytes* font);
// Copies the glyphs into glyph memory, `height` scan lines each taken at
// stride `height` from the file.
void LoadFont(tk::GlyphMemory& glyphs, const FontBytes& font, int height = kFontHeight);
// Both; a failure is fatal, as a font-less screen is no use.
void LoadFontFile(const std::string& dosPath, tk::GlyphMemory& glyphs, int height = kFontHeight);

}  // namespace qx::screen
