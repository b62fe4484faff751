// Numbers in texts as the station reads them everywhere: in conditions,
// loop ranges, bars, channel and port numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx::channel {

// Leading blanks, an optional sign and decimal digits, or "$" and
// hexadecimal digits, up to the end of the text; anything else reads as 0.
// Numbers beyond +-10^12 are held there.
std::int64_t NumberOf(std::string_view text);

}  // namespace qx::channel
