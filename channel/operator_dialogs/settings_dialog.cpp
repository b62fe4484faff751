// The channel's settings (dialog 2), and the block of them that is copied
// to other channels or taken from another one.
#include <algorithm>
#include <vector>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/operator_dialogs/dialog_controls.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "channel/transfer/transfer_kinds.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "tnc/port_record.h"
#include "toolkit/check_box_group.h"
#include "toolkit/choice_list.h"
#include "toolkit/number_field.h"
#include "toolkit/text_field.h"

namespace qx::channel {
namespace {

using dialogs::Control;

enum Exit : int { kStore = 9, kCancel = 10, kHelp = 11, kCopyTo = 12, kCopyFrom = 13 };
enum Place : int {
  kOptions = 1,
  kMyCall,
  kFileDir,
  kCommandLead,
  kTextDir,
  kResumeScript,
  kFlags,
  kPacketLength,
};
enum Option : int { kCompress = 1, kNode, kLogOpen, kLogOnConnect };

constexpr std::size_t kFlagDigits = 8;

// Flag 8 first, flag 1 last.
std::string FlagDigits(std::uint8_t flags) {
  std::string digits;
  for (int bit = 7; bit >= 0; --bit) digits += (flags >> bit) & 1 ? '1' : '0';
  return digits;
}

// A shorter value stands for its last flags; the missing first ones are off.
std::uint8_t FlagsOf(std::string_view digits) {
  std::string padded(digits.substr(0, kFlagDigits));
  padded.insert(0, kFlagDigits - padded.size(), '0');
  std::uint8_t flags = 0;
  for (char c : padded) flags = static_cast<std::uint8_t>((flags << 1) | (c == '1' ? 1 : 0));
  return flags;
}

struct SettingsControls {
  tk::CheckBoxGroup* options = nullptr;
  tk::TextField* myCall = nullptr;
  tk::TextField* fileDir = nullptr;
  tk::TextField* commandLead = nullptr;
  tk::TextField* textDir = nullptr;
  tk::TextField* resumeScript = nullptr;
  tk::TextField* flags = nullptr;
  tk::NumberField* packetLength = nullptr;

  explicit SettingsControls(tk::Dialog& d)
      : options(Control<tk::CheckBoxGroup>(d, kOptions)),
        myCall(Control<tk::TextField>(d, kMyCall)),
        fileDir(Control<tk::TextField>(d, kFileDir)),
        commandLead(Control<tk::TextField>(d, kCommandLead)),
        textDir(Control<tk::TextField>(d, kTextDir)),
        resumeScript(Control<tk::TextField>(d, kResumeScript)),
        flags(Control<tk::TextField>(d, kFlags)),
        packetLength(Control<tk::NumberField>(d, kPacketLength)) {}

  bool Complete() const {
    return options && myCall && fileDir && commandLead && textDir && resumeScript && flags && packetLength;
  }

  void Show(const ChannelRecord& c) {
    options->SetChecked(kCompress, c.compress);
    options->SetChecked(kNode, c.nodeChannel);
    options->SetChecked(kLogOpen, c.logOpen);
    options->SetChecked(kLogOnConnect, c.logOnConnect);
    myCall->SetValue(c.myCall);
    fileDir->SetValue(c.fileDir);
    commandLead->SetValue(c.commandLead);
    textDir->SetValue(c.textDir);
    resumeScript->SetValue(c.resumeScript);
    flags->SetValue(FlagDigits(c.flags));
    packetLength->SetNumber(c.packetLength);
  }

