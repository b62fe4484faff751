/*
 * Writes and parses the text line that announces a binary transfer, and computes the checksum it
 * may carry. The parser reads the size, then walks the items between '#' signs until it meets the
 * name. The checksum table is built at compile time, and the running value is passed in by the
 * caller, so data can be summed in pieces.
 */
#include "emulator/autobin.h"

#include <array>
#include <charconv>

namespace qx::emulator {

namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    // Entry 1 shifts up to 0x8000, then once more with the polynomial mixed in, giving 0x1021; the
    // cast drops what lies above 16 bits.
    unsigned c = i << 8;
    for (int b = 0; b < 8; ++b) c = (c & 0x8000u) != 0 ? (c << 1) ^ 0x1021u : c << 1;
    table[i] = static_cast<std::uint16_t>(c);
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

constexpr std::string_view kLead = "#BIN#";

bool Decimal(std::string_view s, std::uint64_t max, std::uint64_t* out) {
  // Nineteen digits cannot overflow 64 bits.
  if (s.empty() || s.size() > 19) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // The end check refuses trailing characters, as in "12x".
  return ec == std::errc() && p == s.data() + s.size() && *out <= max;
}

}  // namespace

std::uint16_t BinCrc(std::string_view data, std::uint16_t crc) {
  for (char ch : data) {
    const auto byte = static_cast<std::uint8_t>(ch);
    // The byte enters at the low end and is not mixed into the table index, so 'A' alone, from 0,
    // gives 65.
    crc = static_cast<std::uint16_t>(kTable[crc >> 8] ^ (((crc << 8) | byte) & 0xFFFF));
  }
  return crc;
}

std::string BinHeader(std::size_t size, const std::string& name, std::optional<std::uint16_t> crc) {
  std::string head = std::string(kLead) + std::to_string(size) + "#";
  if (crc) return head + "|" + std::to_string(*crc) + "#$" + kBinTime + "#" + name;
  return head + "$" + kBinTime + "?#" + name;
}

bool ParseBinHeader(std::string_view line, BinHeaderFields* out) {
  *out = BinHeaderFields{};
  if (line.substr(0, kLead.size()) != kLead) return false;
  std::string_view rest = line.substr(kLead.size());
  std::size_t hash = rest.find('#');
  const std::string_view size = rest.substr(0, hash);
  std::uint64_t v = 0;
  // An empty size is valid and stays unset.
  if (!size.empty()) {
    if (!Decimal(size, UINT64_MAX, &v)) return false;
    out->size = v;
  }
  // Items closed by '#' ("|crc", "$time", or empty where one is left out),
  // then the name: the rest of the line, '#' included.
  while (hash != std::string_view::npos) {
    rest.remove_prefix(hash + 1);
    hash = rest.find('#');
    const std::string_view item = rest.substr(0, hash);
    // The part after the last '#' is the name, even if it starts with '$' or '|'.
    if (hash == std::string_view::npos) {
      out->name = std::string(rest);
    } else if (!item.empty() && item[0] == '|') {
      if (!Decimal(item.substr(1), 0xFFFF, &v)) return false;
      out->crc = static_cast<std::uint16_t>(v);
    } else if (!item.empty() && item[0] != '$') {
      // An item of neither kind already belongs to the name: "#BIN#5#a#b" gives "a#b".
      out->name = std::string(rest);
      break;
    }
  }
  return true;
}

}  // namespace qx::emulator
