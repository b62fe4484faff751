// STATUS.QX comes back from the disk after crashes, full disks and
// editors: any bytes either read as a whole state whose fields keep their
// widths, or are refused and leave the image as it was; a state read is
// written again as a file of the same size that reads as the same state.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/state/state_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qx::state;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StatusImage image;
  image.trafficSource = 99;
  if (DecodeStatus(bytes, &image) != StatusRead::kRead) {
    if (image.trafficSource != 99 || !image.channels.empty()) std::abort();
    return 0;
  }
  for (const ChannelState& c : image.channels) {
    if (c.block.remoteCall.size() > width::kRemoteCall || c.block.levelCap.size() > width::kLevelCap) std::abort();
  }
  // Undefined bytes (past a string's length, the port's file variable) and
  // flags other than 1 need not come back; the fields do.
  const std::string again = EncodeStatus(image);
  if (again.size() != size) std::abort();
  StatusImage back;
  if (DecodeStatus(again, &back) != StatusRead::kRead || !(back == image) || EncodeStatus(back) != again) std::abort();
  return 0;
}
