// Tables and frame helpers shared by the compression tests.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "compress/code_table.h"
#include "compress/table_parser.h"

namespace qx::compress::test_support {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& text);

// The lines of a table file: CR LF, LF and a lone CR end a line.
std::vector<std::string> SplitLines(const std::string& text);
TableResult ParseText(const std::string& text, CodeTable* table);

// A table file whose line s holds "comment " and codeOf(s - 1).
std::string TableText(const std::function<std::string(int)>& codeOf);

// a = 10, b = 110, c = 1110, every other value 1111 and 12 bits: no code
// is all zeros, and the long codes are 16 bits.
const CodeTable& CraftedTable();
std::string CraftedCode(int symbol);

std::string ShippedTableText();  // data/HUFFMAN.TBL as shipped
const CodeTable& ShippedTable();

// A frame in a 512-byte data buffer, as the station holds one.
struct Frame {
  bool ok = false;
  Bytes bytes;
};
using FrameFunction = bool (*)(const CodeTable&, std::span<std::uint8_t>, std::uint16_t&);
Frame Apply(FrameFunction f, const CodeTable& table, const Bytes& in);

}  // namespace qx::compress::test_support
