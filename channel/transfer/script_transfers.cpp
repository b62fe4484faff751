/*
 * Starts the transfers a script asks for, passing false for interactive throughout. ScriptTransfer
 * picks the start function by its letter; a start resolves the name with AreaFile, fills in the
 * user record and lets PrepareTransfer or the handshake functions judge it. The fields must be
 * filled first, because PrepareTransfer reads Filename and filetype from the record. The result
 * number goes back as text for script variable 0.
 */
#include "channel/transfer/script_transfers.h"

#include <array>
#include <optional>

#include "channel/channel_record.h"
#include "channel/script/script_paths.h"
#include "channel/transfer/handshake.h"
#include "channel/transfer/prepare_transfer.h"
#include "channel/transfer/transfer_kinds.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

using Start = std::string (*)(ChannelRecord& c, std::string_view value);

platform::DosDateTime Now() { return platform::TheClock().Now(); }

// A file of the caller's folder that the transfer fields can hold.
std::optional<std::string> AreaFile(const ChannelRecord& c, std::string_view value) {
  std::optional<std::string> path = AreaPath(c.fileDir, value);
  if (value.empty() || (path && path->size() > UserRecord::kFilenameWidth)) return std::nullopt;
  return path;
}

std::string Result(int result) { return std::to_string(result); }

// A binary transfer the peer may be waiting for hears of the refusal.
std::string Refused(ChannelRecord& c, int result) {
  if (c.IsConnected()) {
    c.Send(std::string(kAbortLine) + "\r");
    c.Flush();
  }
  return Result(result);
}

std::string TextSend(ChannelRecord& c, std::string_view value) {
  const std::optional<std::string> path = AreaFile(c, value);
  // The record is still untouched here, so a missing file leaves the fields of an earlier transfer
  // as they were.
  if (!path || !dos::FileExists(*path)) return Result(kSendFileMissing);
  UserRecord& u = c.user;
  u.transferStart = Now();
  u.Filename = *path;
  u.filepos = 0;
  u.filetype = kTextSend;
  // Set before the check, since PrepareTransfer only ever clears fileactive: a refusal puts it
  // back to kNoTransfer.
  u.fileactive = kRunning;
  return Result(PrepareTransfer(c, false));
}

std::string TextReceive(ChannelRecord& c, std::string_view value) {
  UserRecord& u = c.user;
  // OFF ends a text receive only; another kind keeps running, and variable 0 keeps its value.
  if (value == "OFF") {
    if (Running(u, kTextReceive)) u.fileactive = kNoTransfer;
    return c.scriptVariables[0];
  }
  const std::optional<std::string> path = AreaFile(c, value);
  if (!path) return Result(kCannotCreate);
  u.Filename = *path;
  // PrepareReceive sets filepos but not Filesize, so a size left from an earlier transfer has to
  // go here.
  u.filepos = u.Filesize = 0;
  u.filetype = kTextReceive;
  u.fileactive = kRunning;
  const int result = PrepareTransfer(c, false);
  if (result != kPrepared) u.fileactive = kNoTransfer;
  return Result(result);
}

std::string BinarySend(ChannelRecord& c, std::string_view value) {
  const std::optional<std::string> path = AreaFile(c, value);
  if (!path) return Refused(c, kSendFileMissing);
  c.user.Filename = *path;
  const int result = OfferBinarySend(c, false);
  return result == kPrepared ? Result(result) : Refused(c, result);
}

std::string BinaryReceive(ChannelRecord& c, std::string_view value) {
  const std::optional<std::string> path = AreaFile(c, value);
  if (!path) return Refused(c, kCannotCreate);
  c.user.Filename = *path;
  const int result = AwaitBinaryReceive(c, false);
  return result == kPrepared ? Result(result) : Refused(c, result);
}

struct StartEntry {
  char kind;
  Start start;
};

// Case decides: 'R' sends text, 'r' sends binary.
constexpr std::array<StartEntry, 4> kStarts{{
    {'R', TextSend},
    {'W', TextReceive},
    {'r', BinarySend},
    {'w', BinaryReceive},
}};

}  // namespace

std::string ScriptTransfer(ChannelRecord& channel, char kind, std::string_view value) {
  for (const StartEntry& s : kStarts) {
    if (s.kind == kind) return s.start(channel, value);
  }
  // An unknown letter gives variable 0 back as it is.
  return channel.scriptVariables[0];
}

}  // namespace qx::channel
