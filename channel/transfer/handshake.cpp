#include "channel/transfer/handshake.h"

#include <algorithm>
#include <optional>
#include <string>

#include "channel/channel_record.h"
#include "channel/script/script_paths.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/air_names.h"
#include "channel/transfer/bin_header.h"
#include "channel/transfer/prepare_transfer.h"
#include "channel/transfer/transfer_kinds.h"
#include "channel/transfer/write_received.h"
#include "channel/variables/station_facts.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

constexpr std::string_view kHeaderMark = "#BIN#";

bool Contains(std::string_view line, std::string_view token) { return line.find(token) != std::string_view::npos; }

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where an upload goes: the header's name in the caller's folder, or the
// caller's callsign and the next number when the header names nothing
// usable. Nothing when neither makes a path.
std::optional<std::string> UploadPath(const ChannelRecord& c, std::string_view line) {
  std::string name = PlainAirName(ParseHeader(line).name);
  if (AllDigits(name)) name.clear();
  if (name.empty()) {
    const std::optional<std::string> folder = AreaPath(c.fileDir, "");
    if (!folder) return std::nullopt;
    name = CallNumberName(*folder, c.remoteCall);
    if (name.empty()) return std::nullopt;
  }
  std::optional<std::string> path = AreaPath(c.fileDir, name);
  // A path the transfer fields cannot hold would name another file after a
  // restart.
  if (path && path->size() > UserRecord::kFilenameWidth) return std::nullopt;
  return path;
}

TransferFault FaultOf(HeaderRefusal refusal) {
  switch (refusal) {
    case HeaderRefusal::kNoSpace:
      return TransferFault::kNoSpace;
    case HeaderRefusal::kCannotCreate:
      return TransferFault::kWriteFailed;
    default:
      return TransferFault::kRefused;
  }
}

bool AnswerHeader(ChannelRecord& c, std::string_view line) {
  UserRecord& u = c.user;
  u.transferStart = platform::TheClock().Now();
  const HeaderRefusal refusal = ReceiveFromHeader(c, ParseHeader(line));
  if (refusal != HeaderRefusal::kNone) {
    // The file made ready for this header holds nothing worth keeping.
    if (u.filepos == 0) {
      dos::File made;
      if (made.Open(u.Filename) == dos::kOk && made.Size() == 0) {
        made.Close();
        dos::DeleteFile(u.Filename);
      }
    }
    AbortTransfer(c, FaultOf(refusal));
    return true;
  }
  c.Send(std::string(kOkLine) + "\r");
  c.Flush();
  u.fileactive = kRunning;
  // An empty file has no data to wait for.
  if (u.Filesize >= 0 && u.filepos >= u.Filesize) FinishReceive(c);
  return true;
}

}  // namespace

bool DetectBin(ChannelRecord& channel, std::string_view line) {
  UserRecord& u = channel.user;
  if (!TheStationFacts().Settings().DetectBin || u.fileactive != kNoTransfer || channel.direction == kNode ||
      line.substr(0, kHeaderMark.size()) != kHeaderMark) {
    return false;
  }
  // Without a path PrepareTransfer cannot make the file and refuses.
  u.Filename = UploadPath(channel, line).value_or(std::string());
  const int prepared = AwaitBinaryReceive(channel, false);
  if (prepared == kNotConnected) return true;
  if (prepared != kPrepared) {
    AbortTransfer(channel, TransferFault::kRefused);
    return true;
  }
  return AnswerHeader(channel, line);
}

bool CheckHandshake(ChannelRecord& channel, std::string_view line) {
  UserRecord& u = channel.user;
  if (u.fileactive == kNoTransfer || !BinaryKind(u.filetype)) return false;
  if (Contains(line, kAbortLine)) {
    AbortTransfer(channel, TransferFault::kRefused);
    return true;
  }
  // A refusal needs no answer.
  if (u.fileactive == kNegotiating && Contains(line, kRefusedLine)) {
    u.fileactive = kNoTransfer;
    return true;
  }
  if (Negotiating(u, kBinarySend)) {
    if (Contains(line, kOkLine)) {
      u.fileactive = kRunning;
      u.transferStart = platform::TheClock().Now();
      return true;
    }
    return false;
  }
  if (Negotiating(u, kBinaryReceive) && Contains(line, kHeaderMark)) return AnswerHeader(channel, line);
  return false;
}

int OfferBinarySend(ChannelRecord& channel, bool interactive) {
  UserRecord& u = channel.user;
  u.filetype = kBinarySend;
  u.filepos = 0;
  u.fileactive = kNegotiating;
  // The offer's time limit counts from here.
  u.transferStart = platform::TheClock().Now();
  const int result = PrepareTransfer(channel, interactive);
  if (result != kPrepared) return result;
  channel.Send(MakeHeader(u.Filename) + "\r");
  channel.Flush();
  return kPrepared;
}

int AwaitBinaryReceive(ChannelRecord& channel, bool interactive) {
  UserRecord& u = channel.user;
  u.filetype = kBinaryReceive;
  u.filepos = 0;
  u.Filesize = 0;
  u.fileactive = kNegotiating;
  return PrepareTransfer(channel, interactive);
}

}  // namespace qx::channel
