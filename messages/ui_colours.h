// The ScreenColours entries the message display, the help window and the
// question boxes draw in. The screen installs its colour table here once a
// layout is loaded; until then the defaults of a fresh layout stand.
#pragma once

#include <cstdint>
#include <functional>

namespace qx {

namespace colour {
inline constexpr int kPopupFrame = 25;
inline constexpr int kPopupTitle = 26;
inline constexpr int kPopupText = 27;  // also the typed message line
inline constexpr int kHelpFrame = 31;
inline constexpr int kHelpText = 32;
inline constexpr int kHelpLink = 33;
}  // namespace colour

// Entry n (1..33) of the screen's colour table.
using ScreenColourLookup = std::function<std::uint8_t(int entry)>;
// An empty function puts the defaults back.
void SetScreenColourLookup(ScreenColourLookup lookup);
std::uint8_t ScreenColour(int entry);
// What a fresh layout holds for entry n (0x07 outside 1..33).
std::uint8_t DefaultScreenColour(int entry);

}  // namespace qx
