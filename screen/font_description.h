// What the display set-up reports about the font: the block in use, the
// character height and the size of the clock picture in cells.
#pragma once

namespace qx::screen {

struct FontDescription {
  int block = 0;
  int height = 8;        // scan lines per character
  int clockColumns = 6;  // K
  int clockRows = 5;     // R
};

}  // namespace qx::screen
