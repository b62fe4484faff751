// The capture of a 7plus part that arrives (or is sent) as text lines: from
// its " go_7+. " line to its " stop_7+. " line into a part file in the
// 7plus directory.
#pragma once

#include <string_view>

namespace qx::channel {

class ChannelRecord;

// Lines of a part beyond the count its start line gives before a capture
// without a stop line ends.
constexpr int kSevenPlusSpareLines = 10;

// A line of the channel ended by a carriage return (received or sent; the
// station's own status lines are not captured). Starts a capture when the
// setting Detect7p is on and no transfer runs; appends the line while one
// runs.
void Check7plus(ChannelRecord& channel, std::string_view line);

// For the received-line processor, first thing for every received line:
// true when the capture took the line, which then does nothing else (it
// is never a command). Lines come in the order the delivery held them.
bool SevenPlusLine(ChannelRecord& channel, std::string_view line);

}  // namespace qx::channel
