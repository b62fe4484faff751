// Compression of one host-mode data frame. A coded frame is the count byte
// n - 1 and the code bits of the n bytes, most significant bit first, the
// last byte filled up with zero bits; a plain frame is 255 and the n bytes.
#pragma once

#include <cstdint>
#include <span>

#include "compress/code_table.h"

namespace qx::compress {

constexpr std::uint8_t kPlainMarker = 255;
constexpr std::size_t kMaxFrameData = 255;

// Replaces bytes [0, count) of `buffer` by their coded or plain form and sets
// count. Frames the code would make longer, frames holding byte value 255
// (which has no code) and any frame when the table is empty go plain.
// False, and the buffer unchanged, when count is not 1..255 or the buffer
// has no room for one more byte.
bool Encode(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count);

}  // namespace qx::compress
