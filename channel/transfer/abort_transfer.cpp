/*
 * Ends a transfer in one place: it marks the channel idle, tells the peer where there is one, and
 * shows the operator a notice built from the fault table and the message catalogue. For a binary
 * receive that was already running it also sets a deadline in the transfer state, which
 * StrayAfterAbort later compares with the same monotonic clock.
 */
#include "channel/transfer/abort_transfer.h"

#include <array>

#include "channel/channel_record.h"
#include "channel/transfer/transfer_kinds.h"
#include "channel/transfer/transfer_state.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "messages/text_numbers.h"

namespace qx::channel {
namespace {

// The question whose text tells the operator what went wrong.
constexpr int kNoNotice = -1;
// Like kNoNotice, a marker in the question column, so neither value can serve as a real question
// number there.
constexpr int kNameOnly = 0;

struct FaultText {
  TransferFault fault;
  int question;
};

constexpr std::array<FaultText, 6> kFaultTexts{{
    {TransferFault::kRefused, kNoNotice},
    {TransferFault::kNoSpace, text::kQstCannotCreate},
    {TransferFault::kWriteFailed, text::kQstCannotCreate},
    {TransferFault::kReadFailed, text::kQstCannotOpen},
    {TransferFault::kFileGone, text::kQstFileMissing},
    {TransferFault::kTimedOut, kNameOnly},
}};

// Joins the question's lines with single blanks, and falls back to the bare file name when the
// catalogue yields no text.
std::string QuestionLines(int n, const std::string& file) {
  std::string text;
  for (const std::string& line : TheCatalog().ReadQuestion(n).lines) {
    if (!text.empty()) text += ' ';
    text += Fill(line, file);
  }
  return text.empty() ? file : text;
}

}  // namespace

std::string FaultNotice(TransferFault fault, const std::string& file) {
  for (const FaultText& f : kFaultTexts) {
    if (f.fault != fault || f.question == kNoNotice) continue;
    return std::string(kAbortLine) + " " + (f.question == kNameOnly ? file : QuestionLines(f.question, file));
  }
  return {};
}

// A negative deadline means that none is set.
bool StrayAfterAbort(const ChannelRecord& channel) {
  const std::int64_t until = StateOf(channel).strayUntilMs;
  return until >= 0 && platform::TheClock().MonotonicMs() < until;
}

void AbortTransfer(ChannelRecord& channel, TransferFault fault) {
  const std::uint8_t kind = channel.user.filetype;
  // Tested before fileactive is cleared below; a receive still negotiating has no data under way
  // and sets no deadline.
  if (kind == kBinaryReceive && channel.user.fileactive == kRunning) {
    StateOf(channel).strayUntilMs = platform::TheClock().MonotonicMs() + kStraySeconds * 1000;
  }
  // Ended first, so the answer is no part of a binary stream and shows.
  channel.user.fileactive = kNoTransfer;
  StateOf(channel).header.reset();
  if (kind != kSevenPlusCapture) {
    channel.Send(std::string(kAbortLine) + "\r");
    channel.Flush();
  }
  const std::string notice = FaultNotice(fault, channel.user.Filename);
  if (!notice.empty()) channel.ShowStatus(notice);
}

}  // namespace qx::channel
