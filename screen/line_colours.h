// The colours of window lines: a line's first byte (its kind) picks one of
// 20 attributes, so received, sent, status and monitor lines each show in
// their own colour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qx::screen {

class ScreenColours;

class LineColourTable {
 public:
  static constexpr int kEntries = 20;

  // Entries 1..9 from the screen colours, the rest 0 (as after a layout load).
  void TakeFrom(const ScreenColours& colours);
  // Entry n (1..20); 0 for any other n.
  std::uint8_t operator[](int n) const;
  void Set(int n, std::uint8_t attr);

 private:
  std::array<std::uint8_t, kEntries> entries_{};
};

// The attribute of a stored line and the part of it that is shown. With the
// selector on, the first byte is not shown and picks entry |ch - 101| + 1
// when that is 1..20, else the window text colour; with it off the line is
// shown whole in the text colour.
std::uint8_t LineAttribute(std::string_view line, bool selector, const LineColourTable& table,
                           std::uint8_t textColour, std::string_view& shown);

}  // namespace qx::screen
