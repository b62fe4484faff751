// The fixed prefix code of compressed links: one entry per byte value, the
// code left-aligned in 16 bits under a mask of its length.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qx::compress {

constexpr int kMaxCodeLength = 16;
// Byte value 255 has no code; only entries 0..254 are ever used.
constexpr int kCodedSymbols = 255;

struct CodeEntry {
  std::uint16_t mask = 0;  // L one-bits from the most significant bit down
  std::uint16_t code = 0;  // the code bits, left-aligned, zero below L
};

// The code lengths 1..16 as masks.
constexpr std::uint16_t MaskOfLength(int length) {
  return static_cast<std::uint16_t>(0xFFFF0000u >> length);
}

class CodeTable {
 public:
  // An empty table: nothing is coded, coded frames never decode.
  CodeTable() = default;
  // A table of the given entries 0..254 (entry 255 stays zero). Every mask
  // must be MaskOfLength(1..16) and every code lie under its mask, as the
  // table reader guarantees; otherwise the table stays empty.
  explicit CodeTable(const std::array<CodeEntry, kCodedSymbols>& entries);

  bool Loaded() const { return loaded_; }
  const CodeEntry& Entry(int symbol) const { return entries_[symbol]; }
  // The number of leading one-bits of the mask (0 for byte value 255).
  int Length(int symbol) const { return lengths_[symbol]; }

  // The fast decoder's lookup of the 16 bits at a position: the symbol of the
  // first entry (in ascending byte order) whose code they start with, in the
  // low byte, its length in the high byte; 0 when no entry matches.
  std::uint16_t Lookup(std::uint16_t bits) const {
    std::uint16_t first = primary_[bits >> kSecondaryBits];
    if (first & kSubtableFlag)
      return secondary_[static_cast<std::size_t>(first & ~kSubtableFlag) << kSecondaryBits |
                        (bits & ((1u << kSecondaryBits) - 1))];
    return first;
  }

 private:
  static constexpr int kPrimaryBits = 10;
  static constexpr int kSecondaryBits = kMaxCodeLength - kPrimaryBits;
  static constexpr std::uint16_t kSubtableFlag = 0x8000;

  void BuildLookup();

  bool loaded_ = false;
  std::array<CodeEntry, 256> entries_{};
  std::array<std::uint8_t, 256> lengths_{};
  // Two levels: the top 10 bits either settle the answer or name a subtable
  // of 64 entries for the remaining bits.
  std::vector<std::uint16_t> primary_ = std::vector<std::uint16_t>(1u << kPrimaryBits, 0);
  std::vector<std::uint16_t> secondary_;
};

}  // namespace qx::compress
