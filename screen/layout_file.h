// A screen layout file: 123 bytes that hold the screen colours, the
// toolkit's look, what the windows show, where everything is and a
// description. The file starts with a blank and the description, so it
// begins with a readable line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/layout_values.h"
#include "screen/screen_colours.h"
#include "toolkit/look.h"

namespace qx::screen {

constexpr std::size_t kLayoutFileSize = 123;
constexpr std::size_t kLayoutNameWidth = 8;
constexpr std::size_t kLayoutDescriptionWidth = 40;

struct StoredLayout {
  std::string description;  // at most 40, without trailing blanks
  std::array<std::uint8_t, ScreenColours::kEntries> screenColours{};
  tk::Look toolkitColours{};
  LayoutValues values;
};

// The 123 bytes of a layout; the description is padded (or cut) to 40.
std::string EncodeLayout(const StoredLayout& layout);
// False (and `out` untouched) when fewer than 123 bytes are given or the
// first is not the blank every layout begins with; bytes beyond them are
// ignored.
bool DecodeLayout(std::string_view bytes, StoredLayout* out);

enum class LayoutRead { kRead, kMissing, kShort, kReadError, kNotLayout };

// Reads the layout file at the DOS path.
LayoutRead ReadLayoutFile(const std::string& dosPath, StoredLayout* out);
// Writes it; with `keepBackup` the previous file first becomes the .bak of
// the same name (the older .bak goes). False when the file cannot be
// created or not all bytes were written.
bool WriteLayoutFile(const std::string& dosPath, const StoredLayout& layout, bool keepBackup = true);

// At start-up: a missing or damaged layout file (short, or not beginning
// with its blank) comes back from its temporary or its backup when one is
// whole. The copy used, or empty.
std::string RecoverLayoutFile(const std::string& dosPath);

// "<directory>\<NAME>.scr" and its backup "<directory>\<NAME>.bak".
std::string LayoutFilePath(const std::string& directory, std::string_view name);
std::string LayoutBackupPath(const std::string& layoutPath);

}  // namespace qx::screen
