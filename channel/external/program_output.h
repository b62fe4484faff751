// A program's output on the air: the output file line by line, each line
// with a carriage return, tabs expanded. What goes past the cap is not sent;
// the caller hears that it was cut.
#pragma once

#include <cstddef>
#include <string>

namespace qx::channel {

class ChannelRecord;

// 32 kB: minutes of air time at 1200 baud, as much as a script may send.
inline constexpr std::size_t kOutputCap = 32 * 1024;

// Sends the DOS file `path` on the channel and flushes it: message 231 when
// the file cannot be opened, message 235 after the last line that fits
// into `cap` bytes. False when the file could not be opened.
bool SendOutput(ChannelRecord& channel, const std::string& path, std::size_t cap = kOutputCap);

}  // namespace qx::channel
