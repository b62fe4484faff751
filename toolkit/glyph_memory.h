// The emulated font memory of block 0: 256 glyphs of 32 bytes, one byte per
// scan line, most significant bit the leftmost pixel. The font code writes
// the clock picture here; the terminal backend rasterises the glyphs that
// have been written since start (codes 0..29 in practice) from it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace qx::tk {

class GlyphMemory {
 public:
  static constexpr int kGlyphs = 256;
  static constexpr int kBytesPerGlyph = 32;
  static constexpr int kSize = kGlyphs * kBytesPerGlyph;

  // Byte `offset` of the block (glyph offset / 32, scan line offset % 32);
  // offsets outside the block are ignored / read as 0.
  std::uint8_t Byte(int offset) const;
  void SetByte(int offset, std::uint8_t value);
  // Loads a glyph from `height` scan lines.
  void SetGlyph(int code, const std::uint8_t* rows, int height);

  // Whether glyph `code` was written; only those are drawn as pixels.
  bool Defined(int code) const { return code >= 0 && code < kGlyphs && defined_[code]; }
  void Forget(int code);
  // Which glyphs the terminal shows from their pixels rather than as
  // their code page character (by default the clock's 0..29).
  bool Rastered(int code) const { return code >= 0 && code < kRasterCodes && Defined(code); }
  static constexpr int kRasterCodes = 30;

  std::uint64_t Version() const { return version_; }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::bitset<kGlyphs> defined_;
  std::uint64_t version_ = 0;
};

}  // namespace qx::tk
