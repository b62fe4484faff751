// &CMD: one row per name, each with its handler. The value has been
// expanded once by the interpreter and is expanded once more here.
#include <algorithm>
#include <array>
#include <set>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/script/key_challenge.h"
#include "channel/script/script_paths.h"
#include "channel/script/script_run.h"
#include "channel/script/script_services.h"
#include "picker/file_names.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

using Command = void (*)(ScriptRun& run, std::string_view value);

// Bounds the counter that AddToExpect keeps in the expect field, in both directions.
constexpr std::int32_t kExpectLimit = 100000;

ChannelRecord& Macro(ScriptRun& run) { return *run.macro; }

// Uses the expect field as a counter held as text. The sum is made in 64 bits, so two large
// operands cannot overflow before the clamp: "99990" plus "20" is stored as "100000".
void AddToExpect(ScriptRun& run, std::string_view value) {
  const std::int64_t sum = static_cast<std::int64_t>(NumberValue(Macro(run).expect)) + NumberValue(value);
  Macro(run).expect = std::to_string(std::clamp<std::int64_t>(sum, -kExpectLimit, kExpectLimit));
}

void Beep(ScriptRun&, std::string_view value) { TheChannelServices().SignalEvent(NumberValue(value)); }

// The result goes into variable 1, unlike the file commands below, which report in variable 0.
void Environment(ScriptRun& run, std::string_view value) { run.Variable(1) = dos::GetEnv(std::string(value)); }

// A file of the caller's area, or nothing when the name is refused.
std::optional<std::string> InArea(ScriptRun& run, std::string_view value) {
  return AreaPath(Macro(run).fileDir, value);
}

void TextExists(ScriptRun& run, std::string_view value) {
  run.Variable(0) = TextPath(value, Macro(run).textDir).empty() ? "0" : "1";
}

void AreaExists(ScriptRun& run, std::string_view value) {
  const std::optional<std::string> path = InArea(run, value);
  run.Variable(0) = path && dos::FileExists(*path) ? "1" : "0";
}

// An empty name stands for the area folder itself, so it is reported as not found and never
// reaches DeleteFile. Variable 0 receives the result code as a number.
void AreaDelete(ScriptRun& run, std::string_view value) {
  const std::optional<std::string> path = InArea(run, value);
  run.Variable(0) = std::to_string(path && !value.empty() ? DeleteFile(*path) : kDeleteNotFound);
}

// Shared body of the three directory commands: variable 0 gets the code returned by act, or the
// path-not-found code, without calling act, when the name is refused.
void AreaDirectory(ScriptRun& run, std::string_view value, int (*act)(const std::string&)) {
  const std::optional<std::string> path = InArea(run, value);
  run.Variable(0) = std::to_string(path ? act(*path) : static_cast<int>(dos::kPathNotFound));
}

void AreaChangeTo(ScriptRun& run, std::string_view value) { AreaDirectory(run, value, dos::ChangeDirectory); }
void AreaMake(ScriptRun& run, std::string_view value) { AreaDirectory(run, value, dos::MakeDirectory); }
void AreaRemove(ScriptRun& run, std::string_view value) { AreaDirectory(run, value, dos::RemoveDirectory); }

// Returns 0 for a call without a dash and -1 for a number outside 0 to 15.
int SsidOf(std::string_view call) {
  const std::size_t dash = call.find('-');
  if (dash == std::string_view::npos) return 0;
  // In "CALL-7 X" the dash is at 4 and the blank at 6, so one character is read. Without a blank,
  // npos makes the length huge and substr takes the rest.
  const std::int32_t n = NumberValue(call.substr(dash + 1, call.find(' ', dash) - dash - 1));
  return n >= 0 && n <= 15 ? n : -1;
}

