// The operator's (or a list's) connects and disconnects of a channel.
#pragma once

#include <string_view>

namespace qx::channel {

class ChannelRecord;

// Calls `target` (a call, with a path after it if wanted) on the channel.
// An own call without SSID gets the first SSID that no other channel of the
// port uses toward the same target.
void ConnectTo(ChannelRecord& channel, std::string_view target);

// Ends the channel's link (a held link is held no longer).
void DisconnectChannel(ChannelRecord& channel);

}  // namespace qx::channel
