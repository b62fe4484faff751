// Decoding typical compressed frames with the linear search and with the
// fast lookup; prints frames/s and MB/s (of decoded text) for each.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "compress/table_parser.h"

using namespace qx::compress;

namespace {

// The umlauts are single bytes (0x81, 0x94), as in DOS text, and must not become UTF-8, which
// would change the lengths and the codes used. Lines end in a carriage return alone.
const char* const kTraffic[] = {
    "DB0FHN>\r",
    "Hello DL1ABC, welcome to the QX mailbox of DB0FHN in Nuremberg (JN59NK).\r"
    "You are connected on channel 2, port 1 (144.800 MHz, 1200 baud).\r"
    "Type HELP for a list of commands, QUIT to log out.\r",
    "1201 10.03.24 08:12 DK5AB   ALL     1422 Fieldday on the Hesselberg\r"
    "1202 10.03.24 11:50 DL3MBG  DL1ABC   311 Re: your cable for the TNC\r"
    "1203 11.03.24 17:03 OE5XBL  ALL     2877 New digipeater OE5XBL-10 is QRV\r",
    "the cable is ready, a DB9 on one side and the DIN plug for the TNC on the\r"
    "other side. I tested it with the TNC2 at 9600 baud and it works fine.\r",
    "Hallo Peter, hier ist J\x81rgen in F\x81rth. Sch\x94n, dass du wieder einmal "
    "vorbeischaust. Wie geht es dir?\r",
    "73 de DL1ABC\r",
};

// The parser pulls the table line by line through the callback, which returns false at the end of
// the file. The file is opened in binary mode, so a carriage return before the line feed is taken
// off here.
bool LoadTable(CodeTable* table) {
  std::ifstream in(QX_SOURCE_DIR "/data/HUFFMAN.TBL", std::ios::binary);
  return ParseCodeTable(
             [&](std::string* line) {
               if (!std::getline(in, *line)) return false;
               if (!line->empty() && line->back() == '\r') line->pop_back();
               return true;
             },
             table)
      .ok();
}

using DecodeFunction = bool (*)(const CodeTable&, std::span<std::uint8_t>, std::uint16_t&);

// Runs one decoder over all frames until at least a second has passed. Both decoders go through
// the same loop, so the cost of copying the frames is part of both figures.
void Measure(const char* name, DecodeFunction decode, const CodeTable& table,
             const std::vector<std::vector<std::uint8_t>>& frames) {
  std::array<std::uint8_t, 512> buffer;
  std::uint64_t decoded = 0, count = 0;
  auto start = std::chrono::steady_clock::now();
  double seconds = 0;
  do {
    // The clock is read only after 1000 rounds, 6000 decodes with the six frames, so that reading
    // it hardly counts.
    for (int round = 0; round < 1000; ++round)
      for (const auto& f : frames) {
        // Decoding works in place and overwrites the coded bytes, so each pass needs a new copy of
        // the frame. A frame must fit into the 512 bytes of the buffer.
        std::copy(f.begin(), f.end(), buffer.begin());
        // Holds the coded length on the way in and the decoded length afterwards; the latter is
        // what is added up for MB/s.
        std::uint16_t n = static_cast<std::uint16_t>(f.size());
        if (!decode(table, buffer, n)) std::printf("%s: a frame did not decode\n", name);
        decoded += n;
        ++count;
      }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (seconds < 1.0);
  std::printf("%-8s %12.0f frames/s %9.2f MB/s\n", name, count / seconds,
              decoded / seconds / 1e6);
}

}  // namespace

int main() {
  CodeTable table;
  if (!LoadTable(&table)) {
    std::fprintf(stderr, "cannot read %s/data/HUFFMAN.TBL\n", QX_SOURCE_DIR);
    return 1;
  }
  std::vector<std::vector<std::uint8_t>> frames;
  std::size_t plain = 0, coded = 0;
  for (const char* text : kTraffic) {
    std::string s(text);
    std::vector<std::uint8_t> f(s.begin(), s.end());
    // Counted before the extra zero is appended, so the saving is worked out from the text alone.
    plain += f.size();
    f.push_back(0);
    // The length goes in without the appended zero: "73 de DL1ABC" with its carriage return passes
    // 13 while the vector holds 14 bytes. Encode changes it to the coded length, and the vector is
    // then cut to that.
    std::uint16_t n = static_cast<std::uint16_t>(s.size());
    Encode(table, f, n);
    f.resize(n);
    coded += n;
    frames.push_back(f);
  }
  std::printf("%zu typical frames, %zu bytes coded into %zu (saving %d%%)\n", frames.size(),
              plain, coded, CompressionSaving(static_cast<int>(coded), static_cast<int>(plain)));
  Measure("linear", DecodeLinear, table, frames);
  Measure("fast", Decode, table, frames);
  return 0;
}
