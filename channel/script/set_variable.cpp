// &SET: one row per name, each with its handler. The fields are those of
// the macro channel and its caller; the variables are the script's own.
#include <algorithm>
#include <array>
#include <climits>

#include "channel/channel_table.h"
#include "channel/script/script_paths.h"
#include "channel/script/script_run.h"
#include "channel/variables/number_value.h"
#include "channel/variables/station_facts.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

using Setter = void (*)(ScriptRun& run, std::string_view name, std::string_view value);

// Caps the expect field, the digit variables and the command arguments; fields of the caller and
// channel have their own widths.
constexpr std::size_t kValueWidth = 80;

// Needs run.macro to be set, as it is dereferenced unchecked. This is the channel the macro acts
// for, whereas run.own, used by Arguments, is reached separately.
ChannelRecord& Macro(ScriptRun& run) { return *run.macro; }

// The user file follows every change of a stored field (nothing happens
// for a caller without one).
void WriteUser(ChannelRecord& c) {
  if (!c.user.unregistered) SaveUser(c.remoteCall, c.user);
}

void Expect(ScriptRun& run, std::string_view, std::string_view value) { Macro(run).expect = cp437::Cut(value, kValueWidth); }

// The table sends only '0' to '9' here, so the subtraction gives an index from 0 to 9: "7" sets
// variable 7.
void Digit(ScriptRun& run, std::string_view name, std::string_view value) {
  run.Variable(name[0] - '0') = cp437::Cut(value, kValueWidth);
}

void Arguments(ScriptRun& run, std::string_view, std::string_view value) {
  run.own.commandArguments = cp437::Cut(value, kValueWidth);
}

void Direction(ScriptRun& run, std::string_view, std::string_view value) {
  static constexpr std::string_view kLetters = "OIN";
  if (value.empty()) return;
  const std::size_t d = kLetters.find(cp437::UpCase(value[0]));
  if (d != std::string_view::npos) Macro(run).direction = static_cast<std::uint8_t>(d);
}

// The digit after the first character picks one of eight flags: "F3" gives 1 << 2, the mask 4.
// Digits outside 1 to 8 are ignored, and a value other than "1" or "0" changes nothing.
void Flag(ScriptRun& run, std::string_view name, std::string_view value) {
  if (name.size() < 2 || name[1] < '1' || name[1] > '8') return;
  const auto bit = static_cast<std::uint8_t>(1u << (name[1] - '1'));
  if (value == "1") Macro(run).flags |= bit;
  // The complement is computed as an int, so the cast brings it back to eight bits: mask 4 becomes
  // 0xFB and clears just that flag.
  if (value == "0") Macro(run).flags &= static_cast<std::uint8_t>(~bit);
}

void ConnectText(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.ctext = cp437::Cut(value, UserRecord::kCtextWidth);
}

void Mode(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.mode = cp437::Cut(value, UserRecord::kModeWidth);
  WriteUser(Macro(run));
}

void Level(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.level = cp437::Cut(value, UserRecord::kLevelWidth);
  WriteUser(Macro(run));
}

// SetMyCall takes no argument, so the new call has to be in the field before it runs.
void MyCall(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).myCall = cp437::Cut(value, ChannelRecord::kCallWidth);
  Macro(run).SetMyCall();
}

void Name(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.name = cp437::Cut(value, UserRecord::kNameWidth);
  WriteUser(Macro(run));
}

void Compress(ScriptRun& run, std::string_view, std::string_view value) { Macro(run).compress = value == "1"; }

// The flag changes before WriteUser looks at it. With "0" the caller becomes unregistered and
// nothing is saved; any other value, even an empty one, registers the caller and saves the record
// at once.
void Registered(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.unregistered = value == "0";
  WriteUser(Macro(run));
}

void CommandLead(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).commandLead = cp437::Cut(value, ChannelRecord::kLeadWidth);
}

// Sets a value reached through ExecMode() and not through the run, so the first parameter stays
// unused. The name's second character must be 'E', and an empty value is ignored.
void ExecModeSetting(ScriptRun&, std::string_view name, std::string_view value) {
  if (name.size() < 2 || name[1] != 'E' || value.empty()) return;
  ExecMode() = cp437::UpCase(value[0]);
}

void Place(ScriptRun& run, std::string_view, std::string_view value) {
  Macro(run).user.place = cp437::Cut(value, UserRecord::kPlaceWidth);
  WriteUser(Macro(run));
}

void TextDir(ScriptRun& run, std::string_view, std::string_view value) {
  // Only a folder right inside the text directory: never a way out of it.
  const std::string dir = cp437::Cut(value, ChannelRecord::kDirWidth);
  // The name is checked after the cut, so what is tested is exactly what gets stored. An empty
  // value is accepted and clears the folder; a refused one keeps the old.
  if (dir.empty() || IsPlainName(dir)) Macro(run).textDir = dir;
}

// Accepts 0 up to and including the channel count. With 10 channels, 10 is stored, while 11 or -1
// removes the link and puts "0" into variable 0. A link that is accepted leaves variable 0 alone.
void Link(ScriptRun& run, std::string_view, std::string_view value) {
  const std::int32_t n = NumberValue(value);
  if (n > TheChannelTable().Count() || n < 0) {
    Macro(run).link = kNoLink;
    run.Variable(0) = "0";
  } else {
    Macro(run).link = static_cast<std::uint8_t>(n);
  }
}

// A refused change keeps the present folder. Variable 0 tells the script the outcome: "0" for
// changed, "1" for refused.
void FileDir(ScriptRun& run, std::string_view, std::string_view value) {
  const std::optional<std::string> dir = ChangeFileDir(Macro(run).fileDir, value);
  if (dir) Macro(run).fileDir = *dir;
  run.Variable(0) = dir ? "0" : "1";
}

struct SetterEntry {
  char name;
  Setter set;
};

// Matched on one character with case respected, so 'L' and 'l' or 'R' and 'r' are different
// settings. The array size must equal the number of rows: a spare entry would hold a null handler.
constexpr std::array<SetterEntry, 27> kSetters{{
    {'*', Expect},      {'0', Digit},       {'1', Digit},     {'2', Digit},      {'3', Digit},
    {'4', Digit},       {'5', Digit},       {'6', Digit},     {'7', Digit},      {'8', Digit},
    {'9', Digit},       {'B', Arguments},   {'D', Direction}, {'F', Flag},       {'G', ConnectText},
    {'K', Mode},        {'L', Level},       {'M', MyCall},    {'N', Name},       {'O', Compress},
    {'R', Registered},  {'U', CommandLead}, {'V', ExecModeSetting}, {'W', Place}, {'X', TextDir},
    {'l', Link},        {'r', FileDir},
}};

}  // namespace

// NumberOf yields a wider number; values beyond 32 bits stick at the limit instead of wrapping, so
// 3000000000 becomes 2147483647.
std::int32_t NumberValue(std::string_view text) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(NumberOf(text), INT32_MIN, INT32_MAX));
}

// The handler gets the whole name, since Flag and ExecModeSetting read its second character. The
// empty test must come before name[0] is read, and a name without a row is ignored.
void SetVariable(ScriptRun& run, std::string_view name, std::string_view value) {
  if (name.empty()) return;
  for (const SetterEntry& s : kSetters) {
    if (s.name == name[0]) {
      s.set(run, name, value);
      return;
    }
  }
}

}  // namespace qx::channel
