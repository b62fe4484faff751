// The value forms of the settings file beyond plain texts, numbers and
// flags: blank-separated words, the hexadecimal event mask, digit strings
// for flag sets, zero-padded numbers, AutoSpy calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The words of a value; a run of blanks separates two words.
std::vector<std::string> SplitWords(std::string_view value);
// Word n (from 0), or "" when the value has fewer words.
std::string Word(const std::vector<std::string>& words, std::size_t n);
// The value from the start of word n to its end, or "".
std::string RestFromWord(std::string_view value, std::size_t n);
// The words joined by one blank, or nothing when the joined text would not
// read back as the same words (a blank inside a word, an empty word before a
// non-empty one). The last word may be a rest of line (`lastIsRest`), which
// may hold blanks but must not begin with one.
std::optional<std::string> JoinWords(const std::vector<std::string>& words, bool lastIsRest = false);

// Hexadecimal with or without a leading "$", clamped to 0 .. 0xFFFF.
std::uint16_t ParseHexMask(std::string_view value);
// Upper-case hexadecimal without leading zeros and without "$"; 0 is "".
std::string FormatHexMask(std::uint16_t mask);

// Digits "0"/"1", the first the highest bit; fewer than `width` digits count
// as padded with "0" on the left.
std::uint32_t ParseDigitFlags(std::string_view digits);
std::string FormatDigitFlags(std::uint32_t bits, int width);

// The decimal value with leading zeros to at least `width` digits.
std::string ZeroPad(std::int64_t value, int width);

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high);

// A call as the AutoSpy list keeps it: without SSID, upper case, 6 characters.
std::string AutoSpyCall(std::string_view word);

// "tnc" + 3 -> "tnc3"; ChannelKey(1) -> "chan01".
std::string NumberedKey(std::string_view stem, int n);
std::string ChannelKey(int n);

}  // namespace qx
