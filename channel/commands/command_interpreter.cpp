#include "channel/commands/command_interpreter.h"

#include <set>

#include "channel/channel_table.h"
#include "channel/links/login.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/handshake.h"
#include "channel/transfer/seven_plus.h"
#include "channel/script/script_paths.h"
#include "channel/script/script_runner.h"
#include "channel/script/script_services.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

bool Binary(const ChannelRecord& c) { return c.user.filetype == 2 || c.user.filetype == 3; }

bool HandshakeLine(std::string_view line) {
  for (std::string_view mark : {"#OK#", "#NO#", "#ABORT#", "#BIN#"}) {
    if (line.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

// While a binary file runs no line is a command. While one is offered the
// other station's answer is none either, but its other lines are: a caller
// whose program knows nothing of #BIN# is not left without commands.
bool BinaryBlocks(const ChannelRecord& c, std::string_view line) {
  if (!Binary(c) || c.user.fileactive == 0) return false;
  return c.user.fileactive == 2 || HandshakeLine(line);
}

// The names of the command files in a directory, in capitals.
std::set<std::string> CommandFiles(const std::string& directory) {
  std::set<std::string> names;
  dos::SearchRec rec;
  for (int r = dos::FindFirst(directory + "\\*.CMD", 0, &rec); r == dos::kOk; r = dos::FindNext(&rec)) {
    names.insert(cp437::UpCase(rec.name));
  }
  dos::FindClose(&rec);
  return names;
}

}  // namespace

void ProcessLine(ChannelRecord& channel, std::string_view line, std::uint8_t kind) {
  if (kind != kReceived) return;
  // A line of a 7plus part being captured is data, never a command.
  if (SevenPlusLine(channel, line)) return;
  // Nor is what a sender still sends of a file the station refused.
  if (StrayAfterAbort(channel)) return;
  // While the caller's program runs its lines wait for the script.
  if (TheScriptServices().HoldLine(channel, line)) return;
  if (channel.scriptWait == 1) {
    // The answer is a value, never a command.
    channel.scriptVariables[0] = cp437::Cut(line, 80);
    RunScript(channel, "");
    return;
  }
  // On a link the station made, the other station's lines are its text (a
  // mailbox's prompts, a node's menus). The operator's own link takes
  // commands only with a lead set on purpose, or two mailboxes would answer
  // each other for ever; the far end of a node never commands the station.
  const bool offered = DetectBin(channel, line);
  const bool ownLink = channel.direction == kOutgoing && channel.commandLead.empty();
  // A header the station answered by itself is no command either, even
  // when its answer was #ABORT#.
  if (!offered && !ownLink && channel.direction != kNode && !BinaryBlocks(channel, line) &&
      cp437::StartsWithNoCase(line, channel.commandLead)) {
    RunCommand(channel, line.substr(channel.commandLead.size()));
  }
  // An upload the station took up by itself is answered already.
  if (!offered) CheckHandshake(channel, line);
  LoginReply(channel, line);
}

std::string FindCommandFile(std::string_view word, std::string_view textDir) {
  const std::string directory = TextDirectory(textDir);
  std::string name = cp437::UpCase(word);
  if (directory.empty() || !IsPlainName(name)) return {};
  const std::set<std::string> files = CommandFiles(directory);
  for (; !name.empty(); name.pop_back()) {
    if (files.count(name + ".CMD") != 0) return directory + "\\" + name + ".CMD";
  }
  return {};
}

void RunCommand(ChannelRecord& channel, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kCommandLineWidth));
  const std::size_t blank = text.find(' ');
  const std::string_view word = text.substr(0, blank);
  channel.commandArguments = blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
  const std::string path = FindCommandFile(word, channel.textDir);
  if (path.empty()) {
    channel.commandName = cp437::Cut(cp437::UpCase(word), kCommandNameWidth);
    RunEvent(channel, "ERROR");
    return;
  }
  const std::string file = path.substr(path.rfind('\\') + 1);
  channel.commandName = cp437::Cut(file.substr(0, file.find('.')), kCommandNameWidth);
  RunScript(channel, path);
}

void RunEvent(ChannelRecord& channel, std::string_view name) {
  const std::string event = cp437::Cut(name, kEventNameWidth);
  const std::string path = TextPath(event + ".txt", channel.textDir);
  if (!path.empty()) {
    RunScript(channel, path);
    return;
  }
  channel.Send("<QX>: \"" + event + "\"\r");
  channel.Flush();
}

void GreetCaller(ChannelRecord& channel) { RunEvent(channel, channel.user.ctext); }

}  // namespace qx::channel
