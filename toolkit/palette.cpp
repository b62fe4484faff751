/*
 * Holds the colour table and a version number that goes up on each Reset and on writes that change
 * a component. Entries out of range are skipped in Read and Write but keep their three bytes in
 * the buffer, so later entries stay in step.
 */
#include "toolkit/palette.h"

#include <algorithm>

namespace qx::tk {

void Palette::Reset() {
  // The 64 EGA colours (bits: blue, green, red at 2/3, then at 1/3),
  // repeated over the rest of the table.
  for (int i = 0; i < kColours; ++i) {
    // Entry 20 has bits 2 and 4 set, which give red 42 and green 21, so the colour is (42, 21, 0).
    const int e = i & 63;
    dac_[3 * i + 0] = static_cast<std::uint8_t>(((e >> 2) & 1) * 42 + ((e >> 5) & 1) * 21);
    dac_[3 * i + 1] = static_cast<std::uint8_t>(((e >> 1) & 1) * 42 + ((e >> 4) & 1) * 21);
    dac_[3 * i + 2] = static_cast<std::uint8_t>((e & 1) * 42 + ((e >> 3) & 1) * 21);
  }
  ++version_;
}

void Palette::Read(int first, int count, std::uint8_t* buffer) const {
  for (int i = 0; i < count; ++i) {
    const int c = first + i;
    if (c < 0 || c >= kColours) continue;
    std::copy_n(&dac_[3 * c], 3, buffer + 3 * i);
  }
}

void Palette::Write(int first, int count, const std::uint8_t* buffer) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const int c = first + i;
    if (c < 0 || c >= kColours) continue;
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t v = std::min<std::uint8_t>(buffer[3 * i + k], 63);
      changed |= dac_[3 * c + k] != v;
      dac_[3 * c + k] = v;
    }
  }
  if (changed) ++version_;
}

Rgb6 Palette::Colour(int index) const {
  // The index wraps: 256 reads entry 0.
  const int c = index & 0xFF;
  return {dac_[3 * c], dac_[3 * c + 1], dac_[3 * c + 2]};
}

}  // namespace qx::tk
