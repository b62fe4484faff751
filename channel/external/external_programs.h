// External programs for callers (&EXEC). The direct way starts the program
// and lets the station go on: other channels, the screen and the TNCs are
// served while it runs, and only the calling channel's script waits (its
// scriptWait is 3) until the program has ended; then its output goes on the
// air, variable 0 holds its exit code, variable 1 the start result, and the
// script continues. The batch way writes $QX_EXEC.BAT and ends the station
// with exit code 255 for the launcher to run it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channel/transfer/script_transfers.h"

namespace qx::channel {

class ChannelRecord;

// The watchdog: about 55 seconds (1000 ticks). A program that runs longer
// is stopped with its whole process group: SIGTERM, and SIGKILL when it is
// still there after the grace time.
inline constexpr std::int64_t kProgramTimeLimitMs = 55000;
inline constexpr std::int64_t kStopGraceMs = 2000;
// Tests shorten the limit; 0 restores it.
void SetProgramTimeLimitMs(std::int64_t ms);
std::int64_t ProgramTimeLimitMs();

// A program that writes more than this into its output file is stopped:
// no more of it would go on the air, and the disk is the station's.
inline constexpr long long kOutputFileLimit = 1024 * 1024;
// Lines a caller sends while its program runs are kept for after it, up to
// this many.
inline constexpr std::size_t kHeldLines = 64;

// The direct way's output file of a channel, in the station directory:
// OUTPUT.$01 for channel 1 (programs of several channels run at once, each
// writes its own).
std::string DirectOutputPath(const ChannelRecord& channel);

// &EXEC with the expanded command line: true when the script is to wait.
bool RunExternal(ChannelRecord& channel, std::string_view commandLine);
// Starts the program for the channel; the DOS error code (0 = started). A
// program word that names nothing in the program folder is refused with
// message 234 on the channel.
int RunDirect(std::string_view commandLine, ChannelRecord& channel);
// At the end of the channel's poll: a script waiting for the automatic
// login or for a program's output goes on once that has come. After the
// batch way that is the batch output file, sent and deleted.
void CollectOutput(ChannelRecord& channel);

// At every idle call: ended programs are reaped and their scripts go on,
// the watchdog stops those that run too long, and a program whose script no
// longer waits for it (the caller went) is stopped.
void ServicePrograms();
// Stops every program still running (the shutdown).
void StopPrograms();
bool ProgramRuns(const ChannelRecord& channel);
// A line the caller sent while its program runs: kept, and handed to the
// received-line processor once the script has gone on. False when no
// program runs for the channel.
bool HoldLine(ChannelRecord& channel, std::string_view line);

// The scripts' services with the transfers and the external programs.
class ExternalScriptServices : public TransferScriptServices {
 public:
  bool Exec(ChannelRecord& channel, std::string_view commandLine) override { return RunExternal(channel, commandLine); }
  bool HoldLine(ChannelRecord& channel, std::string_view line) override { return channel::HoldLine(channel, line); }
};

}  // namespace qx::channel
