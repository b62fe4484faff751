/*
 * Builds code tables for the compression tests by feeding table text to the parser, and runs frame
 * functions on a fixed buffer. Text is split into lines, which ParseCodeTable pulls one at a time.
 * The crafted and the shipped table are each parsed on first use and then shared by reference for
 * the rest of the process.
 */
#include "tests/compress/test_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qx::compress::test_support {

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end; without the skip the LF would add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no line end; text ending in one gains no extra empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TableResult ParseText(const std::string& text, CodeTable* table) {
  std::vector<std::string> lines = SplitLines(text);
  std::size_t next = 0;
  return ParseCodeTable(
      [&](std::string* line) {
        // False tells the parser that the lines are used up.
        if (next == lines.size()) return false;
        *line = lines[next++];
        return true;
      },
      table);
}

std::string TableText(const std::function<std::string(int)>& codeOf) {
  std::string text;
  for (int s = 0; s < kCodedSymbols; ++s) text += "comment " + codeOf(s) + "\r\n";
  return text;
}

std::string CraftedCode(int symbol) {
  if (symbol == 'a') return "10";
  if (symbol == 'b') return "110";
  if (symbol == 'c') return "1110";
  // Closes the gap left by a, b and c, so the long codes count on without a hole: 'd' (100) gets
  // index 97, thus 1111 000001100001.
  int index = symbol - (symbol > 'c' ? 3 : 0);
  std::string code = "1111";
  for (int bit = 11; bit >= 0; --bit) code += (index >> bit & 1) ? '1' : '0';
  return code;
}

const CodeTable& CraftedTable() {
  // Parsed once, so a failed parse is reported only in the first test that asks for the table.
  static const CodeTable table = [] {
    CodeTable t;
    EXPECT_TRUE(ParseText(TableText(CraftedCode), &t).ok());
    return t;
  }();
  return table;
}

std::string ShippedTableText() {
  // Without QX_SOURCE_DIR the path is relative to the working directory.
  const char* source = std::getenv("QX_SOURCE_DIR");
  std::string path = std::string(source ? source : ".") + "/data/HUFFMAN.TBL";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const CodeTable& ShippedTable() {
  static const CodeTable table = [] {
    CodeTable t;
    EXPECT_TRUE(ParseText(ShippedTableText(), &t).ok());
    return t;
  }();
  return table;
}

// The function works in place and sets count to the new length, so the input must fit in 512
// bytes. The bytes are taken even when it returns false.
Frame Apply(FrameFunction f, const CodeTable& table, const Bytes& in) {
  std::array<std::uint8_t, 512> buffer{};
  std::copy(in.begin(), in.end(), buffer.begin());
  std::uint16_t count = static_cast<std::uint16_t>(in.size());
  Frame frame;
  frame.ok = f(table, buffer, count);
  frame.bytes.assign(buffer.begin(), buffer.begin() + count);
  return frame;
}

}  // namespace qx::compress::test_support
