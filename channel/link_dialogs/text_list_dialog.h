// The disconnect and message dialogs of a channel (Alt-D, Alt-M): a channel,
// or "*" for every connected one, and a text of disconn.lst or message.lst
// that runs there as an event.
#pragma once

#include <string>
#include <vector>

namespace qx::channel {

class ChannelRecord;

void DisconnectDialog(ChannelRecord& channel);
void MessageDialog(ChannelRecord& channel);

// The channel list of the dialogs: "*", then each channel offered as its
// number in two digits and its description (message 26). The disconnect
// dialog offers the connected channels only; the message dialog offers
// them too, or every channel when none is connected. `numbers` gets the
// channel of each line after "*".
std::vector<std::string> ChannelLines(bool connectedOnly, std::vector<int>* numbers);

}  // namespace qx::channel
