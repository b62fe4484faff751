/*
 * Draws pixels, lines and ellipses straight into the bytes of consecutive glyphs. Shapes go
 * through SetPixel, which drops points outside the picture, so they may reach over its edges.
 */
#include "screen/glyph_canvas.h"

#include <cstdlib>

#include "toolkit/glyph_memory.h"

namespace qx::screen {
namespace {

constexpr std::uint8_t kPixelBit[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

GlyphCanvas::GlyphCanvas(tk::GlyphMemory& glyphs, int columns, int rows, int height)
    : glyphs_(glyphs), columns_(columns), rows_(rows), height_(height) {}

int GlyphCanvas::Offset(int x, int y) const {
  return tk::GlyphMemory::kBytesPerGlyph * ((y / height_) * columns_ + x / 8) + y % height_;
}

void GlyphCanvas::SetPixel(int x, int y) {
  if (!Inside(x, y)) return;
  const int at = Offset(x, y);
  glyphs_.SetByte(at, static_cast<std::uint8_t>(glyphs_.Byte(at) | kPixelBit[x % 8]));
}

void GlyphCanvas::ClearPixel(int x, int y) {
  if (!Inside(x, y)) return;
  const int at = Offset(x, y);
  glyphs_.SetByte(at, static_cast<std::uint8_t>(glyphs_.Byte(at) & ~kPixelBit[x % 8]));
}

bool GlyphCanvas::Pixel(int x, int y) const {
  return Inside(x, y) && (glyphs_.Byte(Offset(x, y)) & kPixelBit[x % 8]) != 0;
}

void GlyphCanvas::Clear() {
  for (int g = 0; g < columns_ * rows_; ++g)
    for (int j = 0; j < height_; ++j) glyphs_.SetByte(tk::GlyphMemory::kBytesPerGlyph * g + j, 0);
}

// Steps along the longer axis and moves the other whenever the error reaches the major delta. From
// (0, 0) to (4, 2) it sets (1, 1), (2, 1), (3, 2) and (4, 2) after the start. Equal deltas take
// the second branch, and a line of no length is just its first pixel.
void GlyphCanvas::Line(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = Sign(x2 - x1), sy = Sign(y2 - y1);
  int x = x1, y = y1;
  SetPixel(x, y);
  if (dx > dy) {
    int e = dx / 2;
    for (int i = 0; i < dx; ++i) {
      x += sx;
      e += dy;
      if (e >= dx) {
        y += sy;
        e -= dx;
      }
      SetPixel(x, y);
    }
  } else {
    int e = dy / 2;
    for (int i = 0; i < dy; ++i) {
      y += sy;
      e += dx;
      if (e >= dy) {
        x += sx;
        e -= dy;
      }
      SetPixel(x, y);
    }
  }
}

void GlyphCanvas::Ellipse(int cx, int cy, int rx, int ry) {
  if (rx < 0 || ry < 0) return;
  auto plot4 = [&](int x, int y) {
    SetPixel(cx + x, cy + y);
    SetPixel(cx - x, cy + y);
    SetPixel(cx + x, cy - y);
    SetPixel(cx - x, cy - y);
  };
  // In both passes err equals b2 * x * x + a2 * y * y - a2 * b2, the distance from the true curve,
  // kept up by additions alone. stopX and stopY follow 2 * b2 * x and 2 * a2 * y, and the pass
  // ends where they cross.
  const long a2 = static_cast<long>(rx) * rx, b2 = static_cast<long>(ry) * ry;
  // First pass: x steps up from 0 while the slope is below 45 degrees.
  {
    int x = 0, y = ry;
    long stopX = 0, stopY = 2 * a2 * ry;
    long err = 0;
    long changeX = b2, changeY = a2 * (1 - 2L * ry);
    while (stopX <= stopY) {
      plot4(x, y);
      ++x;
      stopX += 2 * b2;
      err += changeX;
      changeX += 2 * b2;
      // Moves y inward only when that brings err closer to zero. With radii 2 and 1 this pass
      // plots (0, 1) and (1, 1), the second one (2, 0).
      if (2 * err + changeY > 0) {
        --y;
        stopY -= 2 * a2;
        err += changeY;
        changeY += 2 * a2;
      }
    }
  }
  // Second pass: y steps up from 0 with x starting at rx.
  {
    int x = rx, y = 0;
    long stopX = 2 * b2 * rx, stopY = 0;
    long err = 0;
    long changeX = b2 * (1 - 2L * rx), changeY = a2;
    while (stopX >= stopY) {
      plot4(x, y);
      ++y;
      stopY += 2 * a2;
      err += changeY;
      changeY += 2 * a2;
      if (2 * err + changeX > 0) {
        --x;
        stopX -= 2 * b2;
        err += changeX;
        changeX += 2 * b2;
      }
    }
  }
}

}  // namespace qx::screen
