// The link-status texts and status answers the TNC sends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tnc/link_events.h"

// Gives the same bytes to each status parser in turn, as a text that may contain zeros. The parity
// of the length sets ClassifyStatus's flag, so inputs of even and odd length cover both values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qx::tnc::TfpcxPort port(nullptr);
  qx::tnc::ClassifyStatus(port, text, size % 2 == 0);
  if (qx::tnc::RemoteFromStatus(text).size() > 80) __builtin_trap();
  qx::tnc::NodePartner(text);
  const qx::tnc::LinkCounters c = qx::tnc::ReadLinkCounters(text);
  if (c.waiting > 255 || c.unsent > 10 || c.unacknowledged > 10 || c.retries > 99) __builtin_trap();
  qx::tnc::StatusNumber(text);
  return 0;
}
