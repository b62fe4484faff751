#include "settings/value_forms.h"

#include <cstdio>

#include "platform/cp437.h"
#include "settings/key_file.h"

namespace qx {

std::vector<std::string> SplitWords(std::string_view value) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && value[pos] == ' ') ++pos;
    if (pos >= value.size()) break;
    std::size_t end = value.find(' ', pos);
    if (end == std::string_view::npos) end = value.size();
    words.emplace_back(value.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::string Word(const std::vector<std::string>& words, std::size_t n) {
  return n < words.size() ? words[n] : std::string();
}

std::string RestFromWord(std::string_view value, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t word = 0;; ++word) {
    while (pos < value.size() && value[pos] == ' ') ++pos;
    if (pos >= value.size()) return std::string();
    if (word == n) return std::string(value.substr(pos));
    while (pos < value.size() && value[pos] != ' ') ++pos;
  }
}

std::optional<std::string> JoinWords(const std::vector<std::string>& words, bool lastIsRest) {
  std::string text;
  bool emptySeen = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    bool rest = lastIsRest && i + 1 == words.size();
    if (word.empty()) {
      emptySeen = true;
    } else if (emptySeen || (rest ? word.front() == ' ' : word.find(' ') != std::string::npos)) {
      return std::nullopt;
    }
    if (i > 0) text += ' ';
    text += word;
  }
  return text;
}

std::uint16_t ParseHexMask(std::string_view value) {
  std::string text(value);
  if (text.empty() || text.front() != '$') text.insert(0, "$");
  return static_cast<std::uint16_t>(Clamp(ParseNumber(text), 0, 0xFFFF));
}

std::string FormatHexMask(std::uint16_t mask) {
  if (mask == 0) return std::string();
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(mask));
  return text;
}

std::uint32_t ParseDigitFlags(std::string_view digits) {
  std::uint32_t bits = 0;
  for (char c : digits) bits = (bits << 1) | (c == '1' ? 1u : 0u);
  return bits;
}

std::string FormatDigitFlags(std::uint32_t bits, int width) {
  std::string digits;
  for (int bit = width - 1; bit >= 0; --bit) digits += ((bits >> bit) & 1u) ? '1' : '0';
  return digits;
}

std::string ZeroPad(std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

std::string AutoSpyCall(std::string_view word) {
  return cp437::Cut(cp437::UpCase(word.substr(0, word.find('-'))), 6);
}

std::string NumberedKey(std::string_view stem, int n) { return std::string(stem) + std::to_string(n); }

std::string ChannelKey(int n) { return "chan" + ZeroPad(n, 2); }

}  // namespace qx
