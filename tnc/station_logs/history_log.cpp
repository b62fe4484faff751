#include "tnc/station_logs/history_log.h"

#include <array>

#include "channel/channel_services.h"
#include "channel/transfer_progress.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"

namespace qx::tnc {

char HistoryLog::Letter(int event) {
  static constexpr std::array<char, 7> kLetters{'>', '<', '#', 'D', '?', 'A', 'I'};
  return event >= 0 && event < static_cast<int>(kLetters.size()) ? kLetters[static_cast<std::size_t>(event)] : '?';
}

void HistoryLog::HistoryAdd(int event, std::string_view text) {
  if (shown_ == nullptr) return;
  using channel::Digits;
  const platform::DateTime t = platform::UnpackDateTime(platform::TheClock().Now());
  const std::string arguments = Digits(t.hour, 2, true) + "|" + Digits(t.minute, 2, true) + "|" +
                                Digits(t.second, 2, true) + "|" + Digits(t.day, 2, true) + "|" +
                                Digits(t.month, 2, true) + "|" + Digits(t.year, 4, true) + "|" +
                                std::string(1, Letter(event)) + "|" + std::string(text);
  std::string line(1, static_cast<char>(channel::kHistory));
  line += Fill(TheCatalog().FormatText(text::kFmtHistoryLine), arguments);
  shown_->AddLine(line);
  shown_->MarkNewText(true);
  channel::TheChannelServices().RefreshWindows();
}

}  // namespace qx::tnc
