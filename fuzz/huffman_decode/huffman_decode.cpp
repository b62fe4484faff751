// Both decoders on arbitrary frames, with the shipped table and with one of
// 16-bit codes: they must agree, read nothing past the frame, and leave a
// frame they refuse unchanged. Frames the encoder made must come back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "compress/table_parser.h"

using namespace qx::compress;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Treats the input first as a coded frame and then as plain data. As a frame it goes through
// DecodeLinear and Decode, each by way of Run on a fresh copy, so neither sees what the other
// wrote. As plain data it is encoded in place and decoded again with the same table.
void Check(bool condition) {
  if (!condition) std::abort();
}

CodeTable FromLines(const std::vector<std::string>& lines) {
  std::size_t next = 0;
  CodeTable table;
  ParseCodeTable(
      [&](std::string* line) {
        if (next == lines.size()) return false;
        *line = lines[next++];
        return true;
      },
      &table);
  return table;
}

CodeTable ShippedTable() {
  std::ifstream in(QX_SOURCE_DIR "/data/HUFFMAN.TBL", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return FromLines(lines);
}

// a = 10, b = 110, c = 1110, everything else 1111 and 12 bits.
CodeTable LongCodeTable() {
  std::vector<std::string> lines;
  for (int s = 0, index = 0; s < kCodedSymbols; ++s) {
    std::string code = s == 'a' ? "10" : s == 'b' ? "110" : s == 'c' ? "1110" : "1111";
    if (code == "1111") {
      // index counts only the symbols that get a long code, so the codes stay distinct and without
      // gaps: symbol 100 comes after the three short ones, has index 97 and gets 1111
      // 000001100001.
      for (int bit = 11; bit >= 0; --bit) code += (index >> bit & 1) ? '1' : '0';
      ++index;
    }
    lines.push_back("comment " + code);
  }
  return FromLines(lines);
}

struct Result {
  bool ok;
  Bytes bytes;
};

Result Run(bool (*f)(const CodeTable&, std::span<std::uint8_t>, std::uint16_t&),
           const CodeTable& table, const Bytes& frame, std::size_t room) {
  Bytes buffer = frame;
  buffer.resize(std::max(room, frame.size()));
  std::uint16_t count = static_cast<std::uint16_t>(frame.size());
  bool ok = f(table, buffer, count);
  // Must come before the resize, which would hide a count that is too large by growing the buffer
  // to match.
  Check(count <= buffer.size());
  buffer.resize(count);
  if (!ok) Check(buffer == frame);
  return {ok, buffer};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CodeTable tables[] = {ShippedTable(), LongCodeTable()};
  Check(tables[0].Loaded() && tables[1].Loaded());
  // One byte to choose the table and at most 512 for the frame, so the frame always fits the
  // larger room below.
  if (size == 0 || size > 513) return 0;
  const CodeTable& table = tables[data[0] & 1];
  Bytes frame(data + 1, data + size);
  // The second room is exactly the frame's length, which leaves no slack for output longer than
  // the frame.
  for (std::size_t room : {std::size_t{512}, frame.size()}) {
    Result linear = Run(DecodeLinear, table, frame, room);
    Result fast = Run(Decode, table, frame, room);
    Check(linear.ok == fast.ok && linear.bytes == fast.bytes);
  }
  if (frame.empty() || frame.size() > kMaxFrameData) return 0;
  Bytes buffer = frame;
  buffer.resize(512);
  std::uint16_t count = static_cast<std::uint16_t>(frame.size());
  // Coding may lengthen a frame by one byte at most.
  Check(Encode(table, buffer, count) && count <= frame.size() + 1);
  Check(Decode(table, buffer, count));
  Check(Bytes(buffer.begin(), buffer.begin() + count) == frame);
  return 0;
}
