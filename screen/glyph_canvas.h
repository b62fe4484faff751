// Pixels drawn into a block of glyphs in glyph memory: a picture of
// `columns` x `rows` character cells made of the glyphs 0 .. columns * rows
// - 1, glyph (y / height) * columns + x / 8, scan line y % height, most
// significant bit the leftmost pixel.
#pragma once

#include <cstdint>

namespace qx::tk {
class GlyphMemory;
}

namespace qx::screen {

class GlyphCanvas {
 public:
  GlyphCanvas(tk::GlyphMemory& glyphs, int columns, int rows, int height);

  int Width() const { return 8 * columns_; }
  int Height() const { return rows_ * height_; }

  // Pixels outside the picture are left alone.
  void SetPixel(int x, int y);
  void ClearPixel(int x, int y);
  bool Pixel(int x, int y) const;
  // Every pixel of the picture off.
  void Clear();
  // Bresenham with the error term starting at half the major delta; both
  // end points are drawn.
  void Line(int x1, int y1, int x2, int y2);
  // Integer two-pass ellipse with four-way symmetry.
  void Ellipse(int cx, int cy, int rx, int ry);

 private:
  int Offset(int x, int y) const;
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

  tk::GlyphMemory& glyphs_;
  int columns_, rows_, height_;
};

}  // namespace qx::screen
