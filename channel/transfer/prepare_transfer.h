// The check before a transfer starts: the file of a receive is created (or,
// when the operator says so, overwritten or appended to), the file of a
// send must be there and readable. Interactive callers (the operator's
// dialogs) get the questions; scripts and automatic starts get the result.
#pragma once

#include <functional>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

enum PrepareResult : int {
  kPrepared = 0,
  kReceiveFileExists = 1,  // not overwritten
  kCannotCreate = 2,
  kSendFileMissing = 3,
  kCannotOpen = 4,
  kNotConnected = 5,  // nobody to transfer with: nothing is sent
};

// For the kind in the channel's filetype and the file in Filename. On every
// refusal fileactive := 0. A receive leaves filepos at 0 (a new or emptied
// file) or at the file's size (append); a send sets Filesize.
int PrepareTransfer(ChannelRecord& channel, bool interactive);

// How the questions are asked: question n with its arguments, the answer's
// exit code (9 for the first button). Empty restores the message boxes.
using TransferAsk = std::function<int(int question, std::string_view arguments)>;
void SetTransferAsk(TransferAsk ask);

}  // namespace qx::channel
