/*
 * Follows the font from its text source to glyph memory. The loader cases put files on a temporary
 * drive C, read them by DOS name and compare the loaded glyphs with the file's bytes. The source
 * cases run the font builder, compare its output with the shipped binary, and check the error text
 * and line number given for faulty sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "data/font/font_source.h"
#include "screen_fixture.h"
#include "platform/dos.h"
#include "screen/font_file.h"
#include "toolkit/glyph_memory.h"
#include "toolkit/role_glyphs.h"

namespace qx::screen {
namespace {

// A file that cannot be opened comes back as an empty string, which the size or content checks of
// the callers then catch.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(SourceDir() + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FontFileTest : public ::testing::Test {
 protected:
  // dir_ is declared further down but has its initialiser run before this body, so it can be used
  // here.
  FontFileTest() {
    std::filesystem::create_directories(dir_);
    dos::MapDrive('C', dir_);
  }
  ~FontFileTest() override {
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }
  void Put(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test opens it.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  // One directory per process: ctest runs the cases side by side, and other
  // build trees run them at the same time.
  std::string dir_ = ::testing::TempDir() + "qx_screen_font_" + std::to_string(getpid());
};

TEST_F(FontFileTest, ShippedFontComesBackThroughTheLoaderIntoGlyphMemory) {
  const std::string shipped = SourceFile("data/font1.fnt");
  ASSERT_EQ(shipped.size(), kFontFileSize);
  // Stored in lower case and opened in upper case, so this also covers the DOS lookup that ignores
  // case.
  Put("font1.fnt", shipped);
  FontBytes font{};
  ASSERT_EQ(ReadFontFile("C:\\FONT1.FNT", &font), dos::kOk);
  tk::GlyphMemory glyphs;
  LoadFont(glyphs, font);
  for (int code = 0; code < kFontGlyphs; ++code)
    for (int j = 0; j < 32; ++j) {
      // The file packs 8 bytes per glyph, memory gives each 32. For 'A', code 65, file bytes 520
      // to 527 land at 2080 to 2087, and 2088 to 2111 must be zero.
      const std::uint8_t want = j < 8 ? static_cast<std::uint8_t>(shipped[static_cast<std::size_t>(code * 8 + j)]) : 0;
      ASSERT_EQ(glyphs.Byte(code * 32 + j), want) << "glyph " << code << " line " << j;
    }
  EXPECT_FALSE(glyphs.Defined(255)) << "code 255 keeps the adapter's glyph";
}

TEST_F(FontFileTest, MissingOrShortFileIsAnError) {
  FontBytes font{};
  EXPECT_EQ(ReadFontFile("C:\\FONT1.FNT", &font), dos::kFileNotFound);
  // One byte less than a whole font must already fail.
  Put("FONT1.FNT", std::string(kFontFileSize - 1, '\x55'));
  EXPECT_EQ(ReadFontFile("C:\\FONT1.FNT", &font), dos::kReadFault);
}

TEST(FontSource, ShippedSourceBuildsTheShippedFontWithItsRoleGlyphs) {
  font_tool::Font font{};
  const font_tool::BuildResult built = font_tool::BuildFont(SourceFile("data/font/glyphs.txt"), &font);
  ASSERT_TRUE(built.ok) << built.line << ": " << built.error;
  // The shipped file must match byte for byte, so a change to glyphs.txt that alters the font
  // needs data/font1.fnt built again.
  EXPECT_EQ(std::string(font.begin(), font.end()), SourceFile("data/font1.fnt"));
  auto row = [&](int code, int j) { return font[static_cast<std::size_t>(code * 8 + j)]; };
  // The middle lines of a bar end filled k/8 have exactly the left k pixels.
  for (int k = 0; k < 8; ++k)
    for (int j = 2; j <= 5; ++j) EXPECT_EQ(row(tk::kBarEighths + k, j), static_cast<std::uint8_t>(0xFF00 >> k)) << k;
  for (int j = 2; j <= 5; ++j) {
    EXPECT_EQ(row(tk::kBarEmpty, j), 0);
    EXPECT_EQ(row(tk::kBarFull, j), 0xFF);
  }
  for (int code : {tk::kBackgroundGlyph, tk::kScrollUp, tk::kScrollDown, tk::kScrollSlider, tk::kActivityBusy,
                   tk::kActivityKey, std::uint8_t{'A'}}) {
    int lit = 0;
    // Counts rows that are not blank, not pixels.
    for (int j = 0; j < 8; ++j) lit += row(code, j) != 0;
    EXPECT_GT(lit, 0) << "glyph " << code << " is drawn";
  }
}

TEST(FontSource, MistakesInTheSourceAreReportedWithTheirLine) {
  const std::string sheet = "sheet 41\n" + std::string("........\n") + "........\n........\n........\n"
                            "........\n........\n........\n........\n";
  struct Case {
    std::string source;
    // Counted from 1. A bad row is reported at its own line, a picture that is too short at its
    // heading.
    int line;
    const char* error;
  } cases[] = {
      {"sheet 41\n........\n", 1, "the picture has fewer than 8 lines"},
      {"sheet 41\n.......\n", 2, "a glyph row is 8 of \".\" and \"#\""},
      {"sheet 41\n........ ........\n........\n", 3, "every picture line needs the same number of glyphs"},
      {sheet + sheet, 10, "glyph 41 drawn twice"},
      {"sheet FF\n" + sheet.substr(9), 1, "glyph codes run from 00 to FE"},
      {"box B3 1 3 0 0\n", 1, "box weights are 0, 1 or 2"},
      {"compose 82 65 acute\n", 1, "no mark acute"},
      {"glyph 41\n", 1, "unknown statement \"glyph\""},
  };
  for (const Case& c : cases) {
    font_tool::Font font{};
    const font_tool::BuildResult r = font_tool::BuildFont(c.source, &font);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.line, c.line) << c.error;
  }
}

}  // namespace
}  // namespace qx::screen
