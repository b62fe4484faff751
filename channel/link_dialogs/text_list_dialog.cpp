/*
 * Lets the operator pair a channel with a prepared text and runs that text as an event there. Both
 * dialogs share RunTextListDialog and differ in the TextListKind passed to it. It checks that
 * there is something to offer, fills the two lists, and loops on the exit codes, calling RunText
 * for each valid choice. The channel lines and the vector of channel numbers are built together by
 * ChannelLines and must stay in step, because a highlight is turned into a channel by position.
 */
#include "channel/link_dialogs/text_list_dialog.h"

#include <memory>

#include "channel/channel_record.h"
#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/links/list_files.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "settings/value_forms.h"
#include "toolkit/dialog.h"
#include "toolkit/list_control.h"

namespace qx::channel {
namespace {

constexpr std::uint8_t kTextListRegion = 38;
enum Control : int { kChannelList = 1, kTextList = 2 };
enum Exit : int { kRunAndClose = 9, kRunAndStay = 10, kHelp = 12 };

// What tells the two dialogs apart.
struct TextListKind {
  int dialog;
  const char* listFile;
  int help;
  bool connectedOnly;  // no connected channel: question 209, no dialog
};

constexpr TextListKind kDisconnect{text::kDlgDisconnect, "disconn.lst", text::kHelpDisconnectDialog, true};
constexpr TextListKind kMessage{text::kDlgMessage, "message.lst", text::kHelpMessageDialog, false};

bool AnyConnected() {
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    if (table.Channel(n)->IsConnected()) return true;
  }
  return false;
}

// The text runs on the chosen channel, or with "*" on every connected one.
void RunText(int channelNumber, const std::string& name) {
  // Number 0 stands for "*". The link state is then tested as the loop reaches a channel, so one
  // that lost its link since the dialog opened is passed over. A single chosen channel gets the
  // text whether connected or not.
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    ChannelRecord& c = *table.Channel(n);
    if (channelNumber == 0 ? c.IsConnected() : n == channelNumber) TheChannelServices().RunEvent(c, name);
  }
}

void RunTextListDialog(ChannelRecord& channel, const TextListKind& kind) {
  // This comes before the list file is read, so without a link the operator gets this question
  // even if the file is missing as well.
  if (kind.connectedOnly && !AnyConnected()) {
    Ask(text::kQstNoConnectedChannel);
    return;
  }
  const std::vector<ListEntry> texts = ReadTextList(kind.listFile);
  // ReadTextList gives an empty list for a missing file and for one without entries, so both end
  // here.
  if (texts.empty()) {
    Ask(text::kQstListFileMissing, kind.listFile);
    return;
  }
  std::vector<int> numbers;
  std::vector<std::string> channels = ChannelLines(kind.connectedOnly, &numbers);
  auto dialog = BuildDialog(kind.dialog, kTextListRegion);
  if (dialog->ControlCount() < kTextList) return;
  auto* channelList = dialog->As<tk::ListControl>(kChannelList);
  auto* textList = dialog->As<tk::ListControl>(kTextList);
  if (channelList == nullptr || textList == nullptr) return;  // not the dialog this code reads
  channelList->List().Items() = std::move(channels);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] == channel.ContentCode) channelList->List().SetHighlight(static_cast<int>(i) + 2);
  }
  for (const ListEntry& e : texts) textList->List().Items().push_back(e.shown);
  for (;;) {
    const int code = dialog->Run();
    if (code == kHelp) {
      Help(kind.help);
      continue;
    }
    if (code != kRunAndClose && code != kRunAndStay) break;
    const int c = channelList->List().Highlight();
    const int t = textList->List().Highlight();
    if (c >= 1 && t >= 1 && static_cast<std::size_t>(t) <= texts.size()) {
      const int number = c == 1 ? 0 : numbers[static_cast<std::size_t>(c - 2)];
      RunText(number, texts[static_cast<std::size_t>(t - 1)].value);
    }
    // After the other run button the loop goes on with the lists as they were read at the start.
    if (code == kRunAndClose) break;
  }
  dialog->Close();
}

}  // namespace

std::vector<std::string> ChannelLines(bool connectedOnly, std::vector<int>* numbers) {
  ChannelTable& table = TheChannelTable();
  // When this is true the filter below is off. It needs both the message dialog's setting and a
  // table with no connected channel.
  const bool all = !connectedOnly && !AnyConnected();
  const std::string templ = TheCatalog().MessageText(text::kMsgChannelEntry);
  std::vector<std::string> lines{"*"};
  numbers->clear();
  for (int n = 1; n <= table.Count(); ++n) {
    const ChannelRecord& c = *table.Channel(n);
    if (!all && !c.IsConnected()) continue;
    // Channel 7 starts its line with "07"; the three values fill the message template in this
    // order, separated by "|". The number is stored in the same pass to keep both lists in step.
    lines.push_back(ZeroPad(n, 2) + Fill(templ, c.Describe() + "|" + c.user.name + "|" + c.user.place));
    numbers->push_back(n);
  }
  return lines;
}

void DisconnectDialog(ChannelRecord& channel) { RunTextListDialog(channel, kDisconnect); }
void MessageDialog(ChannelRecord& channel) { RunTextListDialog(channel, kMessage); }

}  // namespace qx::channel
