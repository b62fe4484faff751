#include "toolkit/colour_map.h"

namespace qx::tk {

namespace {

constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};

int Dist(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

int NearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if ((v - kCube[i]) * (v - kCube[i]) < (v - kCube[best]) * (v - kCube[best])) best = i;
  return best;
}

}  // namespace

int Nearest256(Rgb6 c) {
  const int r = To8Bit(c.r), g = To8Bit(c.g), b = To8Bit(c.b);
  const int ri = NearestLevel(r), gi = NearestLevel(g), bi = NearestLevel(b);
  int best = 16 + 36 * ri + 6 * gi + bi;
  int bestDist = Dist(r, g, b, kCube[ri], kCube[gi], kCube[bi]);
  for (int k = 0; k < 24; ++k) {
    const int v = 8 + 10 * k;
    const int d = Dist(r, g, b, v, v, v);
    if (d < bestDist) {
      bestDist = d;
      best = 232 + k;
    }
  }
  return best;
}

}  // namespace qx::tk
