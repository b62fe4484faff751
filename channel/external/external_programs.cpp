#include "channel/external/external_programs.h"

#include <signal.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/external/batch_file.h"
#include "channel/external/program_output.h"
#include "channel/external/program_start.h"
#include "channel/script/script_runner.h"
#include "channel/variables/station_facts.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "tnc/link_hooks.h"
#include "tnc/port_record.h"

namespace qx::channel {
namespace {

constexpr std::uint8_t kWaitsForProgram = 3;
constexpr std::size_t kShownWordWidth = 12;

// One program that runs for a channel.
struct Program {
  ChannelRecord* channel = nullptr;
  std::unique_ptr<platform::ChildProcess> child;
  std::string output;  // DOS path
  std::int64_t startedMs = 0;
  std::int64_t stopSentMs = -1;  // when SIGTERM went, -1 not yet
  bool timedOut = false;
  std::vector<std::string> held;
};

std::vector<Program>& Programs() {
  static std::vector<Program> programs;
  return programs;
}

std::int64_t& Limit() {
  static std::int64_t ms = kProgramTimeLimitMs;
  return ms;
}

std::int64_t NowMs() { return platform::TheClock().MonotonicMs(); }

std::vector<Program>::iterator Find(const ChannelRecord& c) {
  return std::find_if(Programs().begin(), Programs().end(), [&](const Program& p) { return p.channel == &c; });
}

std::string StationPath(const std::string& name) {
  return TheStationFacts().Settings().stationDirectory + "\\" + name;
}

// The batch way needs the channel's link to outlive the station: a TNC on
// a serial line holds it, the built-in emulator ends with the process.
bool LinkOutlivesStation(const ChannelRecord& c) {
  const tnc::PortRecord* p = c.Port();
  return p != nullptr && p->kind == tnc::kKindCom;
}

// Set once the batch way has asked the station to end: until it has, the
// channel's wait is for the program the launcher runs after the end, and
// no output of it can be there yet.
bool& BatchPending() {
  static bool pending = false;
  return pending;
}

bool RunBatch(ChannelRecord& c, std::string_view line) {
  if (const int e = WriteBatchFile(StationPath(kBatchFileName), dos::CurrentDirectory(), line); e != 0) {
    c.scriptVariables[1] = std::to_string(e);
    c.Send(MessageText(text::kMsgNoProgramOutput) + "\r");
    c.Flush();
    return false;
  }
  // An output file left from an earlier run is never taken for this one's.
  dos::DeleteFile(kBatchOutput);
  BatchPending() = true;
  tnc::RequestShutdown(kExitExternal);
  return true;
}

// The program has ended: its output goes on the air, the script continues
// and what the caller sent meanwhile is taken in order.
void Finish(std::vector<Program>::iterator it) {
  Program program = std::move(*it);
  Programs().erase(it);
  ChannelRecord& c = *program.channel;
  SendOutput(c, program.output);
  if (program.timedOut) {
    c.Send(Fill(MessageText(text::kMsgProgramStopped), std::to_string(Limit() / 1000)) + "\r");
    c.Flush();
  }
  c.scriptVariables[0] = std::to_string(program.child->ExitCode());
  c.scriptVariables[1] = "0";
  program.child.reset();
  if (c.scriptWait == kWaitsForProgram) RunScript(c, "");
  for (const std::string& line : program.held) TheChannelServices().ProcessLine(c, line, kReceived);
}

void Watchdog(Program& p, std::int64_t now) {
  const bool tooLong = now - p.startedMs >= Limit();
  const bool tooMuch = p.child->OutputSize() > kOutputFileLimit;
  if (p.stopSentMs < 0 && (tooLong || tooMuch)) {
    p.timedOut = tooLong;
    p.stopSentMs = now;
    p.child->SignalGroup(SIGTERM);
  } else if (p.stopSentMs >= 0 && now - p.stopSentMs >= kStopGraceMs) {
    p.child->SignalGroup(SIGKILL);
  }
}

bool& Servicing() {
  static bool busy = false;
  return busy;
}

}  // namespace

void SetProgramTimeLimitMs(std::int64_t ms) { Limit() = ms > 0 ? ms : kProgramTimeLimitMs; }
std::int64_t ProgramTimeLimitMs() { return Limit(); }

std::string DirectOutputPath(const ChannelRecord& channel) {
  const int code = channel.ContentCode;
  return StationPath(std::string("OUTPUT.$") + (code < 10 ? "0" : "") + std::to_string(code));
}

bool RunExternal(ChannelRecord& channel, std::string_view commandLine) {
  if (ExecMode() != 'Q' && LinkOutlivesStation(channel)) return RunBatch(channel, commandLine);
  const int result = RunDirect(commandLine, channel);
  channel.scriptVariables[1] = std::to_string(result);
  if (result == 0) return true;
  channel.scriptVariables[0] = "0";
  return false;
}

int RunDirect(std::string_view commandLine, ChannelRecord& channel) {
  if (ProgramRuns(channel)) {
    // One program at a time for a channel: its script waits for it.
    channel.Send(MessageText(text::kMsgNoProgramOutput) + "\r");
    channel.Flush();
    return dos::kAccessDenied;
  }
  Program program;
  program.channel = &channel;
  program.child = std::make_unique<platform::ChildProcess>();
  program.output = DirectOutputPath(channel);
  const ProgramStart start = StartProgram(commandLine, dos::CurrentDirectory(), program.output, *program.child);
  if (start.dosError != 0) {
    if (start.lookup != Lookup::kFound) {
      channel.Send(Fill(MessageText(text::kMsgNoSuchProgram), cp437::Cut(start.word, kShownWordWidth)) + "\r");
    } else {
      channel.Send(MessageText(text::kMsgNoProgramOutput) + "\r");
    }
    channel.Flush();
    return start.dosError;
  }
  program.startedMs = NowMs();
  Programs().push_back(std::move(program));
  return 0;
}

void CollectOutput(ChannelRecord& channel) {
  if (!channel.IsConnected()) return;
  if (channel.scriptWait == 2 && channel.loginState == 0) {
    RunScript(channel, "");
    return;
  }
  if (channel.scriptWait != kWaitsForProgram) return;
  if (auto it = Find(channel); it != Programs().end()) {
    if (it->child->Ended()) Finish(it);
    return;
  }
  // After the batch way and the restart.
  if (BatchPending()) return;
  channel.scriptVariables[0] = "0";
  channel.scriptVariables[1] = "0";
  if (SendOutput(channel, kBatchOutput)) dos::DeleteFile(kBatchOutput);
  RunScript(channel, "");
}

void ServicePrograms() {
  if (Servicing() || Programs().empty()) return;
  Servicing() = true;
  const std::int64_t now = NowMs();
  std::vector<ChannelRecord*> ended;
  for (std::size_t i = 0; i < Programs().size();) {
    Program& p = Programs()[i];
    if (p.channel->scriptWait != kWaitsForProgram) {
      // Nobody waits for it any more: the program and all it started go.
      Programs().erase(Programs().begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (p.child->Ended()) {
      ended.push_back(p.channel);
    } else {
      Watchdog(p, now);
    }
    ++i;
  }
  // The scripts go on only now: a program one of them starts is looked at
  // at the next call, so a script that runs programs in a loop cannot hold
  // the station here.
  for (ChannelRecord* c : ended) {
    if (auto it = Find(*c); it != Programs().end() && it->child->Ended()) Finish(it);
  }
  Servicing() = false;
}

void StopPrograms() {
  // The scripts that waited for them wait for nothing now: a restart must
  // not take such a wait for the batch way's.
  for (Program& p : Programs())
    if (p.channel->scriptWait == kWaitsForProgram) p.channel->scriptWait = 0;
  Programs().clear();
}

bool ProgramRuns(const ChannelRecord& channel) { return Find(channel) != Programs().end(); }

bool HoldLine(ChannelRecord& channel, std::string_view line) {
  auto it = Find(channel);
  if (it == Programs().end() || channel.scriptWait != kWaitsForProgram) return false;
  if (it->held.size() < kHeldLines) it->held.emplace_back(line);
  return true;
}

}  // namespace qx::channel
