// The data of a running text or binary receive, appended to its file.
#pragma once

#include <string_view>

namespace qx::channel {

class ChannelRecord;

// Connected data while a text or binary receive runs (fileactive 2,
// filetype 0 or 2). Data that begins with "SP\-" is the sender's chat and
// is not written. A text receive gets a line feed after every carriage
// return; a binary receive takes no byte past its announced size and ends
// when it has them all (or with the first data when no size was given).
// True when this data ended a binary receive: it is then not shown.
// A file that cannot be written, does not fit on the disk or is gone
// while the receive runs ends it with "#ABORT#" and a notice.
bool WriteReceived(ChannelRecord& channel, std::string_view data);

// The end of a binary receive: fileactive := 0, the header's file time,
// the script variables 0 (the file's name), 1 (its size) and 2 ("OK", "CRC
// ERROR", or "" without a checksum in the header), then "BINRX_OK".
void FinishReceive(ChannelRecord& channel);

// What variable 2 says of a received file.
inline constexpr char kCrcMatched[] = "OK";
inline constexpr char kCrcFailed[] = "CRC ERROR";

}  // namespace qx::channel
