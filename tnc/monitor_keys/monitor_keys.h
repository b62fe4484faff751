// The keys of a focused port buffer and of the heard list. A port buffer
// shares the editing keys of a channel (send or run the notepad, pick from
// the scrollback, paste, the lines menu) and has its own for the display
// hold, the monitor log and its settings; every other key goes to its
// input line.
#pragma once

#include <functional>
#include <string>

namespace qx::tnc {

class HeardList;
class PortBuffer;

// What the keys need of the station: its directory (where the monitor log
// is offered) and the identities sent again after the settings changed.
struct MonitorKeyHooks {
  std::string stationDirectory;
  std::function<void()> sendIdentities;
};

bool PortBufferKey(PortBuffer& buffer, int code, const MonitorKeyHooks& hooks);
// Alt-O (settings, then an aging pass) and Alt-H; false for other keys.
bool HeardListKey(HeardList& heard, int code);

// Alt-Q: closes an open monitor log after the operator agreed, or lets
// the operator pick a file and starts a new log in it.
void ToggleMonitorLog(PortBuffer& buffer, const std::string& stationDirectory);

}  // namespace qx::tnc
