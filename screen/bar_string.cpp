/*
 * Builds the bar as a string of cells: full ones, then one partial cell, then empty ones.
 */
#include "screen/bar_string.h"

#include <cmath>

#include "toolkit/role_glyphs.h"

namespace qx::screen {

std::string BarString(int width, std::int32_t value, std::int32_t maximum) {
  if (width <= 0 || width > 80 || value < 0 || maximum < 3) return {};
  const double eighths = std::round(static_cast<double>(value) / maximum * 8.0 * width);
  // A value above the maximum fills the bar and no more.
  const long t = std::lround(std::fmin(eighths, 8.0 * width));
  std::string bar(static_cast<std::size_t>(width), static_cast<char>(tk::kBarEmpty));
  const long full = t / 8;
  for (long i = 0; i < full; ++i) bar[static_cast<std::size_t>(i)] = static_cast<char>(tk::kBarFull);
  // For width 10 and 33 of 100, t is 26: three full cells, then eighth 2. A full bar has no cell
  // left for this.
  if (full < width) bar[static_cast<std::size_t>(full)] = static_cast<char>(tk::kBarEighths + t % 8);
  return bar;
}

}  // namespace qx::screen
