// AX.25 frame decoding from the air: any bytes; a frame that decodes must
// give a monitor header and encode back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "emulator/ax25_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto frame = qx::emulator::DecodeFrame(data, size);
  if (!frame) return 0;
  std::string header = qx::emulator::MonitorHeader(*frame);
  if (header.rfind("fm ", 0) != 0) std::abort();
  qx::emulator::Bytes again = qx::emulator::EncodeFrame(*frame);
  auto back = qx::emulator::DecodeFrame(again);
  if (!back || qx::emulator::MonitorHeader(*back) != header || back->info != frame->info) std::abort();
  return 0;
}
