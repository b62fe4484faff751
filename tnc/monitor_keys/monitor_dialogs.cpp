#include "tnc/monitor_keys/monitor_dialogs.h"

#include <algorithm>
#include <array>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "tnc/heard/heard_list.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/port_record.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/number_field.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

constexpr std::uint8_t kMonitorDialogRegion = 36;
enum Exit : int { kStore = 9, kHelp = 11 };

// Runs the dialog until stored or left; the help key shows `help`.
bool Run(tk::Dialog& dialog, int help) {
  for (;;) {
    const int code = dialog.Run();
    if (code == kHelp) {
      Help(help);
      continue;
    }
    dialog.Close();
    return code == kStore;
  }
}

template <typename T>
T* Control(tk::Dialog& d, int n) {
  return d.ControlCount() >= n ? d.As<T>(n) : nullptr;
}

}  // namespace

bool PortBufferSettingsDialog(PortBuffer& buffer) {
  auto dialog = BuildDialog(text::kDlgMonitorSettings, kMonitorDialogRegion,
                            std::to_string(buffer.port) + "|" + ThePortTable().Name(buffer.port));
  auto* call = Control<tk::TextField>(*dialog, 1);
  auto* path = Control<tk::TextField>(*dialog, 2);
  auto* repeat = Control<tk::NumberField>(*dialog, 3);
  auto* flags = Control<tk::CheckBoxGroup>(*dialog, 4);
  if (call == nullptr || path == nullptr || repeat == nullptr || flags == nullptr) return false;
  MonitorSettings& monitor = TheMonitorSettings();
  call->SetValue(buffer.myCall);
  path->SetValue(buffer.remoteCall);
  repeat->SetNumber(monitor.MonRepeat);
  flags->SetChecked(1, buffer.compress);
  flags->SetChecked(2, buffer.decode);
  flags->SetChecked(3, buffer.showRaw);
  flags->SetChecked(4, monitor.MonShowTX);
  if (!Run(*dialog, text::kHelpPortBuffer)) return false;
  buffer.myCall = cp437::UpCase(cp437::Cut(call->Value(), PortBuffer::kCallWidth));
  buffer.remoteCall = cp437::UpCase(cp437::Cut(path->Value(), PortBuffer::kRemoteWidth));
  monitor.MonRepeat = std::clamp(repeat->Number(), 1, 99);
  buffer.compress = flags->Checked(1);
  buffer.decode = flags->Checked(2);
  buffer.showRaw = flags->Checked(3);
  monitor.MonShowTX = flags->Checked(4);
  return true;
}

bool HeardSettingsDialog(HeardList& heard) {
  auto dialog = BuildDialog(text::kDlgHeardSettings, kMonitorDialogRegion);
  auto* notices = Control<tk::CheckBoxGroup>(*dialog, 1);
  auto* limit = Control<tk::NumberField>(*dialog, 2);
  if (notices == nullptr || limit == nullptr) return false;
  std::array<bool, 3> signals = heard.Signals();
  for (int i = 1; i <= 3; ++i) notices->SetChecked(i, signals[static_cast<std::size_t>(i - 1)]);
  limit->SetNumber(heard.Limit());
  if (!Run(*dialog, text::kHelpHeardList)) return false;
  for (int i = 1; i <= 3; ++i) signals[static_cast<std::size_t>(i - 1)] = notices->Checked(i);
  heard.SetSignals(signals);
  heard.SetLimit(std::max(1, limit->Number()));
  return true;
}

}  // namespace qx::tnc
