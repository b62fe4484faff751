// fastdir.lst: up to nine lines "label=path", one per fast-directory button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

constexpr int kFastDirButtons = 9;
constexpr std::size_t kFastDirPathWidth = 40;
constexpr std::size_t kButtonTextWidth = 25;

struct FastDir {
  std::string buttonText;  // "~F1~=" + label, cut to the button width
  std::string path;        // cut to 40 characters
};

// Button n (1..9) from line `line` of the file. An empty line counts as
// "--": an empty label and a path that leads nowhere.
FastDir ParseFastDirLine(int n, std::string_view line);

// Reads the first nine lines of the file; false when it cannot be opened
// or read (nothing is returned then).
bool ReadFastDirList(const std::string& dosPath, std::vector<FastDir>* out);

}  // namespace qx