// Collects the SSIDs in use on the macro channel's port, whichever call they belong to, and offers
// the highest free one. With 15 and 14 taken the result ends in "-13".
void FreeSsid(ScriptRun& run, std::string_view value) {
  const std::string call = cp437::UpCase(UserBaseCall(value));
  std::set<int> used;
  const ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    const ChannelRecord* c = table.Channel(n);
    if (c->port != Macro(run).port || !c->IsConnected()) continue;
    // Cut at the first blank, because a dash in a later part would otherwise be read: "CALL X-3"
    // must count as 0, not 3.
    used.insert(SsidOf(c->remoteCall.substr(0, c->remoteCall.find(' '))));
    used.insert(SsidOf(c->myCall));
  }
  // Counts down from 15 and ends at 0 when 15 to 1 are all taken. A -1 from SsidOf may be in the
  // set, but it is never looked up.
  int ssid = 15;
  while (ssid > 0 && used.count(ssid) != 0) --ssid;
  run.Variable(0) = call + "-" + std::to_string(ssid);
}

void Challenge(ScriptRun& run, std::string_view value) {
  // Both results are cleared first, so after a failure the script sees empty variables and not
  // those of an earlier call.
  run.Variable(1).clear();
  run.Variable(2).clear();
  const std::string path = TextPath(value, Macro(run).textDir);
  if (path.empty()) return;
  if (const std::optional<KeyChallenge> c = MakeChallenge(path)) {
    run.Variable(1) = c->positions;
    run.Variable(2) = c->digest;
  }
}

// The value is a file name, a blank and the positions; anything after a second blank is dropped.
// Only variable 2 is cleared and set, so variable 1 keeps what Challenge put there.
void Answer(ScriptRun& run, std::string_view value) {
  const std::size_t blank = value.find(' ');
  const std::string_view name = value.substr(0, blank);
  const std::string_view positions = blank == std::string_view::npos ? std::string_view() : value.substr(blank + 1);
  run.Variable(2).clear();
  const std::string path = TextPath(name, Macro(run).textDir);
  if (path.empty()) return;
  if (const std::optional<std::string> digest = AnswerChallenge(path, positions.substr(0, positions.find(' ')))) {
    run.Variable(2) = *digest;
  }
}

void Transfer(ScriptRun& run, std::string_view value, char kind) {
  // Output still waiting in the script's sender goes out before the transfer is started.
  run.send->Flush();
  run.Variable(0) = TheScriptServices().Transfer(Macro(run), kind, value);
}

// Binds the kind at compile time, so each instance fits the two-parameter Command pointer in the
// table.
template <char Kind>
void TransferOf(ScriptRun& run, std::string_view value) {
  Transfer(run, value, Kind);
}

struct CommandEntry {
  std::string_view name;  // what the operand's name begins with
  Command act;
};

// The first row whose name begins the operand wins. No row is now a prefix of another, so a future
// "F" would have to follow the "F" pairs. The size must match the rows: a spare entry has an empty
// name, which matches everything, and a null handler.
constexpr std::array<CommandEntry, 16> kCommands{{
    {"+", AddToExpect},
    {"B", Beep},
    {"E", Environment},
    {"FC", TextExists},
    {"FU", AreaExists},
    {"FD", AreaDelete},
    {"FH", AreaChangeTo},
    {"FM", AreaMake},
    {"FR", AreaRemove},
    {"I", FreeSsid},
    {"K", Challenge},
    {"k", Answer},
    {"R", TransferOf<'R'>},
    {"W", TransferOf<'W'>},
    {"r", TransferOf<'r'>},
    {"w", TransferOf<'w'>},
}};

}  // namespace

void StationCommand(ScriptRun& run, std::string_view name, std::string_view value) {
  for (const CommandEntry& c : kCommands) {
    if (name.substr(0, c.name.size()) == c.name) {
      // The value is expanded only once a row has matched, so an unknown command has no expansion
      // effects. Handlers should copy what they keep of the view.
      c.act(run, run.Expand(value));
      return;
    }
  }
}

}  // namespace qx::channel
