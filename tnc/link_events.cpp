#include "tnc/link_events.h"

#include <algorithm>
#include <vector>

#include "messages/message_catalog.h"
#include "platform/cp437.h"
#include "tnc/host_mode.h"

namespace qx::tnc {
namespace {

bool Contains(std::string_view text, std::string_view what) {
  return !what.empty() && text.find(what) != std::string_view::npos;
}

// A decimal word; 0 when it is not one. Large values saturate.
int Decimal(std::string_view word) {
  if (word.empty()) return 0;
  long v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return 0;
    v = std::min(v * 10 + (c - '0'), 1000000L);
  }
  return static_cast<int>(v);
}

}  // namespace

LinkEvent ClassifyStatus(const PortRecord& port, std::string_view text, bool held) {
  if (Contains(text, port.connectedText)) return LinkEvent::kConnected;
  if (held) return LinkEvent::kNone;
  if (Contains(text, port.busyText)) return LinkEvent::kBusy;
  if (Contains(text, port.disconnectedText)) return LinkEvent::kDisconnected;
  if (Contains(text, port.failureText)) return LinkEvent::kFailure;
  return LinkEvent::kNone;
}

std::string RemoteFromStatus(std::string_view text) {
  const std::size_t to = text.find("to ");
  if (to == std::string_view::npos) return "";
  std::string_view rest = text.substr(to + 3);
  const std::size_t dash = rest.find(" - ");
  if (dash != std::string_view::npos) rest = rest.substr(0, dash);
  return cp437::Cut(rest, 80);
}

std::optional<std::string> NodePartner(std::string_view data) {
  if (!Contains(data, "> Connected To ") && !Contains(data, "> Reconnected To ")) return std::nullopt;
  const std::size_t blank = data.rfind(' ');
  std::string_view rest = data.substr(blank + 1);
  if (!rest.empty()) rest.remove_suffix(1);
  return std::string(rest);
}

LinkCounters ReadLinkCounters(std::string_view text) {
  std::vector<int> words;
  std::size_t i = 0;
  while (i < text.size() && words.size() < 5) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    words.push_back(Decimal(text.substr(start, i - start)));
  }
  words.resize(5, 0);
  LinkCounters c;
  c.waiting = std::min(words[0] + words[1], 255);
  c.unsentRaw = words[2];
  c.unacknowledgedRaw = words[3];
  c.unsent = std::min(words[2], 10);
  c.unacknowledged = std::min(words[3], 10);
  c.retries = std::min(words[4], 99);
  return c;
}

int StatusNumber(std::string_view text) { return Decimal(text); }

std::string LinkStateName(int n) {
  if (n < 0 || n > 15) return "???";
  return TheCatalog().LinkStateName(n);
}

std::string LinkStateName(PortRecord& port, std::uint8_t tncChannel) {
  return LinkStateName(StatusNumber(Command(port, tncChannel, "@S").text));
}

}  // namespace qx::tnc
