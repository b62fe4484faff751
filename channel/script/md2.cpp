/*
 * Computes the digest in two passes over the padded message. The first builds a 16-byte checksum,
 * which is appended as one more block; the second mixes the blocks into a 48-byte state whose
 * first 16 bytes are the result. Md2Hex only spells that result out. Nothing is kept between
 * calls.
 */
#include "channel/script/md2.h"

#include <cstdio>

namespace qx::channel {
namespace {

// The permutation of 0..255 built from the digits of pi.
constexpr std::uint8_t kPi[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20,
};

}  // namespace

Md2Digest Md2(std::string_view data) {
  // Padding of i bytes of value i brings the message to a multiple of 16.
  std::string message(data);
  // At least one byte is added: 13 bytes get three of value 3, 16 bytes get a whole block of value
  // 16.
  const std::size_t pad = 16 - message.size() % 16;
  message.append(pad, static_cast<char>(pad));

  std::uint8_t checksum[16] = {};
  // Carried over from block to block, so a checksum byte depends on the ones before it.
  std::uint8_t last = 0;
  for (std::size_t block = 0; block < message.size(); block += 16) {
    for (int j = 0; j < 16; ++j) {
      const auto c = static_cast<std::uint8_t>(message[block + static_cast<std::size_t>(j)]);
      checksum[j] ^= kPi[c ^ last];
      last = checksum[j];
    }
  }
  message.append(reinterpret_cast<const char*>(checksum), 16);

  std::uint8_t x[48] = {};
  for (std::size_t block = 0; block < message.size(); block += 16) {
    for (int j = 0; j < 16; ++j) {
      x[16 + j] = static_cast<std::uint8_t>(message[block + static_cast<std::size_t>(j)]);
      // x[j] still holds the state left by the previous block, zeros for the first.
      x[32 + j] = static_cast<std::uint8_t>(x[16 + j] ^ x[j]);
    }
    std::uint8_t t = 0;
    for (int round = 0; round < 18; ++round) {
      // Each changed byte picks the table entry for the next, so the 48 steps must run in order; t
      // goes on into the next round and is reset only per block.
      for (std::uint8_t& b : x) t = b ^= kPi[t];
      t = static_cast<std::uint8_t>(t + round);
    }
  }
  Md2Digest digest{};
  for (int i = 0; i < 16; ++i) digest[static_cast<std::size_t>(i)] = x[i];
  return digest;
}

std::string Md2Hex(std::string_view data) {
  std::string out;
  // Two digits and the terminator fill it exactly.
  char b[3];
  for (std::uint8_t byte : Md2(data)) {
    std::snprintf(b, sizeof b, "%02X", byte);
    out += b;
  }
  return out;
}

}  // namespace qx::channel
