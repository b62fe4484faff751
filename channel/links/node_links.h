// The link relation between channels: a channel whose `link` names another
// gets what that one receives, and the events of its connection. A node is
// two channels that point at each other: the caller's and the one the
// station connected on the caller's behalf.
#pragma once

#include <string_view>

namespace qx::channel {

class ChannelRecord;

// The received bytes go on to every channel linked to this one.
void ForwardToLinked(ChannelRecord& channel, std::string_view data);

// The event text `name` runs on every channel linked to this one.
void SendEventToLinked(ChannelRecord& channel, std::string_view name);

}  // namespace qx::channel
