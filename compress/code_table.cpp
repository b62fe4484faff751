#include "compress/code_table.h"

#include <algorithm>
#include <bit>

namespace qx::compress {

CodeTable::CodeTable(const std::array<CodeEntry, kCodedSymbols>& entries) {
  for (int s = 0; s < kCodedSymbols; ++s) {
    const CodeEntry& e = entries[s];
    int length = std::countl_one(e.mask);
    if (length < 1 || e.mask != MaskOfLength(length) || (e.code & ~e.mask) != 0) return;
    entries_[s] = e;
    lengths_[s] = static_cast<std::uint8_t>(length);
  }
  loaded_ = true;
  BuildLookup();
}

void CodeTable::BuildLookup() {
  // The full answer for every 16-bit value first. Filling from the highest
  // byte value down lets the lowest one win where codes overlap, as the
  // ascending linear search does.
  std::vector<std::uint16_t> full(1u << kMaxCodeLength, 0);
  for (int s = kCodedSymbols - 1; s >= 0; --s) {
    std::uint32_t first = entries_[s].code;
    std::uint32_t span = 1u << (kMaxCodeLength - lengths_[s]);
    std::fill_n(full.begin() + first, span, static_cast<std::uint16_t>(lengths_[s] << 8 | s));
  }
  // Then the two levels: a subtable only where the low bits matter.
  constexpr std::uint32_t kSpan = 1u << kSecondaryBits;
  for (std::uint32_t p = 0; p < primary_.size(); ++p) {
    auto begin = full.begin() + p * kSpan;
    if (std::all_of(begin, begin + kSpan, [&](std::uint16_t v) { return v == *begin; })) {
      primary_[p] = *begin;
      continue;
    }
    primary_[p] = static_cast<std::uint16_t>(kSubtableFlag | secondary_.size() / kSpan);
    secondary_.insert(secondary_.end(), begin, begin + kSpan);
  }
}

}  // namespace qx::compress
