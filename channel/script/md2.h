// The MD2 message digest (RFC 1319): the key-file challenge's answer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::channel {

using Md2Digest = std::array<std::uint8_t, 16>;

Md2Digest Md2(std::string_view data);
// The digest as 32 upper-case hexadecimal digits.
std::string Md2Hex(std::string_view data);

}  // namespace qx::channel
