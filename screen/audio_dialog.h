// The audio dialog (Alt-A): which of the thirteen station events sound,
// the quiet window and the mode of the acoustic signals.
#pragma once

namespace qx {
class MessageCatalog;
}
namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class AcousticSignals;

// True when the operator stored the values (they reach the settings file
// when the settings are written).
bool AudioDialog(tk::Toolkit& tk, MessageCatalog& catalog, AcousticSignals& signals);
bool AudioDialog();

}  // namespace qx::screen
