/*
 * Checks single-bit drawing into character glyphs, first for pixels, lines and an ellipse, then
 * for a clock face drawn with them. The pixels live in glyph memory, while the screen only holds
 * cells naming glyphs 0 to 29. The clock cases therefore set the fake time, draw, and look in two
 * places: a canvas over the toolkit's glyphs for the hands, and the screen cells for glyph codes,
 * colours and the digital time.
 */
#include <string>
#include <vector>

#include "screen/clock_face.h"
#include "screen/glyph_canvas.h"
#include "screen/screen_colours.h"
#include "screen_fixture.h"
#include "toolkit/glyph_memory.h"

namespace qx::screen {
namespace {

// The clock picture: 48 x 40 pixels in glyphs 0..29.
constexpr int kCx = 23, kCy = 19;

std::vector<std::pair<int, int>> Lit(const GlyphCanvas& c) {
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Pixel(x, y)) lit.emplace_back(x, y);
  return lit;
}

// A glyph takes 32 bytes of glyph memory but only the first 8 are scan lines here, with the
// leftmost pixel in the top bit. Pixel (9, 3) is column 1 of glyph 1, so byte 32 + 3 gets 0x80 >>
// 1 = 0x40.
TEST(GlyphCanvas, PixelsLandInTheirGlyphAndScanLine) {
  tk::GlyphMemory glyphs;
  GlyphCanvas canvas(glyphs, 6, 5, 8);
  canvas.SetPixel(0, 0);
  canvas.SetPixel(9, 3);    // glyph 1, line 3, second pixel
  canvas.SetPixel(47, 39);  // glyph 29, line 7, last pixel
  canvas.SetPixel(48, 0);   // outside the picture: left alone
  EXPECT_EQ(glyphs.Byte(0), 0x80);
  EXPECT_EQ(glyphs.Byte(32 + 3), 0x40);
  EXPECT_EQ(glyphs.Byte(32 * 29 + 7), 0x01);
  EXPECT_EQ(glyphs.Byte(32 * 30), 0);
  canvas.ClearPixel(9, 3);
  EXPECT_EQ(glyphs.Byte(32 + 3), 0);
  canvas.Clear();
  EXPECT_TRUE(Lit(canvas).empty());
}

TEST(GlyphCanvas, LinesReachBothEndsWithOnePixelPerMajorStep) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{2, 3, 30, 3}, {5, 1, 5, 30}, {40, 30, 3, 2}, {10, 10, 20, 14}, {7, 7, 7, 7}, {0, 39, 47, 0}};
  tk::GlyphMemory glyphs;
  GlyphCanvas canvas(glyphs, 6, 5, 8);
  for (const Case& c : cases) {
    canvas.Clear();
    canvas.Line(c.x1, c.y1, c.x2, c.y2);
    // A line lights one pixel per step along its longer axis: (40,30) to (3,2) spans 37 by 28, so
    // 38 pixels. The single point (7,7) gives 0 + 1.
    const int major = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_TRUE(canvas.Pixel(c.x1, c.y1));
    EXPECT_TRUE(canvas.Pixel(c.x2, c.y2));
    EXPECT_EQ(static_cast<int>(Lit(canvas).size()), major + 1) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(GlyphCanvas, EllipseTouchesItsFourExtremesSymmetrically) {
  tk::GlyphMemory glyphs;
  GlyphCanvas canvas(glyphs, 6, 5, 8);
  canvas.Ellipse(kCx, kCy, kCx, kCy);
  EXPECT_TRUE(canvas.Pixel(0, kCy));
  EXPECT_TRUE(canvas.Pixel(2 * kCx, kCy));
  EXPECT_TRUE(canvas.Pixel(kCx, 0));
  EXPECT_TRUE(canvas.Pixel(kCx, 2 * kCy));
  EXPECT_FALSE(canvas.Pixel(kCx, kCy));
  for (auto [x, y] : Lit(canvas)) {
    EXPECT_TRUE(canvas.Pixel(2 * kCx - x, y));
    EXPECT_TRUE(canvas.Pixel(x, 2 * kCy - y));
    // Every lit pixel lies close to the curve.
    const double dx = double(x - kCx) / kCx, dy = double(y - kCy) / kCy;
    // The tolerance allows for rounding to whole pixels: one pixel outside the shorter radius
    // gives (20/19)² = 1.108.
    EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.15) << x << "," << y;
  }
}

