// Turns the readable glyph source (glyphs.txt) into the 2040 bytes of
// font1.fnt: glyphs 0..254, 8 scan lines each, most significant bit the
// leftmost pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::font_tool {

constexpr int kGlyphs = 255;
constexpr int kHeight = 8;
using Font = std::array<std::uint8_t, kGlyphs * kHeight>;

struct BuildResult {
  bool ok = true;
  int line = 0;       // where the error is, from 1
  std::string error;  // empty when ok
};

BuildResult BuildFont(std::string_view source, Font* font);

}  // namespace qx::font_tool
