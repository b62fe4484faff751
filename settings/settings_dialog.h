// The station settings dialog (Alt-G): the intro fade, the channel bar
// style, the transfer detection, the message line, the automatic return of
// the operator, the screensaver time, the update interval, the message
// time, the away time and the command lead.
#pragma once

namespace qx {

class MessageCatalog;
class NoticeDisplay;
struct StationSettings;

namespace tk {
class Toolkit;
}

// True when the operator stored the values; they take effect at once (the
// caller shows the channel bar in its new style).
bool SettingsDialog(tk::Toolkit& tk, MessageCatalog& catalog, StationSettings& settings, NoticeDisplay& display);

}  // namespace qx
