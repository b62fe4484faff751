// A connected station's user data, as the channel holds it and as the state
// file stores it: a fixed record of 183 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/clock.h"

namespace qx {

struct UserRecord {
  // Widths of the length-prefixed strings.
  static constexpr std::size_t kNameWidth = 15;
  static constexpr std::size_t kLevelWidth = 1;
  static constexpr std::size_t kModeWidth = 1;
  static constexpr std::size_t kPlaceWidth = 25;
  static constexpr std::size_t kFilenameWidth = 80;
  static constexpr std::size_t kCtextWidth = 8;

  bool unregistered = false;  // loaded from the template: never written back
  std::string name;
  std::string level;  // one character, compared as a character
  std::string mode;   // "P": automatic login on outgoing connects
  std::string place;
  bool comp = false;  // switch compression on at connect
  platform::DosDateTime connectTime = 0;
  platform::DosDateTime activityTime = 0;
  std::uint16_t holdtime = 0;  // minutes
  std::uint8_t Holdmode = 0;   // 0, 1 normal; 2 held; 3 held and called again
  std::uint16_t OUTtimeout = 0;  // minutes, 0 = none
  std::uint16_t INtimeout = 0;   // minutes, 0 = none
  std::int32_t totalconn = 0;
  std::int32_t totaltime = 0;  // seconds
  platform::DosDateTime lasttime = 0;
  platform::DosDateTime transferStart = 0;
  std::string Filename;
  std::int32_t expectedChecksum = 0;
  std::int32_t filepos = 0;
  std::int32_t Filesize = 0;
  std::uint8_t filetype = 0;
  std::uint8_t fileactive = 0;
  std::string ctext;

  bool operator==(const UserRecord&) const = default;
};

constexpr std::size_t kUserRecordSize = 183;
using UserRecordBytes = std::array<std::uint8_t, kUserRecordSize>;

// Byte offsets of the stored fields.
namespace user_record_offset {
constexpr std::size_t kUnregistered = 0;
constexpr std::size_t kName = 1;
constexpr std::size_t kLevel = 17;
constexpr std::size_t kMode = 19;
constexpr std::size_t kPlace = 21;
constexpr std::size_t kComp = 47;
constexpr std::size_t kConnectTime = 48;
constexpr std::size_t kActivityTime = 52;
constexpr std::size_t kHoldtime = 56;
constexpr std::size_t kHoldmode = 58;
constexpr std::size_t kOUTtimeout = 59;
constexpr std::size_t kINtimeout = 61;
constexpr std::size_t kTotalconn = 63;
constexpr std::size_t kTotaltime = 67;
constexpr std::size_t kLasttime = 71;
constexpr std::size_t kTransferStart = 75;
constexpr std::size_t kFilename = 79;
constexpr std::size_t kExpectedChecksum = 160;
constexpr std::size_t kFilepos = 164;
constexpr std::size_t kFilesize = 168;
constexpr std::size_t kFiletype = 172;
constexpr std::size_t kFileactive = 173;
constexpr std::size_t kCtext = 174;
}  // namespace user_record_offset

// The stored form. Strings longer than their width are cut; the bytes after
// a string's characters are written as 0. Flags are written as 0 or 1.
UserRecordBytes SerializeUserRecord(const UserRecord& record);
void SerializeUserRecord(const UserRecord& record, std::span<std::uint8_t, kUserRecordSize> out);

// Reads a stored record. False (and `record` untouched) when fewer than 183
// bytes are given. A length byte above its field's width is taken as the
// width; any non-zero flag byte is a set flag.
bool DeserializeUserRecord(std::span<const std::uint8_t> bytes, UserRecord* record);

}  // namespace qx
