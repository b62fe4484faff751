// Running scripts on a channel: command files, event texts, the operator's
// edit buffer. One script runs at a time; a script that waits for the
// caller's next line (&INPUT) or the automatic login (&WAITPW) is suspended
// in its channel while the station goes on, and continues from there.
#pragma once

#include <string>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

// A script stops after this many lines run (or the cost of the files it
// loads), so that a script that loops for ever cannot hold the station.
constexpr int kScriptStepBudget = 50000;
// Nor does it send more than this many characters of text: minutes of air
// time at 1200 baud, and no TNC holds more.
constexpr std::size_t kScriptTextBudget = 32 * 1024;

// Runs the script file `path` on the channel; with an empty path the
// channel's suspended script continues after the line that suspended it.
// A script the channel was waiting in stays suspended while another runs.
// False when nothing ran (no such file, nothing suspended).
bool RunScript(ChannelRecord& channel, std::string_view path);

// Sends a carriage return, message n with the script's NAME.EXT and line
// number, and a carriage return on the channel.
void ScriptError(ChannelRecord& channel, int n, std::string_view scriptPath, int line);

}  // namespace qx::channel
