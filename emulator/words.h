// The words of a command or setting text: runs of separator characters
// divide them, and none is empty.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qx::emulator {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

inline std::vector<std::string> Words(std::string_view text, std::string_view separators = kBlanks) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = text.find_first_not_of(separators, pos)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(separators, pos), text.size());
    words.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

}  // namespace qx::emulator
