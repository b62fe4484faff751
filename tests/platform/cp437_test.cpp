/*
 * Checks conversion between code page 437 bytes and UTF-8, and the string helpers that work on
 * those bytes. ToUtf8 keeps line ends and tabs as text, while ToUtf8Shown turns control bytes into
 * visible glyphs. Input that cannot be converted becomes a question mark.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace qx::cp437 {
namespace {

TEST(Cp437, EveryPrintableByteSurvivesUtf8RoundTrip) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(FromUtf8(ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp437, KnownGlyphsAndControlBytes) {
  EXPECT_EQ(ToUnicode(0), U' ');
  EXPECT_EQ(ToUnicode(0x01), U'\u263A');
  EXPECT_EQ(ToUnicode(0x8E), U'\u00C4');
  EXPECT_EQ(ToUnicode(0xFB), U'\u221A');
  EXPECT_EQ(ToUtf8("\xC4\xCD"), "\u2500\u2550");
  // Line ends and tabs stay text, not glyphs.
  EXPECT_EQ(ToUtf8("a\r\n\tb"), "a\r\n\tb");
  // Code page 437 has no euro sign.
  EXPECT_EQ(FromUnicode(U'\u20AC'), '?');
}

TEST(Cp437, ShownFormCarriesNoControlByte) {
  std::string all;
  for (int b = 0; b < 0x100; ++b) all += static_cast<char>(b);
  const std::string shown = ToUtf8Shown(all);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    const auto c = static_cast<unsigned char>(shown[i]);
    EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "C0 control or DEL at " << i;
    // C1 controls U+0080..U+009F would be C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < shown.size()) {
      EXPECT_GE(static_cast<unsigned char>(shown[i + 1]), 0xA0) << i;
    }
  }
  EXPECT_EQ(ToUtf8Shown("\x1B[2J\r\n"), "\u2190[2J\u266A\u25D9");
}

TEST(Cp437, InvalidUtf8BecomesQuestionMarks) {
  // The literal is split because a hex escape would otherwise take the "b" as another digit.
  EXPECT_EQ(FromUtf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(FromUtf8("\xC3"), "?");               // cut short
  // The whole bad sequence gives one mark, not one per byte.
  EXPECT_EQ(FromUtf8("\xC0\xAF"), "?");           // overlong "/"
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), "?");       // surrogate
  EXPECT_EQ(FromUtf8("\xC3\x84rger"), "\x8Erger");
}

TEST(Cp437, CutAndUpCase) {
  EXPECT_EQ(Cut("abcdef", 3), "abc");
  EXPECT_EQ(Cut("ab", 3), "ab");
  EXPECT_EQ(Cut(std::string(300, 'x')).size(), kMaxString);
  std::string s = "hello";
  CutInPlace(s, 2);
  EXPECT_EQ(s, "he");
  // Only a..z change: umlauts keep their code.
  EXPECT_EQ(UpCase("dl1abc-\x84z"), "DL1ABC-\x84Z");
}

}  // namespace
}  // namespace qx::cp437
