#include "channel/script/script_runner.h"

#include <array>
#include <optional>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/script/script_paths.h"
#include "channel/script/script_run.h"
#include "channel/script/script_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_names.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/text_file.h"

namespace qx::channel {
namespace {

constexpr std::size_t kScriptNameWidth = 80;
constexpr std::size_t kShowNameWidth = 8;
constexpr std::size_t kConditionWidth = 40;
constexpr std::size_t kTextWidth = 80;
// A file read costs its lines and this much besides, so that texts that
// show each other for ever use up the budget too.
constexpr int kLoadCost = 50;
// Scripts that start scripts (a text line that reaches another channel's
// received-line processor) stop here.
constexpr int kDeepestRun = 4;
// A script file without line ends is not read whole.
constexpr std::size_t kScanLimit = 4096;

// Why the interpreter returned.
enum class Stop {
  kEnd,        // past the last line
  kExit,       // &EXIT, or a script error that ends it
  kListStart,  // &LIST: the entries run next
  kListNext,   // &ENDLIST or &NEXTLIST: the next entry
  kSuspend,    // &INPUT, &WAITPW, &EXEC: the channel waits
  kSwitch,     // &SHOW or &LEVEL named the next file
  kBudget,     // too many steps
};

using Step = std::optional<Stop>;  // empty: on with the next line
using Handler = Step (*)(ScriptRun& run, const CompiledLine& line);

std::string LineText(std::string_view text) { return cp437::Cut(text, kTextWidth); }

// --- Handlers ---------------------------------------------------------------

Step Text(ScriptRun& run, const CompiledLine& line) {
  std::string text = LineText(run.Expand(line.first));
  // The last line of a script goes out without its carriage return, so a
  // prompt can end a text.
  if (run.autoret && run.line < run.script.LineCount()) text += '\r';
  run.textSent += text.size();
  if (run.textSent > kScriptTextBudget) return Stop::kBudget;
  run.send->Send(text);
  return std::nullopt;
}

// Skips forward from the line after `from` to the &ELSE of the same depth
// (when `toElse`) or the matching &ENDIF; false at the end of the script.
bool SkipBranch(ScriptRun& run, bool toElse) {
  int depth = 0;
  for (int n = run.line + 1; n <= run.script.LineCount(); ++n) {
    const Keyword k = run.script.Line(n).keyword;
    if (k == Keyword::kIf) {
      ++depth;
    } else if (k == Keyword::kEndIf) {
      if (depth == 0) {
        run.line = n;
        return true;
      }
      --depth;
    } else if (k == Keyword::kElse && toElse && depth == 0) {
      run.line = n;
      return true;
    }
  }
  return false;
}

Step If(ScriptRun& run, const CompiledLine& line) {
  const std::string left = cp437::UpCase(cp437::Cut(run.Expand(line.first), kConditionWidth));
  const std::string right = cp437::UpCase(cp437::Cut(run.Expand(line.second), kConditionWidth));
  bool holds = true;
  switch (line.condition) {
    case kEqual: holds = left == right; break;
    case kNotEqual: holds = left != right; break;
    case kLess: holds = NumberValue(left) < NumberValue(right); break;
    case kGreater: holds = NumberValue(left) > NumberValue(right); break;
    default: run.Error(text::kMsgScriptNoOperator); return std::nullopt;
  }
  if (holds || SkipBranch(run, true)) return std::nullopt;
  run.Error(text::kMsgScriptIfOpen);
  return Stop::kExit;
}

Step Else(ScriptRun& run, const CompiledLine&) {
  if (SkipBranch(run, false)) return std::nullopt;
  run.Error(text::kMsgScriptElseOpen);
  return Stop::kExit;
}

Step Nothing(ScriptRun&, const CompiledLine&) { return std::nullopt; }

Step Show(ScriptRun& run, const CompiledLine& line) {
  const std::string name = cp437::Cut(run.Expand(line.first), kShowNameWidth);
  run.own.resumeScript = run.name;
  run.own.scriptWait = 0;
  const std::string path = TextPath(name + ".txt", run.own.textDir);
  if (path.empty()) {
    run.Error(text::kMsgScriptNoText);
    run.own.resumeScript.clear();
    return std::nullopt;
  }
  run.name = path;
  run.switched = true;
  run.resumeLine = run.line;
  return Stop::kSwitch;
}

Step Tnc(ScriptRun& run, const CompiledLine& line) {
  const tnc::Answer answer = run.macro->OwnCommand(run.Expand(line.first));
  run.Variable(0) = answer.text;
  run.Variable(1) = std::to_string(answer.code);
  run.macro->QueryRemoteCall();
  run.tncUsed = true;
  return std::nullopt;
}

Step Set(ScriptRun& run, const CompiledLine& line) {
  SetVariable(run, line.first, run.Expand(line.second));
  return std::nullopt;
}

Step Cmd(ScriptRun& run, const CompiledLine& line) {
  // The command's own table expands the value once more; what the first
  // pass inserted stays as it was.
  StationCommand(run, line.first, run.Expand(line.second, ExpandFor::kAnotherPass));
  return std::nullopt;
}

Step List(ScriptRun& run, const CompiledLine&) {
  if (run.listStart != 0) return std::nullopt;  // lists do not nest
  run.listStart = run.line;
  run.line += 1;
  return Stop::kListStart;
}

Step EndList(ScriptRun& run, const CompiledLine&) {
  if (run.listStart == 0) return std::nullopt;
  run.line = run.listStart + 1;
  return Stop::kListNext;
}

Step NextList(ScriptRun& run, const CompiledLine&) {
  if (run.listStart == 0) return std::nullopt;
  run.line += 1;
  return Stop::kListNext;
}

Step Flush(ScriptRun& run, const CompiledLine&) {
  run.send->Flush();
  return std::nullopt;
}

Step Goto(ScriptRun& run, const CompiledLine& line) {
  if (line.target == 0) {
    run.Error(text::kMsgScriptNoLabel);
  } else {
    run.line = line.target;
  }
  return std::nullopt;
}

Step Suspend(ScriptRun& run, std::uint8_t wait) {
  run.own.scriptWait = wait;
  run.own.resumeScript = run.name;
  run.own.scriptLine = static_cast<std::uint8_t>(run.line);
  return Stop::kSuspend;
}

Step Input(ScriptRun& run, const CompiledLine&) {
  if (run.loopStart != 0) {
    run.Error(text::kMsgScriptWaitInLoop);
    return std::nullopt;
  }
  run.resumeLine = 0;
  return Suspend(run, 1);
}

Step Exec(ScriptRun& run, const CompiledLine& line) {
  run.send->Flush();
  if (TheScriptServices().Exec(run.own, run.Expand(line.first))) return Suspend(run, 3);
  return std::nullopt;
}

// The counter is the own channel's: a loop over other channels never
// writes into theirs.
Step Repeat(ScriptRun& run, const CompiledLine& line) {
  run.loopStart = run.line;
  run.loopFrom = NumberValue(run.Expand(line.first));
  run.loopTo = NumberValue(run.Expand(line.second));
  run.counter = run.loopFrom;
  run.own.expect = std::to_string(run.counter);
  return std::nullopt;
}

Step EndRep(ScriptRun& run, const CompiledLine&) {
  if (run.loopStart == 0) {
    run.Error(text::kMsgScriptNoRepeat);
    return std::nullopt;
  }
  const bool up = run.loopFrom < run.loopTo;
  run.counter += up ? 1 : -1;
  const bool again = up ? run.counter <= run.loopTo : run.counter >= run.loopTo;
  if (again) {
    run.own.expect = std::to_string(run.counter);
    run.line = run.loopStart;
  } else {
    run.loopStart = 0;
  }
  return std::nullopt;
}

Step Exit(ScriptRun&, const CompiledLine&) { return Stop::kExit; }

// "OFF" gives the script's own channel; else a channel or a port buffer.
ChannelRecord* ChosenChannel(ScriptRun& run, const std::string& operand) {
  if (cp437::UpCase(operand) == "OFF") return &run.own;
  const std::int32_t n = NumberValue(operand);
  return TheChannelTable().ChannelByNumber(n);
}

Step MacroCh(ScriptRun& run, const CompiledLine& line) {
  if (ChannelRecord* c = ChosenChannel(run, run.Expand(line.first))) {
    run.macro = c;
  } else {
    run.Error(text::kMsgScriptBadMacroChannel);
  }
  return std::nullopt;
}

Step SendCh(ScriptRun& run, const CompiledLine& line) {
  run.send->Flush();
  if (ChannelRecord* c = ChosenChannel(run, run.Expand(line.first))) {
    run.send = c;
  } else {
    run.Error(text::kMsgScriptBadSendChannel);
  }
  return std::nullopt;
}

Step AutoRet(ScriptRun& run, const CompiledLine& line) {
  run.autoret = line.flag;
  return std::nullopt;
}

Step Level(ScriptRun& run, const CompiledLine& line) {
  if (line.first.empty()) return std::nullopt;
  if (static_cast<std::uint8_t>(run.own.EffectiveLevel()) >= static_cast<std::uint8_t>(line.first[0])) {
    return std::nullopt;
  }
  run.own.resumeScript.clear();
  run.resumeLine = 0;
  const std::string path = TextPath("LEVEL.txt", run.own.textDir);
  if (path.empty()) {
    // Without its refusal text the guarded part must still not run.
    run.Error(text::kMsgScriptNoText);
    return Stop::kExit;
  }
  run.name = path;
  run.switched = true;
  return Stop::kSwitch;
}

Step WaitPw(ScriptRun& run, const CompiledLine&) {
  if (run.loopStart != 0) {
    run.Error(text::kMsgScriptWaitInLoop);
    return std::nullopt;
  }
  if (run.own.loginState == 0 && !run.own.IsConnected()) return std::nullopt;
  return Suspend(run, 2);
}

// Indexed by Keyword.
constexpr std::array<Handler, 24> kHandlers{{
    Text,     // text
    If,       // &IF
    Else,     // &ELSE
    Nothing,  // &ENDIF
    Show,     // &SHOW
    Tnc,      // &TNC
    Set,      // &SET
    Cmd,      // &CMD
    List,     // &LIST
    EndList,  // &ENDLIST
    NextList, // &NEXTLIST
    Flush,    // &FLUSH
    Goto,     // &GOTO
    Nothing,  // label
    Input,    // &INPUT
    Exec,     // &EXEC
    Repeat,   // &REPEAT
    EndRep,   // &ENDREP
    Exit,     // &EXIT
    MacroCh,  // &MACROCH
    SendCh,   // &SENDCH
    AutoRet,  // &AUTORET
    Level,    // &LEVEL
    WaitPw,   // &WAITPW
}};

// --- The run ----------------------------------------------------------------

Stop Interpret(ScriptRun& run) {
  for (;;) {
    if (run.line < 1 || run.line > run.script.LineCount()) return Stop::kEnd;
    if (++run.steps > kScriptStepBudget) return Stop::kBudget;
    const CompiledLine& line = run.script.Line(run.line);
    if (const Step stop = kHandlers[static_cast<std::size_t>(line.keyword)](run, line)) return *stop;
    run.line += 1;
  }
}

// The line after the &ENDLIST that closes the list, or past the end.
int AfterList(const ScriptRun& run) {
  for (int n = run.listStart + 1; n <= run.script.LineCount(); ++n) {
    if (run.script.Line(n).keyword == Keyword::kEndList) return n + 1;
  }
  return run.script.LineCount() + 1;
}

// Runs the body of the list that just started once per entry (or once per
// pass, when &NEXTLIST takes several entries), then goes on after it.
Stop RunList(ScriptRun& run) {
  const std::string_view kind = run.script.Line(run.listStart).first;
  const ListEntries list = ListProducer(run, kind.empty() ? ' ' : kind[0],
                                        run.Expand(run.script.Line(run.listStart).second));
  for (const ScriptVariables& entry : list.entries) {
    run.own.scriptVariables = entry;
    const Stop stop = Interpret(run);
    // The body may end, stop or wait; the list ends with it.
    if (stop != Stop::kListNext) return stop;
  }
  run.own.scriptVariables = list.after;
  if (run.line != run.listStart + 1) {
    // A pass cut short by &NEXTLIST has the rest of its row to finish.
    const Stop stop = Interpret(run);
    if (stop != Stop::kListNext) return stop;
  }
  run.line = AfterList(run);
  run.listStart = 0;
  return Interpret(run);
}

Stop InterpretWithLists(ScriptRun& run) {
  Stop stop = Interpret(run);
  while (stop == Stop::kListStart) stop = RunList(run);
  // A stray &ENDLIST or &NEXTLIST outside a list did nothing.
  return stop;
}

// Reads and compiles the script; messages 227 and 228 when it cannot.
bool Load(ScriptRun& run) {
  auto refuse = [&](int n) {
    run.own.Send(Fill(MessageText(n), run.name) + "\r");
    run.own.Flush();
    return false;
  };
  if (!dos::FileExists(run.name)) return refuse(text::kMsgScriptMissing);
  platform::TextReader reader;
  if (reader.Open(run.name) != 0) return refuse(text::kMsgScriptUnreadable);
  std::vector<std::string> lines;
  std::string text;
  while (lines.size() < kMaxScriptLines && reader.ReadLine(&text, kMaxScriptLineLength, kScanLimit)) lines.push_back(text);
  reader.Close();
  run.script = CompileScript(lines);
  run.steps += run.script.LineCount() + kLoadCost;
  return true;
}

// The start of each file's run: the channels and switches as a new script
// has them.
void Restart(ScriptRun& run, int line) {
  run.macro = &run.own;
  run.send = &run.own;
  run.listStart = 0;
  run.loopStart = 0;
  run.autoret = true;
  run.switched = false;
  run.line = line;
}

// Every own call goes to its TNC again after a script spoke to the TNC.
void RestoreOwnCalls() {
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) table.Channel(n)->SetMyCall();
  TheChannelServices().PortIdentities();
}

void Run(ScriptRun& run, int firstLine) {
  for (;;) {
    Restart(run, firstLine);
    if (!Load(run)) break;
    const Stop stop = InterpretWithLists(run);
    if (stop == Stop::kBudget) {
      const std::string notice = Fill(MessageText(text::kMsgScriptTooLong),
                                      NameOf(run.name) + "." + ExtOf(run.name) + "|" + std::to_string(run.line));
      run.own.Send("\r" + notice + "\r");
      TheChannelServices().ShowNotice(notice);
      run.own.resumeScript.clear();
      break;
    }
    if (stop == Stop::kSuspend) break;
    if (stop == Stop::kSwitch) {
      firstLine = 1;
      continue;
    }
    if (run.resumeLine != 0 && !run.own.resumeScript.empty()) {
      // The text an &SHOW named is done: its script goes on after it.
      run.name = run.own.resumeScript;
      run.own.resumeScript.clear();
      firstLine = run.resumeLine + 1;
      run.resumeLine = 0;
      continue;
    }
    break;
  }
  run.send->Flush();
  if (run.tncUsed) RestoreOwnCalls();
}

int& Depth() {
  static int depth = 0;
  return depth;
}

}  // namespace

