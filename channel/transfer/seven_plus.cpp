#include "channel/transfer/seven_plus.h"

#include <cstdio>
#include <optional>
#include <string>

#include "channel/channel_record.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/air_names.h"
#include "channel/transfer/disk_space.h"
#include "channel/transfer/prepare_transfer.h"
#include "channel/transfer/transfer_kinds.h"
#include "channel/transfer/transfer_state.h"
#include "channel/variables/station_facts.h"
#include "platform/dos.h"
#include "platform/text_file.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

constexpr std::string_view kStartMark = " go_7+. ";
constexpr std::string_view kStopMark = " stop_7+. ";
// Columns of the start line, from 0.
constexpr std::size_t kPartColumn = 8, kPartWidth = 3;
constexpr std::size_t kNameColumn = 19, kNameWidth = 12;
constexpr std::size_t kCountColumn = 45, kCountWidth = 3;
constexpr int kHighestPart = 0xFF;  // two hex digits in the file name
// What a delivery can end at most (every byte a line end), with room.
constexpr std::size_t kMostLines = 1024;

struct PartStart {
  int part = 0;
  std::string name;  // as the line gives it, not yet checked
  int lines = 0;
};

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A number in `base` (10 or 16) made of its digits only; -1 otherwise.
int Number(std::string_view s, int base) {
  s = Trimmed(s);
  if (s.empty()) return -1;
  int n = 0;
  for (char c : s) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) return -1;
    n = n * base + v;
  }
  return n;
}

std::optional<PartStart> ReadStart(std::string_view line) {
  if (line.size() < kCountColumn + kCountWidth || line.substr(0, kStartMark.size()) != kStartMark) return std::nullopt;
  PartStart s;
  s.part = Number(line.substr(kPartColumn, kPartWidth), 10);
  s.lines = Number(line.substr(kCountColumn, kCountWidth), 16);
  if (s.part < 1 || s.part > kHighestPart || s.lines < 1) return std::nullopt;
  std::string_view name = line.substr(kNameColumn, kNameWidth);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  name = name.substr(0, name.find(' '));
  s.name = std::string(name.substr(0, name.find('.')));
  return s;
}

// The part file: "C:\QX\SAVE\NAME.p0a"; empty when no name can be made.
std::string PartFile(const ChannelRecord& c, const PartStart& s) {
  std::string name = PlainAirName(s.name);
  if (name.empty()) name = PlainAirName(UserBaseCall(c.remoteCall));
  if (name.empty()) return {};
  const StationSettings& settings = TheStationFacts().Settings();
  char extension[16];
  std::snprintf(extension, sizeof extension, ".p%02x", s.part);
  return settings.Subdirectory(settings.sevenPlusDirectory) + "\\" + name + extension;
}

void Start(ChannelRecord& c, std::string_view line) {
  if (c.user.fileactive != kNoTransfer || !TheStationFacts().Settings().Detect7p) return;
  const std::optional<PartStart> start = ReadStart(line);
  if (!start) return;
  const std::string file = PartFile(c, *start);
  if (file.empty() || file.size() > UserRecord::kFilenameWidth) return;
  UserRecord& u = c.user;
  u.Filename = file;
  u.transferStart = platform::TheClock().Now();
  u.filepos = 0;
  u.filetype = kSevenPlusCapture;
  u.fileactive = kRunning;
  u.Filesize = start->lines;
  // A part already there is kept, and this one is not taken.
  if (PrepareTransfer(c, false) != kPrepared) u.fileactive = kNoTransfer;
}

void Append(ChannelRecord& c, std::string_view line) {
  UserRecord& u = c.user;
  if (!dos::FileExists(u.Filename)) return AbortTransfer(c, TransferFault::kFileGone);
  const std::int64_t bytes = static_cast<std::int64_t>(line.size()) + 2;  // with CR LF
  if (!RoomFor(u.Filename, bytes)) return AbortTransfer(c, TransferFault::kNoSpace);
  platform::TextWriter out;
  int rc = out.Append(u.Filename);
  if (rc == 0) rc = out.WriteOneLine(line);
  const int closed = out.Close();
  if (rc != 0 || closed != 0) return AbortTransfer(c, TransferFault::kWriteFailed);
  ++u.filepos;
  // Without its stop line a part still ends: a little after its count.
  if (line.substr(0, kStopMark.size()) == kStopMark || u.filepos >= u.Filesize + kSevenPlusSpareLines) {
    u.fileactive = kNoTransfer;
  }
}

// The kind of the line Receive has just ended: it is the last line of the
// scrollback then. 0 when it is not.
std::uint8_t KindOf(const ChannelRecord& c, std::string_view line) {
  const std::string* last = c.LastLine();
  if (last == nullptr || last->size() != line.size() + 1 || std::string_view(*last).substr(1) != line) return 0;
  return static_cast<std::uint8_t>((*last)[0]);
}

}  // namespace

void Check7plus(ChannelRecord& channel, std::string_view line) {
  // A binary transfer's data are no lines, and no capture starts meanwhile.
  if (channel.user.fileactive == kRunning && BinaryKind(channel.user.filetype)) return;
  const std::uint8_t kind = KindOf(channel, line);
  if (kind != kReceived && kind != kSent) return;
  TransferState& state = StateOf(channel);
  if (kind == kReceived && state.asked) {
    state.taken.clear();
    state.asked = false;
  }
  Start(channel, line);
  const bool capturing = Running(channel.user, kSevenPlusCapture);
  if (capturing) Append(channel, line);
  if (kind == kReceived && state.taken.size() < kMostLines) state.taken.push_back(capturing);
}

bool SevenPlusLine(ChannelRecord& channel, std::string_view) {
  TransferState& state = StateOf(channel);
  state.asked = true;
  if (state.taken.empty()) return false;
  const bool taken = state.taken.front();
  state.taken.pop_front();
  return taken;
}

}  // namespace qx::channel
