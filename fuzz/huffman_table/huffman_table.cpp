// The table reader on arbitrary files. A table it accepts must be usable:
// the fast lookup agrees with the linear search, and text survives coding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "compress/table_parser.h"

using namespace qx::compress;

namespace {

// Splits the input into lines and feeds them one by one to ParseCodeTable. A refused table ends
// the run once its error line is checked. With an accepted one the same input bytes serve twice
// more, as 16-bit patterns for Lookup and as text to encode and decode.
std::vector<std::string> Lines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\n') {
      // CR LF is one line end, so "a\r\nb" gives two lines and not an empty one between them.
      if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines = Lines(data, size);
  std::size_t next = 0;
  CodeTable table;
  TableResult result = ParseCodeTable(
      [&](std::string* line) {
        if (next == lines.size()) return false;
        *line = lines[next++];
        return true;
      },
      &table);
  Check(result.ok() == table.Loaded());
  if (!result.ok()) {
    Check(result.line >= 1 && result.line <= kCodedSymbols);
    return 0;
  }
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    std::uint16_t bits = static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]);
    int found = -1;
    for (int s = 0; s < kCodedSymbols && found < 0; ++s)
      if ((bits & table.Entry(s).mask) == table.Entry(s).code) found = s;
    std::uint16_t hit = table.Lookup(bits);
    // A hit holds the code length in the high byte and the symbol in the low one: symbol 97 with a
    // 2-bit code gives 0x0261. Zero means that no code matches.
    Check(found < 0 ? hit == 0 : hit == (table.Length(found) << 8 | found));
  }
  std::array<std::uint8_t, 512> buffer{};
  std::uint16_t count = 0;
  for (std::size_t i = 0; i < size && count < kMaxFrameData; ++i)
    if (data[i] != kPlainMarker) buffer[count++] = data[i];
  if (count == 0) return 0;
  // Copied from the buffer and not from the input, because the loop above has dropped the marker
  // bytes and cut the length.
  std::vector<std::uint8_t> original(buffer.begin(), buffer.begin() + count);
  Check(Encode(table, buffer, count));
  Check(Decode(table, buffer, count));
  Check(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + count) == original);
  return 0;
}
