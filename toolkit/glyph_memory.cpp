#include "toolkit/glyph_memory.h"

namespace qx::tk {

std::uint8_t GlyphMemory::Byte(int offset) const {
  if (offset < 0 || offset >= kSize) return 0;
  return bytes_[offset];
}

void GlyphMemory::SetByte(int offset, std::uint8_t value) {
  if (offset < 0 || offset >= kSize) return;
  defined_.set(offset / kBytesPerGlyph);
  if (bytes_[offset] == value) return;
  bytes_[offset] = value;
  ++version_;
}

void GlyphMemory::SetGlyph(int code, const std::uint8_t* rows, int height) {
  if (code < 0 || code >= kGlyphs) return;
  for (int j = 0; j < height && j < kBytesPerGlyph; ++j) SetByte(code * kBytesPerGlyph + j, rows[j]);
}

void GlyphMemory::Forget(int code) {
  if (code < 0 || code >= kGlyphs) return;
  defined_.reset(code);
  ++version_;
}

}  // namespace qx::tk
