/*
 * Brings the font from disk into glyph memory in two steps, a complete read into a fixed array and
 * a copy, so a failed read never leaves a half-loaded font.
 */
#include "screen/font_file.h"

#include "platform/fatal.h"
#include "platform/dos.h"
#include "toolkit/glyph_memory.h"

namespace qx::screen {

int ReadFontFile(const std::string& dosPath, FontBytes* font) {
  dos::File file;
  if (int e = file.Open(dosPath); e != dos::kOk) return e;
  std::size_t got = 0;
  if (int e = file.Read(font->data(), font->size(), &got); e != dos::kOk) return e;
  // A short file reads without an error, so the byte count has to tell.
  return got == font->size() ? dos::kOk : dos::kReadFault;
}

void LoadFont(tk::GlyphMemory& glyphs, const FontBytes& font, int height) {
  // A greater height would spill into the next glyph's bytes.
  if (height <= 0 || height > tk::GlyphMemory::kBytesPerGlyph) return;
  for (int i = 0; i < kFontGlyphs; ++i)
    for (int j = 0; j < height; ++j) {
      // At height 8 the last index is 8 * 254 + 7 = 2039.
      const std::size_t at = static_cast<std::size_t>(height * i + j);
      // Only a height of 8 matches the file; other strides stop at its end.
      if (at >= font.size()) return;
      glyphs.SetByte(tk::GlyphMemory::kBytesPerGlyph * i + j, font[at]);
    }
}

void LoadFontFile(const std::string& dosPath, tk::GlyphMemory& glyphs, int height) {
  FontBytes font{};
  if (int e = ReadFontFile(dosPath, &font); e != dos::kOk)
    Fatal("Runtime error " + std::to_string(e) + " reading " + dosPath);
  LoadFont(glyphs, font, height);
}

}  // namespace qx::screen
