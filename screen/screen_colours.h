// The 33 screen colour entries (attribute bytes, high nibble background),
// numbered 1..33 as the layout file stores them. The layout loader fills
// them; until then they hold the station's default look.
#pragma once

#include <array>
#include <cstdint>

namespace qx::screen {

class ScreenColours {
 public:
  static constexpr int kEntries = 33;

  // Entry roles used across the screen code.
  static constexpr int kClockGlyphs = 23;
  static constexpr int kClockTime = 24;
  static constexpr int kMessageLine = 27;

  ScreenColours() { SetDefaults(); }
  void SetDefaults();

  // Entry n (1..33); 0x07 for any other n.
  std::uint8_t operator[](int n) const;
  void Set(int n, std::uint8_t attr);

  std::array<std::uint8_t, kEntries>& Entries() { return entries_; }
  const std::array<std::uint8_t, kEntries>& Entries() const { return entries_; }

 private:
  std::array<std::uint8_t, kEntries> entries_{};
};

ScreenColours& TheScreenColours();

}  // namespace qx::screen
