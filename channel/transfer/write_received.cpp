#include "channel/transfer/write_received.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/bin_header.h"
#include "channel/transfer/disk_space.h"
#include "channel/transfer/transfer_kinds.h"
#include "channel/transfer/transfer_state.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

constexpr std::string_view kChatMark = "SP\\-";
// The sender's own abort comes as a frame of its own.
constexpr std::string_view kAbortFrame = "#ABORT#\r";

// The CRC of the file from `start` on; nothing when it cannot be read.
std::optional<std::uint16_t> FileCrc(const std::string& path, std::int64_t start) {
  dos::File file;
  if (file.Open(path) != dos::kOk || file.Seek(start) != dos::kOk) return std::nullopt;
  std::array<char, 4096> piece;
  std::uint16_t crc = 0;
  for (;;) {
    std::size_t got = 0;
    if (file.Read(piece.data(), piece.size(), &got) != dos::kOk) return std::nullopt;
    if (got == 0) return crc;
    crc = BinCrc(std::string_view(piece.data(), got), crc);
  }
}

std::string NameOfPath(const std::string& path) { return path.substr(path.find_last_of("\\:") + 1); }

// What of the delivery goes into the file.
std::string Bytes(const UserRecord& u, std::string_view data) {
  if (u.filetype == kBinaryReceive) {
    // Past the announced size the data is no part of the file.
    if (u.Filesize > 0) {
      const std::int64_t missing = std::max<std::int64_t>(0, std::int64_t{u.Filesize} - u.filepos);
      data = data.substr(0, static_cast<std::size_t>(missing));
    }
    return std::string(data);
  }
  std::string text;
  for (char c : data) {
    text.push_back(c);
    if (c == '\r') text.push_back('\n');
  }
  return text;
}

}  // namespace

bool WriteReceived(ChannelRecord& channel, std::string_view data) {
  UserRecord& u = channel.user;
  if (u.fileactive != kRunning || (u.filetype != kTextReceive && u.filetype != kBinaryReceive)) return false;
  if (data.substr(0, kChatMark.size()) == kChatMark) return false;
  const bool binary = u.filetype == kBinaryReceive;
  auto fail = [&](TransferFault fault) {
    AbortTransfer(channel, fault);
    // Binary data is no text to show or to take as commands.
    return binary;
  };
  if (binary && data == kAbortFrame && !(u.Filesize > 0 && u.filepos + std::int64_t{8} == u.Filesize)) {
    return fail(TransferFault::kRefused);
  }
  const bool exists = dos::FileExists(u.Filename);
  // A receive under way (also one a restart carried over) has its file.
  if (!exists && u.filepos > 0) return fail(TransferFault::kFileGone);
  const std::string bytes = Bytes(u, data);
  if (!RoomFor(u.Filename, static_cast<std::int64_t>(bytes.size()))) return fail(TransferFault::kNoSpace);
  dos::File file;
  int rc = exists ? file.Open(u.Filename, dos::OpenMode::kWrite) : file.Create(u.Filename);
  if (rc == dos::kOk) rc = file.Seek(file.Size());
  if (rc == dos::kOk) rc = file.Write(bytes.data(), bytes.size());
  const std::int64_t size = file.Size();
  file.Close();
  if (rc != dos::kOk || size < 0) return fail(TransferFault::kWriteFailed);
  if (size > kLargestTransfer) return fail(TransferFault::kNoSpace);
  u.filepos = static_cast<std::int32_t>(size);
  if (!binary || (u.Filesize > 0 && u.filepos < u.Filesize)) return false;
  FinishReceive(channel);
  return true;
}

void FinishReceive(ChannelRecord& channel) {
  UserRecord& u = channel.user;
  u.fileactive = kNoTransfer;
  TransferState& state = StateOf(channel);
  std::optional<ReceiveHeader> header;
  if (state.header && state.header->file == u.Filename) header = state.header;
  state.header.reset();
  // Writing gave the file today's time; the sender's is the one to keep.
  if (header && header->time) dos::SetFileTime(u.Filename, *header->time);
  std::string verdict;
  if (u.expectedChecksum >= 0) {
    const std::optional<std::uint16_t> crc = FileCrc(u.Filename, header ? header->start : 0);
    verdict = crc && *crc == u.expectedChecksum ? kCrcMatched : kCrcFailed;
  }
  dos::File file;
  const std::int64_t size = file.Open(u.Filename) == dos::kOk ? file.Size() : 0;
  file.Close();
  channel.scriptVariables[0] = NameOfPath(u.Filename);
  channel.scriptVariables[1] = std::to_string(size);
  channel.scriptVariables[2] = verdict;
  TheChannelServices().RunEvent(channel, "BINRX_OK");
  channel.Flush();
}

}  // namespace qx::channel
