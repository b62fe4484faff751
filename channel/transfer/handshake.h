// The lines that set up and end a binary transfer: a station that starts
// an upload with "#BIN#" on its own, and the answers "#OK#", "#NO#" and
// "#ABORT#". Each function is a step of the received-line processor and
// says whether it used the line; a line it did not use is processed as
// any other.
#pragma once

#include <string_view>

namespace qx::channel {

class ChannelRecord;

// The automatic receive: with the setting DetectBin on, no transfer
// running and no node connection, a line that begins with "#BIN#" starts a
// binary receive into the caller's folder of the file area (the header's
// plain name, or the caller's callsign with the next free number) and is
// answered at once: "#OK#", or "#ABORT#" when the file exists, cannot be
// made or does not fit. True for every line it answered.
bool DetectBin(ChannelRecord& channel, std::string_view line);

// "#ABORT#" ends a binary transfer being set up or running and is answered
// with "#ABORT#"; "#NO#" refuses one being set up, without an answer;
// "#OK#" starts the data of a send offer; "#BIN#" answers a receive that
// awaits its header (with "#OK#", or "#ABORT#" for a header the station
// does not take).
bool CheckHandshake(ChannelRecord& channel, std::string_view line);

// A binary send of the file in Filename, offered with its header; the offer
// waits for "#OK#" (and TransferTimers ends it when none comes). Returns
// the result of PrepareTransfer: only on 0 does the header go out.
int OfferBinarySend(ChannelRecord& channel, bool interactive);

// A binary receive into the file in Filename that awaits the sender's
// header. Returns the result of PrepareTransfer.
int AwaitBinaryReceive(ChannelRecord& channel, bool interactive);

}  // namespace qx::channel
