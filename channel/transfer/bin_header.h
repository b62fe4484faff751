// The "#BIN#" header line that opens a binary transfer. The station sends
//
//   #BIN#2048#$5A2C6B20?#C:\QX\REM\REPORT.BIN
//
// and takes that as well as what other programs send:
//
//   #BIN#2048#|48879#$5A2C6B20#REPORT.BIN
//
// where "|" carries a CRC-16 of the whole file in decimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace qx::channel {

class ChannelRecord;

// Polynomial 0x1021 from 0 in the table form the other programs use
// ("123456789" gives 48879; not CRC-16/XMODEM). `crc` carries a running
// value across pieces.
std::uint16_t BinCrc(std::string_view data, std::uint16_t crc = 0);

// The largest size a header may announce: what the transfer fields hold.
constexpr std::int64_t kLargestTransfer = INT32_MAX;

struct HeaderItems {
  bool header = false;         // the line holds "#BIN#"
  std::int64_t size = -1;      // -1: not given
  bool badSize = false;        // a size item that is negative, too large or no number
  std::int32_t checksum = -1;  // -1: not given (an item of 0 says the same)
  std::optional<platform::DosDateTime> time;
  std::string name;  // the text after the last "#", as sent

  bool operator==(const HeaderItems&) const = default;
};

// Reads a header from the line's first "#BIN#" on. Items are separated by
// "#"; the last one is the name. Of the others, one that begins with a
// digit (or a sign) is the size, "|" the checksum, "$" the time (the hex
// digits after it, with or without the station's closing "?"); anything
// else is ignored.
HeaderItems ParseHeader(std::string_view line);

// The station's header for a file: "#BIN#", the size, "#$", the file time
// in upper-case hex, "?#" and the path; size and time 0 for a missing file.
std::string MakeHeader(const std::string& path);

// Why a header cannot start a receive.
enum class HeaderRefusal { kNone, kBadSize, kNoSpace, kCannotCreate };

// The file part of a header on a channel set up for a binary receive: the
// size, checksum and time go into the transfer fields and the file is made
// empty, unless the operator chose to append (filepos > 0), which keeps it
// and makes Filesize the end the data will reach. Nothing is changed on a
// refusal.
HeaderRefusal ReceiveFromHeader(ChannelRecord& channel, const HeaderItems& items);

}  // namespace qx::channel