void ScriptRun::Error(int n) const { ScriptError(own, n, name, line); }

void ScriptError(ChannelRecord& channel, int n, std::string_view scriptPath, int line) {
  const std::string path(scriptPath);
  channel.Send("\r" + Fill(MessageText(n), NameOf(path) + "." + ExtOf(path) + "|" + std::to_string(line)) + "\r");
}

bool RunScript(ChannelRecord& channel, std::string_view path) {
  if (Depth() >= kDeepestRun) return false;
  ++Depth();
  ScriptRun run(channel);
  int firstLine = 1;
  // A channel that waits keeps its wait while another script runs on it.
  const bool resume = path.empty();
  const std::uint8_t waited = channel.scriptWait;
  const std::string waitingIn = channel.resumeScript;
  const std::uint8_t waitedAt = channel.scriptLine;
  channel.scriptWait = 0;
  if (resume) {
    if (channel.resumeScript.empty()) {
      --Depth();
      return false;
    }
    run.name = channel.resumeScript;
    channel.resumeScript.clear();
    firstLine = channel.scriptLine + 1;
  } else {
    run.name = cp437::Cut(path, kScriptNameWidth);
    channel.resumeScript.clear();
  }
  Run(run, firstLine);
  if (!resume && waited != 0 && channel.scriptWait == 0) {
    channel.scriptWait = waited;
    channel.resumeScript = waitingIn;
    channel.scriptLine = waitedAt;
  }
  --Depth();
  return true;
}

}  // namespace qx::channel
