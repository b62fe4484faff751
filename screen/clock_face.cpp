/*
 * Paints an analog dial into glyph memory and shows it as a block of character cells with the
 * digital time below. DrawClock reads the time, repaints the glyphs and then calls ShowClock,
 * which only writes cells. Both use the same stored font, hour and minute, so hands and digits
 * agree.
 */
#include "screen/clock_face.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/clock.h"
#include "screen/glyph_canvas.h"
#include "screen/screen_colours.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

constexpr std::uint8_t kClockLevel = 50;

int Round(double v) { return static_cast<int>(std::lround(v)); }

std::string TwoDigits(int v) {
  return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

void DrawClockFace(tk::GlyphMemory& glyphs, const FontDescription& font, int hour, int minute) {
  const int k = font.clockColumns, r = font.clockRows, h = font.height;
  GlyphCanvas canvas(glyphs, k, r, h);
  canvas.Clear();
  // The centre doubles as the radii, so the dial fills the canvas; six columns of 8 pixels give cx
  // = 23.
  const int cx = 8 * k / 2 - 1;
  const int cy = r * h / 2 - 1;
  canvas.Ellipse(cx, cy, cx, cy);
  canvas.Ellipse(cx, cy, cx - 4, cy - 4);
  constexpr double pi = std::numbers::pi;
  for (int mark = 0; mark < 12; ++mark) {
    // Subtracting a quarter turn puts mark 0 at the top instead of at the right.
    const double a = mark * pi / 6 - pi / 2;
    canvas.Line(Round((cx - 4) * std::cos(a) + cx), Round((cy - 4) * std::sin(a) + cy),
                Round(cx * std::cos(a) + cx), Round(cy * std::sin(a) + cy));
  }
  // The minutes move the hour hand on between marks: 30 minutes add 15 degrees. Hours from 12 up
  // need no reduction, since they only add a full turn.
  const double hourAngle = hour * pi / 6 - pi / 2 + minute * pi / 360;
  canvas.Line(cx, cy, Round(cx / 2.0 * std::cos(hourAngle) + cx), Round(cy / 2.0 * std::sin(hourAngle) + cy));
  const double minuteAngle = minute * pi / 30 - pi / 2;
  canvas.Line(cx, cy, Round((cx - 4) * std::cos(minuteAngle) + cx), Round((cy - 4) * std::sin(minuteAngle) + cy));
}

void ClockDisplay::SetPosition(int column, int row) {
  column_ = column;
  row_ = row;
}

void ClockDisplay::DrawClock() { DrawClock(tk::TheToolkit()); }

void ClockDisplay::DrawClock(tk::Toolkit& tk) {
  const platform::DateTime now = platform::TheClock().LocalNow();
  // Kept so that ShowClock can restore the cells later without reading the clock; it then shows
  // the time last drawn.
  hour_ = now.hour;
  minute_ = now.minute;
  DrawClockFace(tk.Glyphs(), font_, hour_, minute_);
  ShowClock(tk);
}

void ClockDisplay::ShowClock() { ShowClock(tk::TheToolkit()); }

void ClockDisplay::ShowClock(tk::Toolkit& tk) {
  tk::TextScreen& screen = tk.Screen();
  tk::WriteLevelScope level(screen, kClockLevel);
  const int k = font_.clockColumns;
  for (int i = 0; i < font_.clockRows; ++i) {
    std::string cells;
    // Cell codes run row by row from glyph 0: with six columns, row 2, column 3 (from 0) is glyph
    // 15.
    for (int c = 0; c < k; ++c) cells.push_back(static_cast<char>(k * i + c));
    screen.Write(column_, row_ + i, cells, TheScreenColours()[ScreenColours::kClockGlyphs]);
  }
  screen.Write(column_, row_ + font_.clockRows, TwoDigits(hour_) + ":" + TwoDigits(minute_),
               TheScreenColours()[ScreenColours::kClockTime]);
}

ClockDisplay& TheClockDisplay() {
  static ClockDisplay clock;
  return clock;
}

}  // namespace qx::screen
