// Names that come over the air, in a "#BIN#" header or a 7plus part line,
// become plain names inside the folder meant for them, or give way to a
// name made of the caller's callsign.
#pragma once

#include <string>
#include <string_view>

namespace qx::channel {

// The name's last component (after any "/", "\" or ":"); empty when that is
// empty or still no plain name.
std::string PlainAirName(std::string_view name);

// The caller's callsign without SSID with the next free number as its
// extension ("DL2BBB.004" when DL2BBB.003 is the highest numeric one in the
// DOS directory `directory`; extensions beginning with "$" are logs and do
// not count). Empty when the call makes no plain name or 999 is used.
std::string CallNumberName(const std::string& directory, std::string_view remoteCall);

}  // namespace qx::channel
