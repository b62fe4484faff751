// What the toolkit needs of a display: the row count it offers, showing the
// cell buffer, and where the keyboard's bytes come from.
#pragma once

#include <functional>

namespace qx::tk {

class TextScreen;
class Palette;
class GlyphMemory;
class ByteSource;

class Backend {
 public:
  virtual ~Backend() = default;
  // 25..50.
  virtual int Rows() const = 0;
  // Shows what changed since the last call.
  virtual void Present(const TextScreen& screen, const Palette& palette, const GlyphMemory& glyphs) = 0;
  virtual ByteSource* Input() { return nullptr; }
  virtual void Beep() {}
  // Whether the terminal reports Alt keys in a form of their own, so that
  // an Esc before a character is always the Esc key (KeyDecoder).
  virtual bool ReportsAltKeys() const { return false; }
  // Set by the toolkit; a backend calls it when the terminal's size changed.
  std::function<void(int rows)> onResize;
};

}  // namespace qx::tk
