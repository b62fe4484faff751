/*
 * Reads and writes the text header of a binary transfer and prepares the target file from it.
 * ParseHeader only splits and interprets the line, keeping a bad size as a flag; ReceiveFromHeader
 * later turns that flag, a full disk or a file error into a refusal. On success it fills the
 * channel's transfer fields and the receive state. BinCrc stands apart and works on the data,
 * piece by piece.
 */
#include "channel/transfer/bin_header.h"

#include <array>
#include <cstdio>
#include <vector>

#include "channel/channel_record.h"
#include "channel/transfer/disk_space.h"
#include "channel/transfer/transfer_state.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

// Each entry is the index shifted through eight polynomial steps. Entry 1 reaches 0x8000 after
// seven shifts and ends as 0x1021; bits carried above 16 are dropped by the final cast.
constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i << 8;
    for (int b = 0; b < 8; ++b) c = (c & 0x8000u) != 0 ? (c << 1) ^ 0x1021u : c << 1;
    table[i] = static_cast<std::uint16_t>(c);
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kCrcTable = MakeTable();

constexpr std::string_view kLead = "#BIN#";
constexpr std::size_t kLongestTime = 8;  // hex digits of 32 bits

bool Digit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (Digit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Digits only, at most `max`; nothing for anything else.
std::optional<std::int64_t> Decimal(std::string_view s, std::int64_t max) {
  if (s.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (char c : s) {
    if (!Digit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
    // Checked after each digit, so a long row of digits stops early and cannot overflow n.
    if (n > max) return std::nullopt;
  }
  return n;
}

// "+2048" is read as 2048, while "-5" and "12x" set badSize. The item must not be empty. When
// several sizes appear, the last decides, and also clears or sets the flag.
void Size(HeaderItems& h, std::string_view item) {
  const bool sign = item[0] == '-' || item[0] == '+';
  const std::optional<std::int64_t> n = Decimal(sign ? item.substr(1) : item, kLargestTransfer);
  if (!n || item[0] == '-') {
    h.badSize = true;
    h.size = -1;
  } else {
    h.badSize = false;
    h.size = *n;
  }
}

void Checksum(HeaderItems& h, std::string_view item) {
  const std::optional<std::int64_t> n = Decimal(item.substr(1), 0xFFFF);
  // What cannot be read cannot be checked; 0 is how senders say "none".
  h.checksum = n && *n != 0 ? static_cast<std::int32_t>(*n) : -1;
}

// Stops at the first character that is no hex digit, such as the closing "?". More than eight
// digits, or none, leave the time as it was.
void Time(HeaderItems& h, std::string_view item) {
  std::uint32_t t = 0;
  std::size_t digits = 0;
  for (char c : item.substr(1)) {
    const int v = HexValue(c);
    if (v < 0) break;
    if (++digits > kLongestTime) return;
    t = (t << 4) | static_cast<std::uint32_t>(v);
  }
  if (digits > 0) h.time = t;
}

bool SizeItem(std::string_view item) {
  return Digit(item[0]) || ((item[0] == '-' || item[0] == '+') && item.size() > 1 && Digit(item[1]));
}

std::string Hex(std::uint32_t n) {
  char b[12];
  std::snprintf(b, sizeof b, "%X", static_cast<unsigned>(n));
  return b;
}

}  // namespace

std::uint16_t BinCrc(std::string_view data, std::uint16_t crc) {
  for (char ch : data) {
    const auto byte = static_cast<std::uint8_t>(ch);
    // The new byte enters at the low end and the old high byte selects the entry. From 0, "A"
    // gives 0x0041 and "B" then 0x4142, as entry 0 is 0; the table first matters at the third
    // byte. Pieces must be fed in order.
    crc = static_cast<std::uint16_t>(kCrcTable[crc >> 8] ^ (((crc << 8) | byte) & 0xFFFF));
  }
  return crc;
}

HeaderItems ParseHeader(std::string_view line) {
  HeaderItems h;
  const std::size_t at = line.find(kLead);
  if (at == std::string_view::npos) return h;
  h.header = true;
  std::string_view rest = line.substr(at + kLead.size());
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t hash = rest.find('#');
    items.push_back(rest.substr(0, hash));
    if (hash == std::string_view::npos) break;
    rest.remove_prefix(hash + 1);
  }
  // For "#BIN#2048" the same text becomes both name and size.
  h.name = std::string(items.back());
  // The name is no item, unless it is all there is ("#BIN#2048").
  if (items.size() > 1) items.pop_back();
  for (std::string_view item : items) {
    if (item.empty()) continue;
    if (SizeItem(item)) {
      Size(h, item);
    } else if (item[0] == '|') {
      Checksum(h, item);
    } else if (item[0] == '$') {
      Time(h, item);
    }
  }
  return h;
}

std::string MakeHeader(const std::string& path) {
  std::int64_t size = 0;
  platform::DosDateTime time = 0;
  dos::File file;
  if (file.Open(path) == dos::kOk) {
    size = file.Size();
    if (file.GetTime(&time) != dos::kOk) time = 0;
  }
  return std::string(kLead) + std::to_string(size) + "#$" + Hex(time) + "?#" + path;
}

HeaderRefusal ReceiveFromHeader(ChannelRecord& channel, const HeaderItems& items) {
  UserRecord& u = channel.user;
  if (items.badSize) return HeaderRefusal::kBadSize;
  const std::int64_t start = u.filepos > 0 ? u.filepos : 0;
  // Added in 64 bits and bounded here, so the cast of the sum to 32 bits below fits.
  if (items.size > 0 && start + items.size > kLargestTransfer) return HeaderRefusal::kBadSize;
  // Must precede Create, so that a lack of space does not cost an existing file its contents. Only
  // the new bytes are counted.
  if (items.size > 0 && !RoomFor(u.Filename, items.size)) return HeaderRefusal::kNoSpace;
  dos::File file;
  // The operator's "append" keeps what is there.
  const int rc = start > 0 ? file.Open(u.Filename, dos::OpenMode::kReadWrite) : file.Create(u.Filename);
  if (rc != dos::kOk) return HeaderRefusal::kCannotCreate;
  if (items.time) file.SetTime(*items.time);
  file.Close();
  // Appending 500 bytes at position 1000 gives 1500. Without a size in the header the end stays
  // unknown, as -1.
  u.Filesize = items.size >= 0 ? static_cast<std::int32_t>(start + items.size) : -1;
  u.expectedChecksum = items.checksum;
  StateOf(channel).header = ReceiveHeader{u.Filename, start, items.time};
  return HeaderRefusal::kNone;
}

}  // namespace qx::channel