class ClockTest : public ScreenTest {
 protected:
  // A new canvas over the same glyph memory sees what the clock has drawn, because the pixels are
  // not kept in the canvas.
  GlyphCanvas Picture() { return GlyphCanvas(tk.Glyphs(), 6, 5, 8); }
  // Pixels lit on the way from the centre in one direction, inside the inner ring.
  int Run(int dx, int dy) {
    GlyphCanvas c = Picture();
    int n = 0;
    // The count starts beside the centre, which belongs to both hands, and cannot exceed 13. A
    // result of 13 thus means that no pixel on the way is dark.
    for (int k = 1; k < 14 && c.Pixel(kCx + k * dx, kCy + k * dy); ++k) ++n;
    return n;
  }
};

TEST_F(ClockTest, AtThreeTheMinuteHandPointsUpAndTheHourHandRight) {
  clock.Set({2024, 5, 1, 3, 0, 0, 0, 3});
  ClockDisplay display;
  display.SetPosition(70, 2);
  display.DrawClock(tk);
  EXPECT_GE(Run(0, -1), 13) << "minute hand";
  EXPECT_GE(Run(1, 0), 11) << "hour hand";
  EXPECT_EQ(Run(-1, 0), 0);
  EXPECT_EQ(Run(0, 1), 0);
  GlyphCanvas c = Picture();
  // Half of the horizontal radius 23 is 11.5, which ends on pixel 12.
  EXPECT_TRUE(c.Pixel(kCx + 12, kCy)) << "the hour hand is half the radius long";
  EXPECT_FALSE(c.Pixel(kCx + 13, kCy));
  // The glyph cells and the time, at the clock's place.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 6; ++col) {
      EXPECT_EQ(tk.Screen().At(70 + col, 2 + row).ch, 6 * row + col);
      EXPECT_EQ(tk.Screen().At(70 + col, 2 + row).attr, TheScreenColours()[ScreenColours::kClockGlyphs]);
    }
  // Text takes the row first, At the column first. Row 7 is the line below the five glyph rows
  // that start at row 2.
  EXPECT_EQ(tk.Screen().Text(7, 70, 5), "03:00");
  EXPECT_EQ(tk.Screen().At(70, 7).attr, TheScreenColours()[ScreenColours::kClockTime]);
}

TEST_F(ClockTest, AtHalfPastTwelveTheHourHandIsAQuarterOfTheWayToOne) {
  clock.Set({2024, 5, 1, 12, 30, 0, 0, 3});
  ClockDisplay display;
  display.DrawClock(tk);
  // The hand ends at x = 23 + 11.5 sin 15° = 25.98 and y = 19 - 9.5 cos 15° = 9.82, rounded to
  // (26, 10).
  GlyphCanvas c = Picture();
  // 12 marks 15 degrees past the top: the end of a 11.5 x 9.5 hand.
  EXPECT_TRUE(c.Pixel(26, 10));
  EXPECT_FALSE(c.Pixel(kCx, kCy - 9)) << "not straight up";
  EXPECT_GE(Run(0, 1), 13) << "minute hand straight down";
  EXPECT_EQ(tk.Screen().Text(display.Row() + 5, display.Column(), 5), "12:30");
}

TEST_F(ClockTest, TheClockKeepsOutOfCellsInFrontOfIt) {
  tk.Screen().Owners().Mark({71, 1, 72, 1}, 41);  // a window over two clock cells
  ClockDisplay display;
  display.SetPosition(70, 1);
  display.ShowClock(tk);
  EXPECT_EQ(tk.Screen().At(70, 1).ch, 0);
  EXPECT_EQ(tk.Screen().At(71, 1).ch, ' ');
  // Glyph codes go on counting behind the covered cells, so the fourth column still shows glyph 3.
  EXPECT_EQ(tk.Screen().At(73, 1).ch, 3);
}

}  // namespace
}  // namespace qx::screen
