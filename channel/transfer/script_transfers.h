// &CMD R, W, r and w: the transfers a script starts on its channel with a
// file of the caller's folder in the file area.
#pragma once

#include <string>
#include <string_view>

#include "channel/script/script_services.h"

namespace qx::channel {

class ChannelRecord;

// `kind` R (text send), W (text receive; "OFF" ends a running one), r
// (binary send: the header goes out and the channel awaits "#OK#") or w
// (binary receive awaiting a header). Returns what variable 0 becomes: the
// result of PrepareTransfer (3 for a send of a file that is not there, 2
// for a receive into a name the area refuses). A binary kind that fails
// sends "#ABORT#", unless there is nobody connected to send it to (5).
std::string ScriptTransfer(ChannelRecord& channel, char kind, std::string_view value);

// The scripts' services with the transfers above; Exec as the base has it
// until the external programs bring theirs.
class TransferScriptServices : public ScriptServices {
 public:
  std::string Transfer(ChannelRecord& channel, char kind, std::string_view value) override {
    return ScriptTransfer(channel, kind, value);
  }
};

}  // namespace qx::channel
