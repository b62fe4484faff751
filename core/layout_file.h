// The screen layout file (NAME.SCR in the station directory, 123 bytes):
// description, the screen and toolkit colours and the geometry of the
// windows, the input area, the status line, the channel bar and the clock.
// The file starts with a blank and the description, so it reads as text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/layout_values.h"
#include "toolkit/look.h"

namespace qx::core {

struct LayoutFile {
  static constexpr std::size_t kSize = 123;
  static constexpr std::size_t kDescriptionWidth = 40;
  static constexpr int kScreenColours = 33;

  std::string description;  // without trailing blanks
  std::array<std::uint8_t, kScreenColours> screenColours{};
  tk::Look toolkitColours = tk::kDefaultLook;
  screen::LayoutValues values;
};

// The file's bytes; nothing when they are fewer than 123.
std::optional<LayoutFile> DecodeLayout(std::string_view bytes);
std::string EncodeLayout(const LayoutFile& layout);

// "C:\QX" and "DEFAULT" give "C:\QX\DEFAULT.scr".
std::string LayoutPath(std::string_view directory, std::string_view name, std::string_view extension = "scr");

// Reads the layout at a DOS path: 0, the DOS error, or 100 (read fault)
// for a short file.
int LoadLayout(const std::string& dosPath, LayoutFile* layout);
// Keeps the old file as NAME.bak and writes the new one; false when the
// file cannot be created or written.
bool SaveLayout(const std::string& directory, const std::string& name, const LayoutFile& layout);

// Whether the geometry fits a screen of `rows` rows and `channels` channels.
bool LayoutFits(const screen::LayoutValues& v, int rows, int channels);

}  // namespace qx::core
