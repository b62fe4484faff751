#include "compress/table_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace qx::compress {
namespace {

constexpr std::size_t kCommentColumns = 8;

struct Code {
  int symbol;
  int length;
  std::uint16_t bits;
};

// Sorted by their left-aligned bits (shorter first on a tie), a code that
// begins another one is directly followed by a code it begins, so checking
// neighbours finds every clash.
TableResult CheckPrefixFree(const std::array<CodeEntry, kCodedSymbols>& entries) {
  std::array<Code, kCodedSymbols> codes;
  for (int s = 0; s < kCodedSymbols; ++s)
    codes[s] = {s, std::countl_one(entries[s].mask), entries[s].code};
  std::sort(codes.begin(), codes.end(), [](const Code& a, const Code& b) {
    return a.bits != b.bits ? a.bits < b.bits : a.length < b.length;
  });
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const Code& a = codes[i - 1];
    const Code& b = codes[i];
    if ((b.bits & MaskOfLength(a.length)) == a.bits) {
      int first = std::min(a.symbol, b.symbol) + 1;
      int second = std::max(a.symbol, b.symbol) + 1;
      return {TableError::kNotPrefixFree, first, second};
    }
  }
  return {};
}

}  // namespace

TableResult ParseCodeTable(const LineSource& next, CodeTable* table) {
  std::array<CodeEntry, kCodedSymbols> entries{};
  std::string line;
  for (int s = 0; s < kCodedSymbols; ++s) {
    if (!next(&line)) return {TableError::kTooShort, s + 1};
    if (line.size() <= kCommentColumns) return {TableError::kEmptyCode, s + 1};
    // Only the first 16 characters take part: a longer code is 16 bits long.
    std::string_view code = std::string_view(line).substr(kCommentColumns, kMaxCodeLength);
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
      if (code[i] == '1') bits |= static_cast<std::uint16_t>(0x8000u >> i);
    entries[s] = {MaskOfLength(static_cast<int>(code.size())), bits};
  }
  TableResult result = CheckPrefixFree(entries);
  if (result.ok()) *table = CodeTable(entries);
  return result;
}

}  // namespace qx::compress
