// What the TNC's link-status texts and status answers mean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tnc/port_record.h"

namespace qx::tnc {

enum class LinkEvent { kNone, kConnected, kBusy, kDisconnected, kFailure };

// Which of the port's link texts the status text contains; "connected"
// wins over the others. While a link is held for reconnection only
// "connected" counts.
LinkEvent ClassifyStatus(const PortRecord& port, std::string_view text, bool held = false);

// The remote station of a connected text: what follows the first "to ", cut
// before a " - "; at most 80 characters. Empty without "to ".
std::string RemoteFromStatus(std::string_view text);

// The new partner named by a node's "> Connected To " or "> Reconnected To "
// inside connected data: the text after the last blank, without its last
// character (the line end).
std::optional<std::string> NodePartner(std::string_view data);

// The "L" answer, limited as the displays use it.
struct LinkCounters {
  int waiting = 0;         // status messages plus received frames, 0..255
  int unsent = 0;          // 0..10
  int unacknowledged = 0;  // 0..10
  int retries = 0;         // 0..99
  int unsentRaw = 0;       // words 2 and 3 without the display limit
  int unacknowledgedRaw = 0;
};
LinkCounters ReadLinkCounters(std::string_view text);

// A decimal number answer ("@S"); anything else reads as 0.
int StatusNumber(std::string_view text);
// The language file's name of link state n, "???" outside 0..15.
std::string LinkStateName(int n);
// Asks the channel's link state with "@S" and names it.
std::string LinkStateName(PortRecord& port, std::uint8_t tncChannel);

}  // namespace qx::tnc
