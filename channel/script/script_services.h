// What the scripts reach in the parts built beside them: external programs
// and file transfers. Until a part installs itself its entry answers as a
// program without output or a transfer that cannot start.
#pragma once

#include <string>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

class ScriptServices {
 public:
  virtual ~ScriptServices() = default;

  // &EXEC: runs a command line for the channel. True when the script is to
  // wait for the program (the channel's scriptWait is then 3).
  virtual bool Exec(ChannelRecord& channel, std::string_view commandLine);
  // &CMD R, W, r and w: a text send, text receive, binary send or binary
  // receive of `value` in the file area; the result for variable 0.
  virtual std::string Transfer(ChannelRecord& channel, char kind, std::string_view value);
  // A line the caller sent while the channel's script waits for a program:
  // true when it was kept for after the program (it is then no command).
  virtual bool HoldLine(ChannelRecord& /*channel*/, std::string_view /*line*/) { return false; }
};

ScriptServices& TheScriptServices();
void SetScriptServices(ScriptServices* services);  // not owned; null restores

}  // namespace qx::channel
