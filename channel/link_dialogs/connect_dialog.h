// The operator's connect dialog of a channel (Alt-C, a double click on its
// window): the heard stations and the paths of the port's monitor, the
// entries of connect.lst, or a typed target; the one chosen is called.
#pragma once

#include <vector>

#include "channel/variables/station_facts.h"

namespace qx::channel {

class ChannelRecord;
class DisplayBuffer;

// `monitor` is the port buffer of the channel's port (null when it has none).
void ConnectDialog(ChannelRecord& channel, const std::vector<HeardStation>& heard, const DisplayBuffer* monitor);

}  // namespace qx::channel
