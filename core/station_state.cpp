#include "core/station_state.h"

#include <algorithm>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/external/external_programs.h"
#include "channel/input_line.h"
#include "core/station.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/safe_save.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/timed/timed_record.h"
#include "users/user_record.h"

namespace qx::core {
namespace {

using state::ChannelBlock;
using state::LineList;
using state::Position;

// A script that waits for a program run directly waits for nothing after a
// restart: the program ends with the station. Only the batch way's wait
// (no program of the station's own runs for it) goes into the file.
constexpr std::uint8_t kWaitsForProgram = 3;

std::string NameOf(const std::string& dosPath) { return dosPath.substr(dosPath.find_last_of("\\:") + 1); }

LineList LinesOf(const channel::DisplayBuffer& b) {
  LineList lines;
  lines.reserve(b.LineCount());
  for (std::size_t i = 0; i < b.LineCount(); ++i) lines.push_back(b.LineText(i));
  return lines;
}

// A stored list with lines replaces the buffer's; an empty one leaves what
// the settings gave it. The lines go in as appends do, so the buffer's
// limits keep its newest ones.
void RestoreLines(channel::DisplayBuffer& b, const LineList& lines) {
  if (lines.empty()) return;
  b.ClearLines();
  for (const std::string& line : lines) b.AddLine(line);
  b.MarkNewText(true);
}

ChannelBlock BlockOf(const channel::ChannelRecord& c) {
  ChannelBlock b;
  b.logOpen = c.logOpen;
  b.compress = c.compress;
  b.fileDir = c.fileDir;
  b.commandLead = c.commandLead;
  b.textDir = c.textDir;
  b.resumeScript = c.resumeScript;
  b.scriptWait = c.scriptWait == kWaitsForProgram && channel::ProgramRuns(c) ? 0 : c.scriptWait;
  b.scriptLine = c.scriptLine;
  b.link = c.link;
  b.remoteCall = c.remoteCall;
  b.receiveHold = c.receiveHold;
  b.direction = c.direction;
  const UserRecordBytes user = SerializeUserRecord(c.user);
  std::copy(user.begin(), user.end(), b.user.begin());
  if (c.levelCap != channel::kNoLevelCap) b.levelCap.assign(1, c.levelCap);
  b.loginState = c.loginState;
  b.lastCount = c.lastCount;
  return b;
}

void RestoreBlock(channel::ChannelRecord& c, const ChannelBlock& b, bool console) {
  if (!console) {
    c.logOpen = b.logOpen;
    c.lastCount = b.lastCount;
  }
  c.compress = b.compress;
  c.fileDir = b.fileDir;
  c.commandLead = b.commandLead;
  c.textDir = b.textDir;
  c.resumeScript = b.resumeScript;
  c.scriptWait = b.scriptWait;
  c.scriptLine = b.scriptLine;
  c.link = b.link;
  c.remoteCall = b.remoteCall;
  c.receiveHold = b.receiveHold;
  c.direction = b.direction;
  DeserializeUserRecord(b.user, &c.user);
  c.levelCap = b.levelCap.empty() ? channel::kNoLevelCap : b.levelCap[0];
  c.loginState = b.loginState;
}

// The current line is kept counted back from the last one, so that the
// same lines show the same line however many the buffer holds then.
Position PositionOf(const channel::InputLine* in) {
  Position p;
  if (in == nullptr) return p;
  const int count = static_cast<int>(in->LineCount());
  const int row = std::clamp(in->row, 1, std::max(count, 1));
  p.fromLast = static_cast<std::uint16_t>(count == 0 ? 0 : count - row);
  p.column = static_cast<std::uint16_t>(std::clamp(in->column, 1, 0xFFFF));
  return p;
}

void RestoreInput(channel::InputLine* in, const LineList& lines, const Position& p) {
  if (in == nullptr) return;
  RestoreLines(*in, lines);
  const int count = static_cast<int>(in->LineCount());
  if (count > 0) in->row = std::clamp(count - p.fromLast, 1, count);
  in->column = std::clamp<int>(p.column, 1, static_cast<int>(in->Current().size()) + 1);
}

channel::ChannelRecord* ChannelOf(int n) { return channel::TheChannelTable().Channel(n); }

}  // namespace

std::string StationState::StatusPath() const { return st_.settings.stationDirectory + "\\" + kStatusName; }
std::string StationState::ScriptPath() const { return st_.settings.stationDirectory + "\\" + kScriptName; }

state::StatusImage StationState::Capture() const {
  state::StatusImage image;
  const int channels = channel::TheChannelTable().Count();
  for (int n = 1; n <= channels; ++n) {
    const channel::ChannelRecord& c = *ChannelOf(n);
    state::ChannelState s;
    s.block = BlockOf(c);
    s.position = PositionOf(c.inputLine);
    s.lines = LinesOf(c);
    if (c.inputLine != nullptr) s.input = LinesOf(*c.inputLine);
    image.channels.push_back(std::move(s));
  }
  const tnc::Notepad& pad = st_.notepad;
  image.notepad.top = static_cast<std::uint32_t>(std::max(pad.top, 1));
  image.notepad.height = static_cast<std::uint32_t>(std::max(pad.height, 1));
  image.notepad.line = static_cast<std::uint16_t>(std::clamp(pad.line, 1, 0xFFFF));
  image.notepad.column = static_cast<std::uint16_t>(std::clamp(pad.column, 1, 0xFFFF));
  image.notepad.fileName = pad.fileName;
  image.notepad.modified = pad.modified;
  // The state file keeps 255 characters of a line: a longer one comes back
  // cut, so the text comes back marked and saving it asks first.
  image.notepad.incomplete = pad.incomplete || pad.HasLongLine();
  image.notepadLines = LinesOf(pad);
  for (int i = 0; i < state::kSpySlots; ++i) {
    const tnc::SpySlot& slot = st_.spy[static_cast<std::size_t>(i)];
    state::SpyState& s = image.spy[static_cast<std::size_t>(i)];
    s.block = {slot.active, slot.spyPort, slot.callA, slot.callB, slot.frameDirection, slot.sequence, slot.autoClose,
               slot.toFile};
    s.lines = LinesOf(slot);
  }
  image.trafficSource = static_cast<std::uint8_t>(st_.traffic.LastSource());
  for (const auto& p : st_.portBuffers) {
    state::PortState s;
    s.block = {p->logOnConnect, p->logOpen};
    s.lines = LinesOf(*p);
    if (p->inputLine != nullptr) s.input = LinesOf(*p->inputLine);
    s.position = PositionOf(p->inputLine);
    image.ports.push_back(std::move(s));
  }
  image.history = LinesOf(st_.historyLog);
  // The heard list keeps its records; its window shows them through the
  // language file's template.
  image.heard = st_.heard.Records();
  image.traffic = LinesOf(st_.trafficLog);
  image.consoleLines = LinesOf(st_.console);
  image.console = BlockOf(st_.console);
  image.console.logOpen = false;
  image.console.lastCount = 0;
  return image;
}

void StationState::Apply(const state::StatusImage& image) {
  // A file written with more channels or ports than there are now: what
  // has no channel or port of its number is read and dropped, never laid
  // onto another one.
  const std::size_t channels = std::min<std::size_t>(image.channels.size(), channel::TheChannelTable().Count());
  for (std::size_t i = 0; i < channels; ++i) {
    channel::ChannelRecord& c = *ChannelOf(static_cast<int>(i + 1));
    const state::ChannelState& s = image.channels[i];
    RestoreBlock(c, s.block, false);
    RestoreLines(c, s.lines);
    RestoreInput(c.inputLine, s.input, s.position);
  }
  tnc::Notepad& pad = st_.notepad;
  if (!image.notepadLines.empty()) {
    pad.ClearLines();
    bool whole = true;
    // The notepad keeps to its memory limit; what would pass it stays out
    // and the text is marked incomplete.
    for (const std::string& line : image.notepadLines) {
      if (!pad.AppendLine(line)) {
        whole = false;
        break;
      }
    }
    if (pad.LineCount() == 0) pad.Empty();
    pad.incomplete = image.notepad.incomplete || !whole;
    pad.modified = image.notepad.modified;
    pad.fileName = image.notepad.fileName;
    pad.MoveTo(image.notepad.line, image.notepad.column);
    pad.height = static_cast<int>(std::clamp<std::uint32_t>(image.notepad.height, 1, 200));
    pad.top = static_cast<int>(std::clamp<std::uint32_t>(image.notepad.top, 1, static_cast<std::uint32_t>(pad.line)));
  }
  const platform::DosDateTime now = platform::TheClock().Now();
  for (int i = 0; i < state::kSpySlots; ++i) {
    tnc::SpySlot& slot = st_.spy[static_cast<std::size_t>(i)];
    const state::SpyState& s = image.spy[static_cast<std::size_t>(i)];
    slot.active = s.block.active;
    slot.spyPort = s.block.spyPort;
    slot.callA = s.block.callA;
    slot.callB = s.block.callB;
    slot.frameDirection = s.block.frameDirection;
    slot.sequence = s.block.sequence;
    slot.autoClose = s.block.autoClose;
    slot.toFile = s.block.toFile;
    // The time-out counts from the restart, not from before it.
    slot.lastActivity = now;
    RestoreLines(slot, s.lines);
  }
  st_.traffic.SetLastSource(image.trafficSource);
  const std::size_t ports = std::min(image.ports.size(), st_.portBuffers.size());
  for (std::size_t i = 0; i < ports; ++i) {
    tnc::PortBuffer& p = *st_.portBuffers[i];
    const state::PortState& s = image.ports[i];
    p.logOnConnect = s.block.logOnConnect;
    p.logOpen = s.block.captureOpen;  // the start-up clears it: no capture file reopens
    RestoreLines(p, s.lines);
    RestoreInput(p.inputLine, s.input, s.position);
  }
  RestoreLines(st_.historyLog, image.history);
  st_.heard.Restore(image.heard);
  RestoreLines(st_.trafficLog, image.traffic);
  RestoreLines(st_.console, image.consoleLines);
  RestoreBlock(st_.console, image.console, true);
}

void StationState::Recover(const std::string& path, const std::function<bool(std::string_view)>& whole) {
  const std::string copy =
      platform::RecoverFile(path, {platform::TemporaryPath(path), platform::BackupPath(path)}, whole, whole);
  if (!copy.empty()) notices_.emplace_back(text::kMsgFileRecovered, NameOf(path) + "|" + NameOf(copy));
}

bool StationState::LoadStatus(const StateProgress& progress) {
  const auto say = [&progress](std::string_view word) {
    if (progress.write) progress.write(word);
  };
  const std::string path = StatusPath();
  Recover(path, [](std::string_view bytes) {
    state::StatusImage image;
    return state::DecodeStatus(bytes, &image) == state::StatusRead::kRead;
  });
  std::string bytes;
  if (!dos::FileExists(path)) {
    say("?");
    return true;
  }
  state::StatusImage image;
  if (!platform::ReadWholeFile(path, &bytes) || state::DecodeStatus(bytes, &image, say) != state::StatusRead::kRead) {
    // Nothing of it is used, and it is not lost either: the next save
    // keeps it as the backup, which held nothing usable either.
    notices_.emplace_back(text::kMsgStateRefused, kStatusName);
    return false;
  }
  Apply(image);
  return true;
}

bool StationState::LoadScript() {
  const auto whole = [](std::string_view bytes) {
    std::vector<tnc::TimedEntry> entries;
    std::size_t used = 0;
    return tnc::DeserialiseTimedTexts(bytes, &entries, &used) && used == bytes.size();
  };
  const std::string path = ScriptPath();
  Recover(path, whole);
  if (!dos::FileExists(path)) return true;
  std::string bytes;
  std::vector<tnc::TimedEntry> entries;
  std::size_t used = 0;
  if (!platform::ReadWholeFile(path, &bytes) || !tnc::DeserialiseTimedTexts(bytes, &entries, &used) ||
      used != bytes.size()) {
    notices_.emplace_back(text::kMsgStateRefused, kScriptName);
    return false;
  }
  st_.timed.SetEntries(std::move(entries));
  return true;
}

bool StationState::LoadState(const StateProgress& progress) {
  notices_.clear();
  const bool status = LoadStatus(progress);
  if (progress.write) progress.write(kStatusName);
  if (progress.step) progress.step(status);
  if (progress.write) progress.write(kScriptName);
  const bool script = LoadScript();
  loaded_ = true;
  return progress.step ? script : status && script;
}

bool StationState::SaveState(const StateProgress& progress) {
  if (!loaded_) return false;
  const std::string path = StatusPath();
  const std::string bytes = state::EncodeStatus(Capture(), progress.write);
  const bool status = platform::SafeSave(path, bytes, platform::BackupPath(path)) == dos::kOk;
  if (progress.write) progress.write(kStatusName);
  if (progress.step) progress.step(status);
  if (progress.write) progress.write(kScriptName);
  const std::string script = ScriptPath();
  const bool timed =
      platform::SafeSave(script, tnc::SerialiseTimedTexts(st_.timed.Entries()), platform::BackupPath(script)) ==
      dos::kOk;
  return progress.step ? timed : status && timed;
}

void StationState::ShowNotices() const {
  for (const auto& [number, argument] : notices_) ShowMessage(number, argument);
}

}  // namespace qx::core
