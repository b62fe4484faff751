/*
 * Feeds a running send to the TNC in small batches. Each call of SendChunks asks FreeFrames how
 * much the queue can take, reopens the file at filepos, hands over up to that many records and
 * returns; filepos is the only position kept between calls. Finish ends the send once the file is
 * used up, while a file fault goes to AbortTransfer.
 */
#include "channel/transfer/send_chunks.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/transfer/abort_transfer.h"
#include "channel/transfer/transfer_kinds.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tnc/link_events.h"

namespace qx::channel {
namespace {

// Frames the TNC can take now.
int FreeFrames(ChannelRecord& c) {
  const tnc::Answer maxframe = c.Command("O");
  if (maxframe.code != tnc::kAnswerText) return 0;
  // With a maximum of 4 the window is 8; 3 unsent and 2 unacknowledged frames then leave 3. A
  // maximum of 10 is cut from 20 to 14.
  const int window = std::clamp(2 * tnc::StatusNumber(maxframe.text), 0, kMostQueuedFrames);
  const tnc::Answer queue = c.Command("L");
  if (queue.code != tnc::kAnswerText) return 0;
  const tnc::LinkCounters counters = tnc::ReadLinkCounters(queue.text);
  return std::clamp(window - counters.unsentRaw - counters.unacknowledgedRaw, 0, kMostQueuedFrames);
}

void SendRecord(ChannelRecord& c, std::string_view record, bool text) {
  if (text) {
    std::string without;
    std::copy_if(record.begin(), record.end(), std::back_inserter(without), [](char ch) { return ch != '\n'; });
    c.Send(without);
  } else {
    c.Send(record);
  }
  // One record, one frame.
  c.Flush();
}

void Finish(ChannelRecord& c) {
  UserRecord& u = c.user;
  const bool binary = u.filetype == kBinarySend;
  // The fields are cleared before the event, so whatever it starts on this channel is not wiped
  // afterwards.
  u.Filename.clear();
  u.fileactive = kNoTransfer;
  TheChannelServices().RunEvent(c, binary ? "BINTX_OK" : "TXTTX_OK");
  c.Flush();
}

}  // namespace

void SendChunks(ChannelRecord& channel) {
  UserRecord& u = channel.user;
  if (!Running(u, kTextSend) && !Running(u, kBinarySend)) return;
  int frames = FreeFrames(channel);
  if (frames == 0) return;
  u.activityTime = platform::TheClock().Now();
  dos::File file;
  if (file.Open(u.Filename) != dos::kOk) return AbortTransfer(channel, TransferFault::kFileGone);
  const std::int64_t size = file.Size();
  // Byte-exact even when packetLength changed since the send began.
  if (file.Seek(std::clamp<std::int64_t>(u.filepos, 0, size)) != dos::kOk) {
    return AbortTransfer(channel, TransferFault::kReadFailed);
  }
  const bool text = u.filetype == kTextSend;
  // A length of 0 would read nothing and leave the send stuck, hence at least 1.
  const std::size_t length = std::max<std::size_t>(channel.packetLength, 1);
  std::string record(length, '\0');
  // With 600 bytes, records of 256 and 2 free frames, this call stops at filepos 512 and the next
  // sends the last 88.
  while (frames > 0 && file.Position() < size) {
    std::size_t got = 0;
    if (file.Read(record.data(), length, &got) != dos::kOk) return AbortTransfer(channel, TransferFault::kReadFailed);
    if (got == 0) break;
    SendRecord(channel, std::string_view(record.data(), got), text);
    u.filepos = static_cast<std::int32_t>(std::min<std::int64_t>(file.Position(), INT32_MAX));
    --frames;
  }
  const bool atEnd = file.Position() >= size;
  file.Close();
  if (atEnd) Finish(channel);
}

}  // namespace qx::channel
