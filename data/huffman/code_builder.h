// Builds the station's Huffman table from a corpus of typical traffic: a
// length-limited Huffman code over all 256 byte values, written in the
// HUFFMAN.TBL format.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::huffman_tool {

constexpr int kSymbols = 256;
using Weights = std::array<std::uint64_t, kSymbols>;
using Lengths = std::array<int, kSymbols>;
using Codes = std::array<std::uint16_t, kSymbols>;  // left-aligned

// Byte counts of the corpus plus one, so that every byte value gets a code.
// A line feed counts as a carriage return, the line end on the air.
Weights CountCorpus(std::string_view corpus);

// Optimal code lengths of at most `limit` bits (package-merge); every weight
// must be at least 1 and 2^limit >= 256.
Lengths LimitedCodeLengths(const Weights& weights, int limit);

// The canonical code of the lengths: shorter codes first, equal lengths in
// ascending byte order.
Codes CanonicalCodes(const Lengths& lengths);

// The table file: one CR LF line per byte value 0..255, a comment in
// columns 1 to 8 and the code from column 9. The station reads the first
// 255 lines; the last one, for byte value 255, completes the code.
std::string TableText(const Lengths& lengths, const Codes& codes);

// The whole road from corpus to file.
std::string BuildTable(std::string_view corpus);

}  // namespace qx::huffman_tool
