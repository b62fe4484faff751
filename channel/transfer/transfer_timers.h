// The time limit of a send offer: a "#BIN#" header that nobody answers
// must not hold the channel (no line is a command while a binary transfer
// is set up).
#pragma once

#include "platform/clock.h"

namespace qx::channel {

class ChannelRecord;

constexpr int kOfferSeconds = 120;

// For every channel now and then (the poll cycle's after-channel hook): a
// binary send still negotiating kOfferSeconds after its offer ends with
// "#ABORT#" and a notice. The offer counts from the transfer start; one
// without (carried over from a program that kept none) counts from now.
void TransferTimers(ChannelRecord& channel, platform::DosDateTime now);

}  // namespace qx::channel
