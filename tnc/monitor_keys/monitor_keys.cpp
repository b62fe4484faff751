#include "tnc/monitor_keys/monitor_keys.h"

#include <array>

#include "channel/edit_buffer.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "picker/file_picker.h"
#include "platform/dos.h"
#include "tnc/heard/heard_list.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/monitor_keys/monitor_dialogs.h"
#include "toolkit/key_codes.h"

namespace qx::tnc {
namespace {

namespace key = tk::key;

channel::OperatorServices& S() { return channel::TheOperatorServices(); }

struct PortKey {
  int code;
  void (*act)(PortBuffer& b, const MonitorKeyHooks& hooks);
};

constexpr std::array<PortKey, 10> kPortKeys{{
    {key::Ctrl('e'), [](PortBuffer& b, const MonitorKeyHooks&) { channel::SendEditBuffer(b); }},
    {key::Ctrl('r'), [](PortBuffer& b, const MonitorKeyHooks&) { channel::RunEditBuffer(b); }},
    {key::Ctrl('s'), [](PortBuffer& b, const MonitorKeyHooks&) { S().PickFromScrollback(b); }},
    {key::Ctrl('v'), [](PortBuffer& b, const MonitorKeyHooks&) { channel::TypePasteText(b, true); }},
    {key::Ctrl('x'), [](PortBuffer& b, const MonitorKeyHooks&) { channel::TypePasteText(b, false); }},
    {key::Alt('s'), [](PortBuffer& b, const MonitorKeyHooks&) { S().LinesMenu(b); }},
    {key::Ctrl('w'), [](PortBuffer& b, const MonitorKeyHooks&) { b.SetReceiveHold(!b.receiveHold); }},
    {key::Alt('q'), [](PortBuffer& b, const MonitorKeyHooks& h) { ToggleMonitorLog(b, h.stationDirectory); }},
    {key::Alt('o'),
     [](PortBuffer& b, const MonitorKeyHooks& h) {
       if (PortBufferSettingsDialog(b) && h.sendIdentities) h.sendIdentities();
     }},
    {key::Alt('h'), [](PortBuffer&, const MonitorKeyHooks&) { Help(text::kHelpPortBuffer); }},
}};

}  // namespace

void ToggleMonitorLog(PortBuffer& buffer, const std::string& stationDirectory) {
  if (buffer.logOpen) {
    if (Ask(text::kQstCloseMonitorLog) == text::kAnswerFirst) buffer.CloseMonitorLog();
    return;
  }
  std::string name = stationDirectory + "\\MONITOR" + std::to_string(buffer.port) + ".LOG";
  if (PickFile(name, "*.LOG", text::kMsgMonitorLogFile) != kPickChosen) return;
  // A file that cannot be created leaves the log closed.
  buffer.OpenMonitorLog(name);
}

bool PortBufferKey(PortBuffer& buffer, int code, const MonitorKeyHooks& hooks) {
  for (const PortKey& k : kPortKeys) {
    if (k.code == code) {
      k.act(buffer, hooks);
      return true;
    }
  }
  if (buffer.inputLine == nullptr) return false;
  buffer.inputLine->InputKey(code);
  return true;
}

bool HeardListKey(HeardList& heard, int code) {
  if (code == key::Alt('o')) {
    if (HeardSettingsDialog(heard)) heard.HeardAging();
    return true;
  }
  if (code == key::Alt('h')) {
    Help(text::kHelpHeardList);
    return true;
  }
  return false;
}

}  // namespace qx::tnc
