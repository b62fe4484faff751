// Every line file of the station is read by the text reader: any bytes must
// give the same lines as the plain rule (CR LF, LF or a lone CR end a line,
// a line is cut at its limit, a scan limit ends it early), also where a line
// end falls on the border of the reader's 64 KB blocks.
//
// Input: a byte choosing how far before a block border the rest begins
// (either of its two high bits set: no border, and a fast run), one for the
// line limit, one for the scan limit, then the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "platform/text_file.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;

std::vector<std::string> PlainLines(const std::string& s, std::size_t maxLength, std::size_t scanLimit) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < s.size()) {
    std::string line;
    for (std::size_t scanned = 0; scanned < scanLimit && i < s.size(); ++scanned) {
      const char c = s[i++];
      if (c == '\n') break;
      if (c == '\r') {
        if (i < s.size() && s[i] == '\n') ++i;
        break;
      }
      if (line.size() < maxLength) line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::string bytes;
  if ((data[0] & 0xC0) == 0) bytes.assign(kBlock - (data[0] & 0x0F), 'x');
  bytes.append(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t maxLength = data[1];
  const std::size_t scanLimit = data[2] == 0 ? SIZE_MAX : data[2] * 37u;
  qx::fuzzing::PutFile("QX/LINES.TXT", bytes);

  qx::platform::TextReader reader;
  if (reader.Open("C:\\QX\\LINES.TXT") != 0) std::abort();
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line, maxLength, scanLimit)) lines.push_back(line);
  if (reader.Error() != 0 || lines != PlainLines(bytes, maxLength, scanLimit)) std::abort();
  return 0;
}
