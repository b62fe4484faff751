#include <gtest/gtest.h>

#include "toolkit/colour_map.h"
#include "toolkit/glyph_memory.h"
#include "toolkit/palette.h"
#include "toolkit/role_glyphs.h"

namespace qx::tk {
namespace {

TEST(RoleGlyphs, RoleGlyphsShowByRoleOthersAsTheCodePage) {
  GlyphMemory g;
  struct Case {
    std::uint8_t code;
    char32_t shown;
  } cases[] = {
      {0x9E, U'\u2591'}, {0xE5, U' '},      {0xE6, U' '},      {0xE7, U'\u258F'}, {0xEA, U'\u258C'},
      {0xED, U'\u2589'}, {0xEE, U'\u2588'}, {0xEF, U'\u25B2'}, {0xF0, U'\u25BC'}, {0xF1, U'\u2588'},
      {0xF2, U'\u25CF'}, {0xF3, U'\u25C6'}, {'A', U'A'},       {0xC9, U'\u2554'}, {0x84, U'\u00E4'},
      {0, U' '},         {5, U'\u2663'},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownAs(c.code, g), c.shown) << int(c.code);
}

TEST(RoleGlyphs, ClockGlyphsAreDrawnFromGlyphMemoryOnceWritten) {
  GlyphMemory g;
  const std::uint8_t rows[8] = {0x80, 0, 0, 0, 0, 0, 0, 0x01};  // top-left and bottom-right pixels
  g.SetGlyph(3, rows, 8);
  EXPECT_EQ(ShownAs(3, g), char32_t(0x2800 + 0x01 + 0x80));
  const std::uint8_t empty[8] = {};
  g.SetGlyph(7, empty, 8);
  EXPECT_EQ(ShownAs(7, g), U'\u2800');  // an empty clock cell stays empty
  g.SetGlyph(40, rows, 8);
  EXPECT_EQ(ShownAs(40, g), U'(');      // beyond the clock: the code page
  g.SetByte(-1, 1);
  g.SetByte(GlyphMemory::kSize, 1);
  EXPECT_EQ(g.Byte(GlyphMemory::kSize), 0);
}

TEST(Palette, StartsAsTheAdapterPaletteAndClampsWrites) {
  Palette p;
  EXPECT_EQ(p.AttributeColour(6), (Rgb6{42, 21, 0}));  // brown
  EXPECT_EQ(p.AttributeColour(8), (Rgb6{21, 21, 21}));
  EXPECT_EQ(p.AttributeColour(15), (Rgb6{63, 63, 63}));
  const std::uint64_t v = p.Version();
  const std::uint8_t same[3] = {0, 0, 42};
  p.Write(1, 1, same);
  EXPECT_EQ(p.Version(), v);  // nothing changed, nothing to recolour
  const std::uint8_t bad[6] = {200, 1, 2, 3, 4, 5};
  p.Write(255, 2, bad);       // the entry past 255 is left out
  EXPECT_EQ(p.Colour(255), (Rgb6{63, 1, 2}));
  std::uint8_t back[3];
  p.Read(255, 1, back);
  EXPECT_EQ(back[0], 63);
  EXPECT_NE(p.Version(), v);
}

TEST(ColourMap, NearestTerminalColoursFollowAFade) {
  EXPECT_EQ(Nearest256({0, 0, 0}), 16);
  EXPECT_EQ(Nearest256({63, 63, 63}), 231);
  EXPECT_EQ(Nearest256({42, 42, 42}), 248);  // light grey lands on the grey ramp
  EXPECT_EQ(Nearest256({63, 0, 0}), 196);
  // A grey faded step by step never maps to a brighter terminal colour.
  auto level = [](int idx) { return idx >= 232 ? 8 + 10 * (idx - 232) : ((idx - 16) % 6 == 0 ? 0 : 95 + 40 * ((idx - 16) % 6 - 1)); };
  int last = 256;
  for (int v = 63; v >= 0; --v) {
    const auto c = static_cast<std::uint8_t>(v);
    const int l = level(Nearest256({c, c, c}));
    EXPECT_LE(l, last) << v;
    last = l;
  }
  EXPECT_EQ(VgaToAnsi(1), 4);
  EXPECT_EQ(VgaToAnsi(12), 9);
  EXPECT_EQ(ToCurses(63), 1000);
}

}  // namespace
}  // namespace qx::tk
