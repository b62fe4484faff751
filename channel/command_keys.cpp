#include "channel/command_keys.h"

#include <array>

#include "channel/channel_record.h"
#include "channel/edit_buffer.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "toolkit/key_codes.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

namespace key = tk::key;

OperatorServices& S() { return TheOperatorServices(); }

void StopTransfer(ChannelRecord& c) {
  if (Ask(text::kQstStopTransfer) == text::kAnswerFirst) c.user.fileactive = 0;
}
void Disconnect(ChannelRecord& c) { S().DisconnectChannel(c); }
void SendEdit(ChannelRecord& c) { SendEditBuffer(c); }
void RunEdit(ChannelRecord& c) { RunEditBuffer(c); }
void PickLines(ChannelRecord& c) { S().PickFromScrollback(c); }
void EditUser(ChannelRecord& c) {
  if (c.IsConnected()) {
    S().UserEditor(c, UserBaseCall(c.remoteCall));
  } else {
    Ask(text::kQstUserNotConnected);
  }
}
void PasteWithEnter(ChannelRecord& c) { TypePasteText(c, true); }
void Paste(ChannelRecord& c) { TypePasteText(c, false); }
void ToggleHold(ChannelRecord& c) { c.SetReceiveHold(!c.receiveHold); }
void Frequency(ChannelRecord& c) { S().FrequencyChooser(c); }
void ReceiveFile(ChannelRecord& c) { S().ReceiveFileDialog(c); }
void SendFile(ChannelRecord& c) { S().SendFileDialog(c); }
void UserList(ChannelRecord& c) { S().UserListDialog(c); }
void Settings(ChannelRecord& c) { S().EditSettings(c); }
void Parameters(ChannelRecord& c) { S().ParameterDialog(c); }
void Lines(ChannelRecord& c) { S().LinesMenu(c); }
void DisconnectBox(ChannelRecord& c) { S().DisconnectDialog(c); }
void TransferState(ChannelRecord& c) { S().TransferStateDialog(c); }
void ChannelHelp(ChannelRecord&) { Help(text::kHelpChannel); }
void Connect(ChannelRecord& c) { S().ConnectDialog(c); }
void Message(ChannelRecord& c) { S().MessageDialog(c); }

struct CommandKey {
  int code;
  void (*act)(ChannelRecord& c);
};

constexpr std::array<CommandKey, 21> kCommandKeys{{
    {key::Ctrl('b'), StopTransfer},
    {key::Ctrl('d'), Disconnect},
    {key::Ctrl('e'), SendEdit},
    {key::Ctrl('r'), RunEdit},
    {key::Ctrl('s'), PickLines},
    {key::Ctrl('u'), EditUser},
    {key::Ctrl('v'), PasteWithEnter},
    {key::Ctrl('w'), ToggleHold},
    {key::Ctrl('x'), Paste},
    {key::Alt('q'), Frequency},
    {key::Alt('r'), ReceiveFile},
    {key::Alt('t'), SendFile},
    {key::Alt('u'), UserList},
    {key::Alt('o'), Settings},
    {key::Alt('p'), Parameters},
    {key::Alt('s'), Lines},
    {key::Alt('d'), DisconnectBox},
    {key::Alt('f'), TransferState},
    {key::Alt('h'), ChannelHelp},
    {key::Alt('c'), Connect},
    {key::Alt('m'), Message},
}};

const CommandKey* Find(int code) {
  for (const CommandKey& k : kCommandKeys) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

}  // namespace

bool IsCommandKey(int code) { return Find(code) != nullptr; }

bool HandleKey(ChannelRecord& channel, int code) {
  if (const CommandKey* k = Find(code)) {
    k->act(channel);
    return true;
  }
  if (channel.inputLine == nullptr) return false;
  // InputKey draws the line again when it is done.
  channel.inputLine->InputKey(code);
  return true;
}

void DrawInput(ChannelRecord& channel) {
  if (channel.inputLine != nullptr) channel.inputLine->DrawInputLine();
}

void ClearChannel(ChannelRecord& channel) {
  channel.Clear();
  if (channel.inputLine != nullptr) channel.inputLine->Clear();
}

}  // namespace qx::channel
