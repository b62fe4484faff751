// A transfer that ends because something went wrong: the peer hears
// "#ABORT#" and the operator gets a notice, so no transfer ever just stops.
#pragma once

#include <string>

namespace qx::channel {

class ChannelRecord;

enum class TransferFault {
  kRefused,  // a header or request the station does not take: no notice
  kNoSpace,  // the data would not fit on the disk
  kWriteFailed,
  kReadFailed,
  kFileGone,  // the file of a running transfer is no longer there
  kTimedOut,  // a send offer nobody answered
};

// fileactive := 0; "#ABORT#" goes out for every kind but the 7plus capture,
// which has no peer to tell; every fault but kRefused is shown as a notice
// with the file's name.
void AbortTransfer(ChannelRecord& channel, TransferFault fault);

// How long after an aborted binary receive what still comes is taken for
// the rest of the file: a sender's frames already on their way would
// otherwise be lines, and each a command.
constexpr int kStraySeconds = 10;
bool StrayAfterAbort(const ChannelRecord& channel);

// The notice AbortTransfer shows for a fault (empty for kRefused).
std::string FaultNotice(TransferFault fault, const std::string& file);

}  // namespace qx::channel