  void Store(ChannelRecord& c) const {
    c.compress = options->Checked(kCompress);
    c.nodeChannel = options->Checked(kNode);
    const bool logOpen = options->Checked(kLogOpen);
    if (logOpen && !c.logOpen) c.OpenLog();
    if (!logOpen && c.logOpen) c.CloseLog();
    c.logOnConnect = options->Checked(kLogOnConnect);
    const std::string call = cp437::UpCase(cp437::Trimmed(cp437::Cut(myCall->Value(), ChannelRecord::kCallWidth)));
    if (call != c.myCall) {
      c.myCall = call;
      c.SetMyCall();
    }
    c.fileDir = cp437::Cut(fileDir->Value(), ChannelRecord::kDirWidth);
    c.commandLead = cp437::Cut(commandLead->Value(), ChannelRecord::kLeadWidth);
    c.textDir = cp437::Cut(textDir->Value(), ChannelRecord::kDirWidth);
    c.resumeScript = cp437::Cut(resumeScript->Value(), ChannelRecord::kDirWidth);
    if (c.resumeScript.empty()) c.scriptWait = 0;
    c.flags = FlagsOf(flags->Value());
    // The length the running transfer cuts its frames to stays as it is.
    if (c.user.fileactive != kRunning) c.packetLength = static_cast<std::uint8_t>(std::clamp(packetLength->Number(), 1, 255));
  }
};

// What the copy between channels takes along.
void CopyBlock(const ChannelRecord& from, ChannelRecord& to) {
  if (&from == &to) return;
  to.myCall = from.myCall;
  to.nodeChannel = from.nodeChannel;
  to.packetLength = from.packetLength;
  to.flags = from.flags;
  to.logOnConnect = from.logOnConnect;
}

// The channels of the table as the choice list shows them; 3 when accepted.
int ChooseChannels(int title, bool marking) {
  tk::NewChoiceList();
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    const ChannelRecord& c = *table.Channel(n);
    tk::AddChoice(Fill(MessageText(text::kMsgChannelChoice),
                       dialogs::Padded(n, 2) + "|" + dialogs::Padded(c.tncChannel, 2) + "|" +
                           dialogs::Padded(c.port, 1) + "|" + tnc::ThePortTable().Name(c.port)));
  }
  return tk::RunChoiceList(60, title, 10, 8, 71, 9 + std::max(1, table.Count()) + 1, 1, marking);
}

void CopyTo(ChannelRecord& channel) {
  if (ChooseChannels(text::kMsgCopySettingsTo, true) != tk::kChoiceAccepted) {
    tk::CloseChoiceList();
    return;
  }
  std::vector<int> targets = tk::ChoiceMarks();
  if (targets.empty() && tk::ChoiceHighlight() > 0) targets.push_back(tk::ChoiceHighlight());
  tk::CloseChoiceList();
  for (int n : targets) {
    if (ChannelRecord* to = TheChannelTable().Channel(n)) CopyBlock(channel, *to);
  }
}

bool CopyFrom(ChannelRecord& channel) {
  const bool accepted = ChooseChannels(text::kMsgCopySettingsFrom, false) == tk::kChoiceAccepted;
  const int from = tk::ChoiceHighlight();
  tk::CloseChoiceList();
  ChannelRecord* source = accepted ? TheChannelTable().Channel(from) : nullptr;
  if (source == nullptr) return false;
  CopyBlock(*source, channel);
  return true;
}

}  // namespace

void EditSettings(ChannelRecord& channel, const std::function<void()>& ownCallRefresh) {
  auto refresh = [&] {
    if (ownCallRefresh) ownCallRefresh();
  };
  for (bool again = true; again;) {
    again = false;
    auto dialog = BuildDialog(text::kDlgChannelSettings, dialogs::kRegion,
                              std::to_string(channel.ContentCode) + "|" + std::to_string(channel.tncChannel) + "|" +
                                  std::to_string(channel.port) + "|" + tnc::ThePortTable().Name(channel.port));
    SettingsControls controls(*dialog);
    if (!controls.Complete()) return;
    controls.Show(channel);
    // The flags are digits 0 and 1 only.
    dialog->SetKeyFilter([](tk::Dialog& d, const tk::KeyEvent& e) {
      const bool typed = e.code >= 32 && e.code <= 255;
      return d.Focus() == kFlags && typed && e.code != '0' && e.code != '1' ? -1 : 0;
    });
    for (bool open = true; open;) {
      switch (dialog->Run()) {
        case kStore:
          controls.Store(channel);
          open = false;
          break;
        case kHelp:
          Help(text::kHelpChannelSettings);
          break;
        case kCopyTo:
          controls.Store(channel);
          CopyTo(channel);
          refresh();
          controls.Show(channel);
          break;
        case kCopyFrom:
          if (CopyFrom(channel)) {
            refresh();
            again = true;
            open = false;
          }
          break;
        default:  // cancel, Esc
          open = false;
          break;
      }
    }
    dialog->Close();
  }
}

}  // namespace qx::channel
