// The operator's transfer dialogs: the state of the channel's transfer
// (dialog 3), a file to send (dialog 4) and a file to receive into
// (dialog 7).
#include <string>

#include "channel/channel_record.h"
#include "channel/operator_dialogs/dialog_controls.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "channel/transfer/bin_header.h"
#include "channel/transfer/prepare_transfer.h"
#include "channel/transfer/transfer_kinds.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "picker/file_names.h"
#include "picker/file_picker.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "toolkit/radio_group.h"
#include "toolkit/text_field.h"

namespace qx::channel {
namespace {

using dialogs::Control;

enum Exit : int { kStart = 9, kClose = 10, kPick = 11, kHelp = 12 };

// What one dialog differs in.
struct TransferDialog {
  int dialog;
  int pickTitle;
  int help;
  // Sets the transfer fields from the choice (the file name is set).
  void (*choose)(UserRecord& u, int choice);
};

void ChooseState(UserRecord& u, int choice) {
  // A choice of the second group is carried in by the caller.
  u.filetype = static_cast<std::uint8_t>(choice - 1);
}

enum SendChoice : int { kAnnounced = 1, kWithHeader, kWithoutHeader, kText };

void ChooseSend(UserRecord& u, int choice) {
  u.filetype = choice == kText ? kTextSend : kBinarySend;
  u.fileactive = choice == kAnnounced || choice == kWithHeader ? kNegotiating : kRunning;
  u.filepos = 0;
  // An offer's time limit counts from here.
  u.transferStart = platform::TheClock().Now();
}

enum ReceiveChoice : int { kAwaitHeader = 1, kBinaryNoHeader, kTextInto };

void ChooseReceive(UserRecord& u, int choice) {
  u.filetype = choice == kTextInto ? kTextReceive : kBinaryReceive;
  u.fileactive = choice == kAwaitHeader ? kNegotiating : kRunning;
  u.Filesize = 0;
  u.transferStart = platform::TheClock().Now();
}

// Runs the dialog until a transfer is prepared (true) or it is closed.
// `choice` is the first radio group's item at the end; `state`, when
// given, the second group of the state dialog.
bool RunTransferDialog(ChannelRecord& channel, const TransferDialog& kind, int preset, int* choice,
                       int statePreset = 0, int* state = nullptr) {
  auto dialog = BuildDialog(kind.dialog, dialogs::kRegion,
                            dialogs::Padded(kind.dialog == text::kDlgTransferState ? channel.ContentCode
                                                                                    : channel.tncChannel,
                                            2));
  auto* name = Control<tk::TextField>(*dialog, 1);
  auto* group = Control<tk::RadioGroup>(*dialog, 2);
  auto* second = state != nullptr ? Control<tk::RadioGroup>(*dialog, 3) : nullptr;
  if (name == nullptr || group == nullptr || (state != nullptr && second == nullptr)) return false;
  name->SetValue(channel.user.Filename);
  group->SetSelected(preset);
  if (second != nullptr) second->SetSelected(statePreset);
  for (;;) {
    const int code = dialog->Run();
    if (code == kPick) {
      std::string file = name->Value();
      if (PickFile(file, "*.*", kind.pickTitle) == kPickChosen) name->SetValue(file);
      continue;
    }
    if (code == kHelp) {
      Help(kind.help);
      continue;
    }
    if (code != kStart) {
      dialog->Close();
      return false;
    }
    UserRecord& u = channel.user;
    u.Filename = cp437::Cut(cp437::Trimmed(name->Value()), UserRecord::kFilenameWidth);
    *choice = group->Selected();
    kind.choose(u, *choice);
    if (second != nullptr) {
      *state = second->Selected();
      u.fileactive = static_cast<std::uint8_t>(*state - 1);
      // Nothing to check for a channel set to no transfer.
      if (u.fileactive == kNoTransfer) break;
    }
    if (PrepareTransfer(channel, true) == kPrepared) break;
  }
  dialog->Close();
  return true;
}

// "REPORT.BIN" of "C:\QX\REM\REPORT.BIN".
std::string FileNameOnly(const std::string& path) {
  const std::string ext = ExtOf(path);
  return NameOf(path) + (ext.empty() ? "" : "." + ext);
}

}  // namespace

void TransferStateDialog(ChannelRecord& channel) {
  static constexpr TransferDialog kState{text::kDlgTransferState, text::kMsgPickTransferFile,
                                         text::kHelpTransferState, ChooseState};
  int kindChoice = 0;
  int stateChoice = 0;
  RunTransferDialog(channel, kState, channel.user.filetype + 1, &kindChoice, channel.user.fileactive + 1,
                    &stateChoice);
}

void SendFileDialog(ChannelRecord& channel) {
  if (!dialogs::HasStation(channel)) {
    Ask(text::kQstSendNotConnected, std::to_string(channel.tncChannel));
    return;
  }
  if (!dialogs::StopRunningTransfer(channel)) return;
  static constexpr TransferDialog kSend{text::kDlgSendFile, text::kMsgPickSendFile, text::kHelpSendFile,
                                        ChooseSend};
  int choice = 0;
  if (!RunTransferDialog(channel, kSend, kAnnounced, &choice)) {
    channel.user.fileactive = kNoTransfer;
    return;
  }
  if (choice == kAnnounced) {
    // Asks a station of our kind to take the file with its own command.
    channel.Send("//WPRG " + FileNameOnly(channel.user.Filename) + " `\r");
    channel.Flush();
  }
  if (choice == kAnnounced || choice == kWithHeader) {
    channel.Send(MakeHeader(channel.user.Filename) + "\r");
    channel.Flush();
  }
}

void ReceiveFileDialog(ChannelRecord& channel) {
  if (!dialogs::HasStation(channel)) {
    Ask(text::kQstReceiveNotConnected, std::to_string(channel.tncChannel));
    return;
  }
  if (!dialogs::StopRunningTransfer(channel)) return;
  static constexpr TransferDialog kReceive{text::kDlgReceiveFile, text::kMsgPickReceiveFile, text::kHelpReceiveFile,
                                           ChooseReceive};
  int choice = 0;
  const int preset = channel.user.filetype == kTextReceive ? kTextInto : kAwaitHeader;
  if (!RunTransferDialog(channel, kReceive, preset, &choice)) channel.user.fileactive = kNoTransfer;
}

}  // namespace qx::channel
