// AX.25 over UDP: any datagram from the peer. One whose FCS holds is the
// frame it carries (the datagram is that frame with its FCS again), and it
// goes on to the emulated TNC as a frame heard on the air, with the
// monitor on; everything else is dropped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "emulator/ax25_frame.h"
#include "emulator/net_radio.h"
#include "fuzz/support/air_tnc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<qx::emulator::Bytes> frame = qx::emulator::AxudpFrame(data, size);
  if (!frame) return 0;
  qx::emulator::Bytes again = *frame;
  qx::emulator::AppendFcs(&again);
  if (again != qx::emulator::Bytes(data, data + size)) std::abort();
  qx::fuzzing::AirTnc tnc;
  tnc.Radio().Hear(*frame);
  tnc.Pass(1000);
  tnc.Drain();
  return 0;
}
