// Host-line input of the emulated TNC: terminal mode, host-mode frames,
// every command with any argument. Every complete frame must get exactly
// one well-formed answer.
#include <cstdint>
#include <cstdlib>

#include "emulator/tnc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::emulator::TncConfig config;
  config.channels = 4;
  qx::emulator::Tnc tnc(config, nullptr);
  tnc.Input(data, size);
  // Then a clean host-mode exchange must still work once synchronised.
  tnc.Input(std::string_view("\x1bJHOST1\r"));
  for (int i = 0; i < 600; ++i) {
    tnc.TakeOutput();
    tnc.Input(std::uint8_t{1});
    qx::emulator::Bytes out = tnc.TakeOutput();
    if (out.size() >= 2 && out[0] == 1 && out[1] == 2) break;
  }
  tnc.TakeOutput();
  const std::uint8_t frame[] = {0, 1, 4, 'J', 'H', 'O', 'S', 'T'};
  tnc.Input(frame, sizeof frame);
  qx::emulator::Bytes out = tnc.TakeOutput();
  if (tnc.host_mode() && out != qx::emulator::Bytes{0, 1, '1', 0}) std::abort();
  return 0;
}
