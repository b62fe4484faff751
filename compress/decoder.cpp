/*
 * Both decoders share DecodeFrame and differ only in the lambda that maps the next 16 bits to a
 * symbol and its length, so the rules on frame length and announced count stand in one place. A
 * plain frame is just moved down over its marker. A coded one is decoded into a local array and
 * copied over the buffer only on success, which keeps a refused frame intact.
 */
#include "compress/decoder.h"

#include <array>
#include <cstring>

#include "compress/encoder.h"

namespace qx::compress {
namespace {

// The 16 bits from bit position `pos` (0 = the top bit of code[0]); the
// bytes past the end of the frame read as zero.
std::uint16_t Peek16(const std::uint8_t* code, std::size_t size, std::size_t pos) {
  std::size_t i = pos >> 3;
  std::uint32_t word;
  // Three bytes cover 16 bits at any offset: for pos = 13, i is 1 and the shift is 8 - 5 = 3, so
  // the three low bits go and the cast drops the five high ones.
  if (i + 2 < size) {
    word = std::uint32_t{code[i]} << 16 | std::uint32_t{code[i + 1]} << 8 | code[i + 2];
  } else {
    word = 0;
    for (std::size_t k = 0; k < 3; ++k)
      word = word << 8 | (i + k < size ? code[i + k] : 0u);
  }
  return static_cast<std::uint16_t>(word >> (8 - (pos & 7)));
}

struct Symbol {
  int value = 0;
  int length = 0;  // 0: no code matches
};

// The frame rules shared by both decoders; `find` maps 16 bits to a symbol.
template <typename Find>
bool DecodeFrame(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count,
                 Find find) {
  if (count < 2 || count > buffer.size()) return false;
  if (buffer[0] == kPlainMarker) {
    std::memmove(buffer.data(), buffer.data() + 1, count - 1u);
    --count;
    return true;
  }
  if (!table.Loaded()) return false;

  const std::uint8_t* code = buffer.data() + 1;
  const std::size_t size = count - 1u;
  // 255 was handled as the plain marker above, so this is 1..255 and fits `out`.
  const std::size_t expected = buffer[0] + 1u;
  std::array<std::uint8_t, kMaxFrameData> out;
  std::size_t produced = 0;
  std::size_t pos = 0;
  for (;;) {
    std::size_t byte = pos >> 3;
    if (byte >= size) break;
    if (byte == size - 1 && produced == expected) break;
    Symbol s = find(Peek16(code, size, pos));
    if (s.length == 0) break;
    // One more byte than announced can never turn into success again.
    if (produced == expected) return false;
    out[produced++] = static_cast<std::uint8_t>(s.value);
    pos += static_cast<std::size_t>(s.length);
  }
  if (produced != expected || produced > buffer.size()) return false;
  std::memcpy(buffer.data(), out.data(), produced);
  count = static_cast<std::uint16_t>(produced);
  return true;
}

}  // namespace

bool DecodeLinear(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count) {
  return DecodeFrame(table, buffer, count, [&](std::uint16_t bits) {
    for (int s = 0; s < kCodedSymbols; ++s) {
      const CodeEntry& e = table.Entry(s);
      if ((bits & e.mask) == e.code) return Symbol{s, table.Length(s)};
    }
    return Symbol{};
  });
}

bool Decode(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count) {
  return DecodeFrame(table, buffer, count, [&](std::uint16_t bits) {
    // A miss is 0 and so becomes length 0, which ends the loop in DecodeFrame.
    std::uint16_t hit = table.Lookup(bits);
    return Symbol{hit & 0xFF, hit >> 8};
  });
}

int CompressionSaving(int codedBytes, int decodedBytes) {
  if (codedBytes < 0 || decodedBytes <= 0) return 0;
  // Rounds in whole numbers: 30 coded and 40 decoded bytes give 6040 / 80 = 75, a saving of 25. A
  // frame that grew gives a negative value.
  long long k = codedBytes, m = decodedBytes;
  return static_cast<int>(100 - (200 * k + m) / (2 * m));
}

}  // namespace qx::compress
