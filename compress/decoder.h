// Decompression of one host-mode data frame, coded or plain (see
// encoder.h). Both decoders give the same result for every frame; the
// linear one searches the table entry by entry, the fast one looks the
// next 16 bits up.
#pragma once

#include <cstdint>
#include <span>

#include "compress/code_table.h"

namespace qx::compress {

// Replaces the frame in bytes [0, count) of `buffer` by the uncoded bytes and
// sets count. A coded frame decodes when its bits give exactly the number of
// bytes its first byte announces (trailing bits that match no code are
// ignored, and so are the bits left in the last byte once all bytes are
// there). False, and the buffer unchanged, for any other frame, for a frame
// of fewer than two bytes, for a coded frame when the table is empty and
// when the buffer cannot hold the result. Only bytes [0, count) are read.
bool Decode(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count);
bool DecodeLinear(const CodeTable& table, std::span<std::uint8_t> buffer, std::uint16_t& count);

// What the monitor shows for a coded frame of `codedBytes` that decoded to
// `decodedBytes`: 100 minus the nearest whole number to 100 * coded / decoded.
int CompressionSaving(int codedBytes, int decodedBytes);

}  // namespace qx::compress
