#include "messages/ui_colours.h"

#include <array>
#include <utility>

namespace qx {
namespace {

// A fresh layout's table: bar and status, titles, line kinds, window text,
// input area, clock, popup, dialog look, help window.
constexpr std::array<std::uint8_t, 33> kDefaults = {
    0x70, 0x17, 0x1E, 0x17, 0x1F, 0x1A, 0x30, 0x31, 0x3F, 0x3E, 0x0F,
    0x0B, 0x0E, 0x07, 0x30, 0x0A, 0x07, 0x0C, 0x1F, 0x0D, 0x09, 0x03,
    0x0E, 0x0F, 0x1F, 0x1E, 0x1F, 0x70, 0x7F, 0x74, 0x3F, 0x30, 0x3E,
};

ScreenColourLookup& Lookup() {
  static ScreenColourLookup lookup;
  return lookup;
}

}  // namespace

void SetScreenColourLookup(ScreenColourLookup lookup) { Lookup() = std::move(lookup); }

std::uint8_t DefaultScreenColour(int entry) {
  if (entry < 1 || entry > static_cast<int>(kDefaults.size())) return 0x07;
  return kDefaults[static_cast<std::size_t>(entry - 1)];
}

std::uint8_t ScreenColour(int entry) {
  const ScreenColourLookup& lookup = Lookup();
  return lookup ? lookup(entry) : DefaultScreenColour(entry);
}

}  // namespace qx
