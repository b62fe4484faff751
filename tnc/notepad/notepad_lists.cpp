#include "tnc/notepad/notepad_lists.h"

#include "messages/language_ui.h"
#include "screen/layout_dialog.h"
#include "tnc/notepad/notepad.h"
#include "tnc/notepad/notepad_keys.h"
#include "toolkit/dialog.h"
#include "toolkit/list_control.h"

namespace qx::tnc {
namespace {

constexpr int kInsert = 9;  // the first button; also Enter in the list

}  // namespace

std::string PickedText(std::string_view entry) {
  std::string text(entry.substr(0, entry.find('\xB3')));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void NotepadInsertFromList(Notepad& n, int number) {
  auto dialog = BuildDialog(number, screen::kStationDialogRegion);
  if (!dialog || dialog->ControlCount() < 1) return;
  auto* list = dialog->As<tk::ListControl>(1);
  if (list == nullptr) return;  // not the dialog this code reads
  list->SetAcceptCode(kInsert);
  const int code = dialog->Run();
  const int chosen = list->List().Highlight();
  std::string text;
  if (code == kInsert && chosen >= 1) text = PickedText(list->List().Items()[static_cast<std::size_t>(chosen - 1)]);
  dialog->Close();
  for (char c : text) NotepadKey(n, static_cast<unsigned char>(c));
}

}  // namespace qx::tnc
