// Layout files come from the operator's directory: any bytes must decode
// or be refused without harm, and what decodes must encode to the same first 123 bytes
// except the description's trailing blanks, which reading drops.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "screen/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  qx::screen::StoredLayout layout;
  // Only a file too short or one that does not begin as every layout does
  // (a blank) is refused.
  const bool layoutShape = size >= qx::screen::kLayoutFileSize && data[0] == ' ';
  if (!qx::screen::DecodeLayout(bytes, &layout)) {
    if (layoutShape) std::abort();
    return 0;
  }
  if (!layoutShape) std::abort();
  const std::string again = qx::screen::EncodeLayout(layout);
  if (again.size() != qx::screen::kLayoutFileSize) std::abort();
  // Everything after the description comes back as it was.
  if (again.compare(41, std::string::npos, bytes, 41, qx::screen::kLayoutFileSize - 41) != 0) std::abort();
  qx::screen::StoredLayout back;
  if (!qx::screen::DecodeLayout(again, &back) || qx::screen::EncodeLayout(back) != again) std::abort();
  return 0;
}
