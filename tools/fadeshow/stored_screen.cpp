#include "tools/fadeshow/stored_screen.h"

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace qx::fadeshow {
namespace {

// Drawn in Unicode for the reader, stored as code page 437 like the screen
// memory it stands for. The black background is colour 0, where the rainbow
// runs.
constexpr std::string_view kPicture[kRows] = {
    "",
    "",
    "                    ██████   ██    ██",
    "                   ██    ██   ██  ██",
    "                   ██    ██    ████",
    "                   ██ ██ ██     ██",
    "                   ██  ████    ████",
    "                   ██    ██   ██  ██",
    "                    ████ ██  ██    ██",
    "",
    "",
    "                    ╔══════════════════════════════════════╗",
    "                    ║        QX packet-radio station       ║",
    "                    ║                                      ║",
    "                    ║   up to four TNCs, mailbox and node  ║",
    "                    ║   for the stations that connect      ║",
    "                    ╚══════════════════════════════════════╝",
    "",
    "",
    "",
    "                            73 and good DX",
    "",
    "",
    "                          press a key to go on",
    "",
};

struct Region {
  int top, bottom, left, right;
  std::uint8_t attribute;
};
// Later regions paint over earlier ones.
constexpr Region kRegions[] = {
    {0, 24, 0, 79, 0x07},    // light grey on black
    {2, 8, 19, 38, 0x0B},    // the letters in light cyan
    {11, 16, 20, 59, 0x1F},  // white on blue box
    {12, 12, 21, 58, 0x1E},  // yellow title
    {20, 20, 28, 41, 0x0A},  // light green
    {23, 23, 26, 45, 0x08},  // dark grey
};

}  // namespace

const Screen& StoredScreen() {
  static const Screen screen = [] {
    Screen s{};
    for (int row = 0; row < kRows; ++row) {
      const std::string text = cp437::FromUtf8(kPicture[row]);
      for (int col = 0; col < kColumns; ++col)
        s[row * kColumns + col].character =
            col < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[col]) : ' ';
    }
    for (const Region& r : kRegions)
      for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) s[row * kColumns + col].attribute = r.attribute;
    return s;
  }();
  return screen;
}

}  // namespace qx::fadeshow
