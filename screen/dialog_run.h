// The run of the station's settings dialogs: OK (9) stores, Cancel (10)
// and Esc close without change, Help (11) shows the dialog's help text and
// the dialog goes on.
#pragma once

namespace qx {
class MessageCatalog;
}
namespace qx::tk {
class Dialog;
class Toolkit;
}

namespace qx::screen {

enum SettingsDialogExit : int { kDialogStore = 9, kDialogCancel = 10, kDialogHelp = 11 };

// True when the operator chose OK; the dialog is closed either way.
bool RunStoringDialog(tk::Dialog& dialog, tk::Toolkit& tk, MessageCatalog& catalog, int helpText);

}  // namespace qx::screen
