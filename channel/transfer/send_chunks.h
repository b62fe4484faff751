// The data of a running text or binary send, a few frames at a time.
#pragma once

namespace qx::channel {

class ChannelRecord;

// The most frames the station keeps queued at the TNC for a send.
constexpr int kMostQueuedFrames = 14;

// For a channel whose send runs (fileactive 2, filetype 1 or 3); nothing
// otherwise. Asks the TNC channel for its maximum frame count ("O") and
// its queue ("L") and sends as many records of packetLength bytes as keep
// at most twice the maximum (never above 14) frames waiting, each record
// its own frame; a text send leaves out every line feed. It goes on from
// filepos, so a send carried over a restart continues where it was. At the
// end of the file: fileactive := 0, Filename := "", then "BINTX_OK" or
// "TXTTX_OK". A file that is gone or unreadable ends the send with
// "#ABORT#" and a notice.
void SendChunks(ChannelRecord& channel);

}  // namespace qx::channel
