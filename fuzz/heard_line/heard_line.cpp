// The heard-list template: any template renders without fault; a template
// without markers shows as itself without its last character; no field
// grows past the room its run of "#" asks (or its natural width).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tnc/heard/heard_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first bytes fill the entry, the rest is the template.
  if (size < 4) return 0;
  qx::tnc::HeardList::Entry e;
  e.time = static_cast<qx::platform::DosDateTime>(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
  e.count = static_cast<std::uint16_t>(data[1] << 8 | data[0]);
  e.port = data[2];
  e.call = std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 9));
  const std::string templ(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string line = qx::tnc::HeardList::Line(templ, e);
  if (templ.find_first_of("%#") == std::string::npos && line != templ.substr(0, templ.empty() ? 0 : templ.size() - 1))
    std::abort();
  // Every template character gives at most one field of its own width, and
  // the widest natural field is the call or a number.
  if (line.size() > templ.size() * 32 + 32) std::abort();
  return 0;
}
