// The station information dialog (Alt-I): the ten texts the station tells
// callers about itself (name, call, place, locator, mailbox, frequency,
// antenna, transceiver, system, packet address).
#pragma once

namespace qx {
class MessageCatalog;
struct StationSettings;
}
namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

// True when the operator stored the texts (each cut to 25 characters).
bool StationInfoDialog(tk::Toolkit& tk, MessageCatalog& catalog, StationSettings& settings);
bool StationInfoDialog(StationSettings& settings);

}  // namespace qx::screen
