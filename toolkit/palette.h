// The emulated DAC: 256 colours of three 6-bit components (red, green, blue)
// and the attribute-controller map that picks the DAC entry of each of the
// 16 attribute colours. Backends show the attribute colours through it.
#pragma once

#include <array>
#include <cstdint>

namespace qx::tk {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0..63
  bool operator==(const Rgb6&) const = default;
};

class Palette {
 public:
  static constexpr int kColours = 256;

  // The adapter's power-on palette.
  Palette() { Reset(); }
  void Reset();

  // `buffer` holds 3 * count bytes (r, g, b per colour); entries beyond 255
  // are left out. Written components are limited to 0..63.
  void Read(int first, int count, std::uint8_t* buffer) const;
  void Write(int first, int count, const std::uint8_t* buffer);

  Rgb6 Colour(int index) const;
  // The colour attribute colour `c` (0..15) shows as.
  Rgb6 AttributeColour(int c) const { return Colour(kAttributeMap[c & 15]); }

  // Counts changes, so a backend recolours only when something changed.
  std::uint64_t Version() const { return version_; }

  static constexpr std::array<std::uint8_t, 16> kAttributeMap = {
      0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

 private:
  std::array<std::uint8_t, kColours * 3> dac_{};
  std::uint64_t version_ = 0;
};

}  // namespace qx::tk
