// Alt-S: lines of the scrollback into the notepad, into a file, or into a
// file that then goes on receiving what the station sends.
#include <algorithm>
#include <string>
#include <vector>

#include "channel/channel_record.h"
#include "channel/operator_dialogs/dialog_controls.h"
#include "channel/operator_dialogs/line_picker.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "channel/operator_services.h"
#include "channel/transfer/transfer_kinds.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "platform/clock.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

enum Answer : int { kToNotepad = 9, kSave = 10, kSaveReceiving = 11, kCancel = 12 };

// The answer of question 1 once its conditions are met; 0 to stop.
int AskWhat(ChannelRecord& channel) {
  for (;;) {
    const int answer = Ask(text::kQstLinesMenu);
    if (answer == kToNotepad) return TheOperatorServices().NotepadNew() ? answer : 0;
    if (answer == kSave) return answer;
    if (answer != kSaveReceiving) return 0;
    if (!dialogs::HasStation(channel)) {
      Ask(text::kQstReceiveNotConnected, std::to_string(channel.tncChannel));
      continue;
    }
    return dialogs::StopRunningTransfer(channel) ? answer : 0;
  }
}

// Each line after a line end, so that the file begins with an empty line
// and its last line has none. False when the file could not be written.
bool WriteLines(const ChannelRecord& channel, const std::string& file, int first, int last) {
  dos::File out;
  if (out.Create(file) != dos::kOk) return false;
  std::string text;
  for (int n = first; n <= last; ++n) text += "\r\n" + ScrollbackText(channel, n);
  const bool written = out.Write(text.data(), text.size()) == dos::kOk;
  out.Close();
  return written;
}

void CopyToNotepad(const ChannelRecord& channel, int first, int last) {
  ShowMessage(text::kMsgLinesToNotepad,
              std::to_string(first) + "|" + std::to_string(last) + "|" + std::to_string(channel.ContentCode));
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) lines.push_back(ScrollbackText(channel, n));
  TheOperatorServices().LinesToNotepad(lines);
}

void RunMenu(ChannelRecord& channel, LineView& view) {
  const int answer = AskWhat(channel);
  if (answer == 0) return;
  std::string file;
  if (answer != kToNotepad && !SaveFileDialog(file)) return;

  SetHintText(MessageText(text::kMsgPickFirstLine));
  int first = PickLine(channel, view);
  if (first == 0) return;
  int last = static_cast<int>(channel.LineCount());
  if (answer != kSaveReceiving) {
    SetHintText(MessageText(text::kMsgPickLastLine));
    last = PickLine(channel, view);
    if (last == 0) return;
  }
  if (first > last) std::swap(first, last);

  const std::string code = std::to_string(channel.ContentCode);
  if (answer == kToNotepad) {
    CopyToNotepad(channel, first, last);
    return;
  }
  if (answer == kSave) {
    ShowMessage(text::kMsgLinesSaved, std::to_string(first) + "|" + std::to_string(last) + "|" + code + "|" + file);
  } else {
    ShowMessage(text::kMsgLinesSavedReceiving, std::to_string(first) + "|" + file + "|" + code);
  }
  if (!WriteLines(channel, file, first, last)) {
    Ask(text::kQstCannotCreate, file);
    return;
  }
  if (answer == kSaveReceiving && dialogs::HasStation(channel)) {
    UserRecord& u = channel.user;
    u.fileactive = kRunning;
    u.filetype = kTextReceive;
    u.Filesize = 0;
    u.transferStart = platform::TheClock().Now();
    u.Filename = file;
    dos::File written;
    u.filepos = written.Open(file) == dos::kOk ? static_cast<std::int32_t>(written.Size()) : 0;
  }
}

}  // namespace

void LinesMenu(ChannelRecord& channel, LineView& view) {
  const bool hold = channel.receiveHold;
  channel.SetReceiveHold(true);
  RunMenu(channel, view);
  SetHintText("");
  channel.SetReceiveHold(hold);
  view.EndMarker();
}

}  // namespace qx::channel
