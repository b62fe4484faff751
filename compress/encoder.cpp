/*
 * Packs the codes of the data bytes into a local array through a small bit accumulator, then
 * writes the count byte and the result over the input. The buffer stays untouched until the coded
 * size is known, so MakePlain still finds the original bytes when the code does not pay.
 */
#include "compress/encoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qx::compress {
namespace {

// 255 bytes of 16 bits at most.
constexpr std::size_t kMaxCodedBytes = kMaxFrameData * kMaxCodeLength / 8;

void MakePlain(std::span<std::uint8_t> buffer, std::uint16_t& count) {
  std::memmove(buffer.data() + 1, buffer.data(), count);
  buffer[0] = kPlainMarker;
  ++count;
}

}  // namespace

bool Encode(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count) {
  if (count < 1 || count > kMaxFrameData || buffer.size() < std::size_t{count} + 1u) return false;
  std::span<const std::uint8_t> data = buffer.first(count);
  // 255 would come out as a lone zero bit that no decoder can restore.
  if (!table.Loaded() || std::find(data.begin(), data.end(), kPlainMarker) != data.end()) {
    MakePlain(buffer, count);
    return true;
  }
  std::array<std::uint8_t, kMaxCodedBytes> out;
  std::size_t j = 0;
  std::uint32_t bits = 0;  // pending bits in the low `pending` places
  int pending = 0;
  for (std::uint8_t b : data) {
    int length = table.Length(b);
    // At most 7 bits are pending here, so a 16-bit code brings them to 23. Entries are
    // left-aligned: 0xA000 of length 3 shifts down to binary 101.
    bits = bits << length | table.Entry(b).code >> (kMaxCodeLength - length);
    pending += length;
    while (pending >= 8) {
      pending -= 8;
      out[j++] = static_cast<std::uint8_t>(bits >> pending);
    }
    bits &= (1u << pending) - 1;
  }
  if (pending > 0) out[j++] = static_cast<std::uint8_t>(bits << (8 - pending));

  std::size_t n = count;
  // Equal size stays coded, as both forms then take n + 1 bytes.
  if (j > n) {
    MakePlain(buffer, count);
    return true;
  }
  buffer[0] = static_cast<std::uint8_t>(n - 1);
  std::memcpy(buffer.data() + 1, out.data(), j);
  count = static_cast<std::uint16_t>(j + 1);
  return true;
}

}  // namespace qx::compress
