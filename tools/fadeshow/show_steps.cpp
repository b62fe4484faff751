/*
 * Computes the data behind the show's frames and leaves timing and drawing to the caller. The fade
 * steps change the caller's working palette in place, so a whole fade is kFadeSteps calls on the
 * same palette. The colour wheel is built once and shared, while drop positions and wipe lines are
 * worked out anew at each call.
 */
#include "tools/fadeshow/show_steps.h"

#include <cstdlib>

namespace qx::fadeshow {

Palette StandardPalette() {
  return {{{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
           {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
           {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}

void FadeOutStep(Palette* work) {
  for (Rgb& c : *work)
    for (std::uint8_t* v : {&c.r, &c.g, &c.b})
      if (*v > 0) --*v;
}

void FadeInStep(const Palette& start, Palette* work) {
  for (std::size_t i = 0; i < work->size(); ++i) {
    const std::uint8_t to[3] = {start[i].r, start[i].g, start[i].b};
    std::uint8_t* value[3] = {&(*work)[i].r, &(*work)[i].g, &(*work)[i].b};
    for (int k = 0; k < 3; ++k) {
      if (*value[k] < to[k]) ++*value[k];
      // Cannot undo the line above, which stops at the target.
      if (*value[k] > to[k]) --*value[k];
    }
  }
}

const std::array<Rgb, 378>& ColourWheel() {
  static const std::array<Rgb, 378> wheel = [] {
    std::array<Rgb, 378> w{};
    Rgb c{63, 0, 0};
    std::size_t n = 0;
    // Six runs of 63: one component rises or falls while the others hold.
    struct Run {
      std::uint8_t Rgb::*component;
      int direction;
    };
    const Run runs[] = {{&Rgb::g, 1}, {&Rgb::r, -1}, {&Rgb::b, 1},
                        {&Rgb::g, -1}, {&Rgb::r, 1}, {&Rgb::b, -1}};
    for (const Run& run : runs) {
      for (int i = 0; i < 63; ++i) {
        // Stepping before storing makes the first entry {63, 1, 0} and the last {63, 0, 0}, so
        // wrapping from end to start is one more step of 1.
        c.*run.component = static_cast<std::uint8_t>(c.*run.component + run.direction);
        w[n++] = c;
      }
    }
    return w;
  }();
  return wheel;
}

std::vector<int> DropPositions() {
  std::vector<int> shown;
  int p = 400;
  int v = 0;
  for (;;) {
    // Fall until the next step would pass the top.
    for (;;) {
      shown.push_back(p);
      ++v;
      // Tested before the move, so p never goes negative. The first fall ends at 22 with v at 28;
      // the bounce then starts from 26 and climbs to 325.
      if (p - v < 0) break;
      p -= v;
    }
    // Bounce with a little less speed, or stop when too little is left.
    v -= 2;
    if (v <= 0) break;
    p = 0;
    for (;;) {
      shown.push_back(p);
      --v;
      if (v == 0) break;
      p += v;
    }
  }
  return shown;
}

std::vector<Point> LineCells(Point from, Point to) {
  std::vector<Point> cells;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  Point p = from;
  for (;;) {
    cells.push_back(p);
    if (p == to) break;
    // Both tests use the error from before either move, so one pass can step diagonally: from (39,
    // 12) to (0, 0) the first pass reaches (38, 12), the second (37, 11).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      p.y += sy;
    }
  }
  return cells;
}

std::vector<std::vector<Point>> WipeLines() {
  const Point centre{39, 12};
  std::vector<std::vector<Point>> lines;
  // Each side includes both its corners, so corner lines come twice: 80 + 25 + 80 + 25 = 210
  // lines.
  for (int x = 0; x < kColumns; ++x) lines.push_back(LineCells(centre, {x, 0}));
  for (int y = 0; y < kRows; ++y) lines.push_back(LineCells(centre, {kColumns - 1, y}));
  for (int x = kColumns - 1; x >= 0; --x) lines.push_back(LineCells(centre, {x, kRows - 1}));
  for (int y = kRows - 1; y >= 0; --y) lines.push_back(LineCells(centre, {0, y}));
  return lines;
}

}  // namespace qx::fadeshow
