// The "#BIN#" header line that opens a binary transfer, in the station's
// own form and in the form other programs send, and the CRC-16 the latter
// carry:
//
//   #BIN#2048#$5A2C6B20?#REPORT.BIN          the station's form
//   #BIN#2048#|48879#$5A2C6B20#REPORT.BIN    with the CRC, in decimal
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx::emulator {

// Polynomial 0x1021 from 0, in the table form the senders use ("123456789"
// gives 48879; it is not CRC-16/XMODEM). `crc` carries a running value.
std::uint16_t BinCrc(std::string_view data, std::uint16_t crc = 0);

// A fixed file time keeps simulated runs repeatable.
inline constexpr char kBinTime[] = "5A2C6B20";

// The header line without its CR; with a CRC in the other programs' form.
std::string BinHeader(std::size_t size, const std::string& name, std::optional<std::uint16_t> crc);

struct BinHeaderFields {
  std::optional<std::uint64_t> size;  // none: a stream that ends with "***END"
  std::uint16_t crc = 0;              // 0: not given
  std::string name;                   // as sent, not a checked file name
};

// One header line without its CR, in either form. False for a line that is
// not one or whose size or CRC is no number.
bool ParseBinHeader(std::string_view line, BinHeaderFields* out);

}  // namespace qx::emulator
