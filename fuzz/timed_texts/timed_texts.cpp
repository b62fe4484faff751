// The timed texts come back from the state file, which a crash, a full disk
// or an editor may have damaged: any bytes either read as a list whose
// fields keep their widths, or are refused; a list read is written again
// as the same bytes it reads back from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tnc/timed/timed_record.h"

namespace {

void CheckWidths(const qx::tnc::TimedEntry& e) {
  using E = qx::tnc::TimedEntry;
  if (e.name.size() > E::kNameWidth || e.firstCall.size() > E::kCallWidth || e.secondCall.size() > E::kCallWidth ||
      e.content.size() > E::kContentWidth || e.time.size() > E::kTimeWidth)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<qx::tnc::TimedEntry> list;
  std::size_t used = 0;
  if (!qx::tnc::DeserialiseTimedTexts(bytes, &list, &used)) {
    if (!list.empty()) std::abort();
    return 0;
  }
  if (used > size) std::abort();
  for (const auto& e : list) CheckWidths(e);
  const std::string again = qx::tnc::SerialiseTimedTexts(list);
  std::vector<qx::tnc::TimedEntry> back;
  if (!qx::tnc::DeserialiseTimedTexts(again, &back) || back.size() != list.size()) std::abort();
  if (qx::tnc::SerialiseTimedTexts(back) != again) std::abort();
  return 0;
}
