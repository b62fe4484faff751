// What a channel's transfer needs beyond the fields of its user record,
// which are all a restart keeps: which received lines of the present
// delivery a 7plus capture took (so the received-line processor leaves
// them alone) and what the header said about the file being received.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace qx::channel {

class ChannelRecord;

struct ReceiveHeader {
  std::string file;        // the Filename it belongs to
  std::int64_t start = 0;  // where the announced data begins in the file
  std::optional<platform::DosDateTime> time;
};

struct TransferState {
  // One entry per received line of the delivery, in order: whether the
  // capture took it. Receive ends all lines of a delivery before the
  // received-line processor sees the first, so the entries wait for it;
  // `asked` marks that it has begun, and the next delivery starts afresh.
  std::deque<bool> taken;
  bool asked = false;
  std::optional<ReceiveHeader> header;
  // Until when what still arrives of an aborted binary receive is taken
  // as the rest of that file, not as lines (monotonic ms; -1 none).
  std::int64_t strayUntilMs = -1;
};

TransferState& StateOf(const ChannelRecord& channel);

}  // namespace qx::channel
