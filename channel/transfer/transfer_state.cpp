#include "channel/transfer/transfer_state.h"

#include <map>

namespace qx::channel {

TransferState& StateOf(const ChannelRecord& channel) {
  // Channels live from the start-up to the shutdown, so the table never
  // outgrows the channel count.
  static std::map<const ChannelRecord*, TransferState> states;
  return states[&channel];
}

}  // namespace qx::channel
