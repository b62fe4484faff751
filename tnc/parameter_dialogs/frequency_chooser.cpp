#include "tnc/parameter_dialogs/frequency_chooser.h"

#include <memory>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "tnc/parameter_files.h"
#include "tnc/port_record.h"
#include "toolkit/dialog.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_control.h"
#include "toolkit/text_field.h"

namespace qx::tnc {
namespace {

constexpr std::uint8_t kFrequencyRegion = 38;
enum Control : int { kLines = 1, kTypedName = 2 };
enum Exit : int { kTake = 9, kHelp = 11, kListTaken = 20, kFunctionKeyBase = 30 };
constexpr int kFunctionKeys = 10;  // F1..F10 take lines 1..10

}  // namespace

bool FrequencyChooser(int portNumber, const std::string& stationDirectory) {
  PortRecord* port = ThePortTable().Port(portNumber);
  if (port == nullptr) return false;
  std::vector<std::string> lines;
  if (auto read = ReadFrequencyList(stationDirectory)) lines = std::move(*read);
  else ShowMessage(text::kMsgNoFrequencyList);
  auto dialog = BuildDialog(text::kDlgFrequencyList, kFrequencyRegion, std::to_string(portNumber) + "|" + port->name);
  if (dialog->ControlCount() < kTypedName) return false;
  auto* list = dialog->As<tk::ListControl>(kLines);
  auto* typed = dialog->As<tk::TextField>(kTypedName);
  if (list == nullptr || typed == nullptr) return false;  // not the dialog this code reads
  list->List().Items() = lines;
  list->SetAcceptCode(kListTaken);
  dialog->SetKeyFilter([&lines](tk::Dialog&, const tk::KeyEvent& e) {
    for (int n = 1; n <= kFunctionKeys; ++n) {
      if (e.code == tk::key::F(n)) return static_cast<std::size_t>(n) <= lines.size() ? kFunctionKeyBase + n : -1;
    }
    return 0;
  });

  std::string name;
  for (;;) {
    const int code = dialog->Run();
    if (code == kHelp) {
      Help(text::kHelpFrequencyChooser);
      continue;
    }
    const int h = list->List().Highlight();
    const std::string highlighted = h >= 1 && static_cast<std::size_t>(h) <= lines.size()
                                        ? lines[static_cast<std::size_t>(h - 1)]
                                        : std::string();
    if (code > kFunctionKeyBase && code <= kFunctionKeyBase + kFunctionKeys) {
      name = FrequencyName(lines[static_cast<std::size_t>(code - kFunctionKeyBase - 1)]);
    } else if (code == kTake || code == kListTaken) {
      // A typed name goes before the list's line.
      name = FrequencyName(typed->Value());
      if (name.empty()) name = FrequencyName(highlighted);
    } else {
      break;  // Cancel, or Esc
    }
    if (!name.empty()) break;
  }
  dialog->Close();
  if (name.empty()) return false;
  port->name = name;
  return true;
}

}  // namespace qx::tnc
