// The geometry of the station's screen that a layout file carries: how many
// windows are shown and what they show at start, where the input area, the
// status line, the channel bar, the windows and the clock are.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/cell.h"

namespace qx::screen {

constexpr int kWindowSlots = 4;
constexpr int kClockWidth = 6;
constexpr int kClockHeight = 5;  // glyph rows; the time row lies below them

struct LayoutValues {
  int windowCount = 2;
  std::array<std::uint8_t, kWindowSlots> contentCodes{1, 101, 2, 201};
  // Columns inputX1 .. inputX2 - 1 (x2 exclusive), rows inputY1 .. inputY2.
  int inputX1 = 1, inputY1 = 44, inputX2 = 81, inputY2 = 46;
  int statusRow = 47;
  int barRow = 49;
  std::array<tk::Rect, kWindowSlots> windows{
      tk::Rect{1, 1, 73, 27}, tk::Rect{1, 28, 80, 43}, tk::Rect{8, 4, 70, 24}, tk::Rect{20, 10, 78, 40}};
  int clockColumn = 75, clockRow = 1;

  // Rows of the channel bar for `channels` channels, ten per row.
  static int BarRows(int channels) { return (channels > 0 ? (channels - 1) / 10 : 0) + 1; }
  bool operator==(const LayoutValues&) const = default;
};

// A layout that fits a screen of `rows` rows (25..50): the input area,
// status line and channel bar at the bottom, two windows above them.
LayoutValues DefaultLayout(int rows);

// The limits the editing keys keep, for a screen of `rows` rows and
// `channels` channels.
bool InputAreaFits(const LayoutValues& v, int rows);
bool StatusRowFits(int row, int rows);
bool BarRowFits(int row, int rows, int channels);
bool ClockFits(int column, int row, int rows);

// A layout made for more rows than the screen has would put the status
// line and the input area off the screen: then the geometry becomes the
// default one for these rows; the window count and contents stay. True
// when the geometry had to change.
bool FitToRows(LayoutValues& v, int rows);

}  // namespace qx::screen
