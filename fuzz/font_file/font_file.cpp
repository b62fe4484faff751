// The font file may be any file the operator put there: a short one is a
// read fault, a longer one gives its first 2040 bytes, and loading it writes
// glyph memory only where the file has bytes for.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/support/temp_drive.h"
#include "platform/dos.h"
#include "screen/font_file.h"
#include "toolkit/glyph_memory.h"

using qx::tk::GlyphMemory;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/FONT1.FNT", data, size);
  qx::screen::FontBytes font{};
  const int rc = qx::screen::ReadFontFile("C:\\QX\\FONT1.FNT", &font);
  if (size < qx::screen::kFontFileSize) {
    if (rc != qx::dos::kReadFault) std::abort();
    return 0;
  }
  if (rc != qx::dos::kOk || std::memcmp(font.data(), data, font.size()) != 0) std::abort();
  // The heights of the text modes, and ones no mode has.
  for (int height : {8, 14, 16, 0, -1, 33}) {
    GlyphMemory glyphs;
    qx::screen::LoadFont(glyphs, font, height);
    if (glyphs.Defined(255)) std::abort();
    for (int code = 0; code < qx::screen::kFontGlyphs; ++code)
      for (int j = 0; j < GlyphMemory::kBytesPerGlyph; ++j) {
        const long at = static_cast<long>(height) * code + j;
        const bool loaded = height > 0 && height <= GlyphMemory::kBytesPerGlyph && j < height &&
                            at < static_cast<long>(font.size());
        const std::uint8_t want = loaded ? font[static_cast<std::size_t>(at)] : 0;
        if (glyphs.Byte(code * GlyphMemory::kBytesPerGlyph + j) != want) std::abort();
      }
  }
  return 0;
}
