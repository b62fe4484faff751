/*
 * Readies the file of a transfer and decides whether the transfer may start. PrepareTransfer tests
 * the link, hands over by filetype to the receive or the send half, then tests the link again.
 * Each refusal passes through Refuse, which clears fileactive; nothing here sets it to running, so
 * that stays with the caller. Questions go to the function kept in Asker, or to Ask when none is
 * set.
 */
#include "channel/transfer/prepare_transfer.h"

#include <string>

#include "channel/channel_record.h"
#include "channel/transfer/bin_header.h"
#include "channel/transfer/transfer_kinds.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

// The answers of question 155.
constexpr int kOverwrite = 9;
constexpr int kAppend = 10;

// Built on the first call, so a SetTransferAsk made before main runs still finds it.
TransferAsk& Asker() {
  static TransferAsk ask;
  return ask;
}

int AskQuestion(int n, std::string_view arguments) {
  if (Asker()) return Asker()(n, arguments);
  return Ask(n, arguments);
}

// Question 0 means no box: used where the operator has just answered one, or nobody is there to
// ask.
int Refuse(ChannelRecord& c, int result, bool interactive, int question, std::string_view argument) {
  c.user.fileactive = kNoTransfer;
  if (interactive && question != 0) AskQuestion(question, argument);
  return result;
}

int NotConnected(ChannelRecord& c, bool interactive) {
  const int question = ReceiveKind(c.user.filetype) ? text::kQstReceiveNotConnected : text::kQstSendNotConnected;
  return Refuse(c, kNotConnected, interactive, question, std::to_string(c.tncChannel));
}

int PrepareReceive(ChannelRecord& c, bool interactive) {
  UserRecord& u = c.user;
  const std::string& file = u.Filename;
  // A deletion leads back to this test, and only a name that is free leaves the loop towards
  // Create.
  while (dos::FileExists(file)) {
    if (!interactive) return Refuse(c, kReceiveFileExists, false, 0, {});
    const int answer = AskQuestion(text::kQstReceiveFileExists, file);
    if (answer == kAppend) {
      dos::File existing;
      const std::int64_t size = existing.Open(file) == dos::kOk ? existing.Size() : -1;
      if (size < 0 || size > kLargestTransfer) return Refuse(c, kCannotCreate, true, text::kQstCannotCreate, file);
      // Append returns without reaching Create; with 5000 bytes already there, filepos becomes
      // 5000.
      u.filepos = static_cast<std::int32_t>(size);
      return kPrepared;
    }
    if (answer != kOverwrite) return Refuse(c, kReceiveFileExists, false, 0, {});
    if (dos::DeleteFile(file) != dos::kOk) return Refuse(c, kReceiveFileExists, true, text::kQstCannotDelete, file);
  }
  dos::File created;
  if (file.empty() || created.Create(file) != dos::kOk) {
    return Refuse(c, kCannotCreate, interactive, text::kQstCannotCreate, file);
  }
  u.filepos = 0;
  return kPrepared;
}

int PrepareSend(ChannelRecord& c, bool interactive) {
  UserRecord& u = c.user;
  const std::string& file = u.Filename;
  if (file.empty() || !dos::FileExists(file)) {
    return Refuse(c, kSendFileMissing, interactive, text::kQstFileMissing, file);
  }
  dos::File f;
  const std::int64_t size = f.Open(file) == dos::kOk ? f.Size() : -1;
  // The transfer fields count in 32 bits.
  if (size < 0 || size > kLargestTransfer) return Refuse(c, kCannotOpen, interactive, text::kQstCannotOpen, file);
  u.Filesize = static_cast<std::int32_t>(size);
  return kPrepared;
}

}  // namespace

void SetTransferAsk(TransferAsk ask) { Asker() = std::move(ask); }

int PrepareTransfer(ChannelRecord& channel, bool interactive) {
  // Tested before any file is touched, so a refusal here neither creates nor deletes one.
  if (!channel.IsConnected()) return NotConnected(channel, interactive);
  const int result =
      ReceiveKind(channel.user.filetype) ? PrepareReceive(channel, interactive) : PrepareSend(channel, interactive);
  if (result != kPrepared) return result;
  // A question box lets the station run on; the link may be gone by now.
  if (!channel.IsConnected()) return NotConnected(channel, interactive);
  return kPrepared;
}

}  // namespace qx::channel
