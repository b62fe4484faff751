#include "channel/transfer/transfer_timers.h"

#include "channel/channel_record.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/transfer_kinds.h"

namespace qx::channel {

void TransferTimers(ChannelRecord& channel, platform::DosDateTime now) {
  UserRecord& u = channel.user;
  if (!Negotiating(u, kBinarySend)) return;
  const std::int32_t waited = platform::DurationSeconds(u.transferStart, now);
  // A clock set back starts the wait again rather than never ending it.
  if (u.transferStart == 0 || waited < 0) {
    u.transferStart = now;
    return;
  }
  if (waited >= kOfferSeconds) AbortTransfer(channel, TransferFault::kTimedOut);
}

}  // namespace qx::channel
