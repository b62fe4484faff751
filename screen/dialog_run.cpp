/*
 * Repeats a settings dialog after each Help, then closes it; any code but Store returns false, and
 * storing is the caller's job.
 */
#include "screen/dialog_run.h"

#include "messages/language_ui.h"
#include "toolkit/dialog.h"

namespace qx::screen {

bool RunStoringDialog(tk::Dialog& dialog, tk::Toolkit& tk, MessageCatalog& catalog, int helpText) {
  for (;;) {
    const int code = dialog.Run();
    if (code == kDialogHelp) {
      Help(tk, catalog, helpText);
      continue;
    }
    dialog.Close();
    return code == kDialogStore;
  }
}

}  // namespace qx::screen
