// KISS stream decoding: frames come out bounded, and what is encoded again
// decodes to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "emulator/kiss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qx::emulator::Bytes;
  std::vector<Bytes> frames;
  qx::emulator::kiss::Decoder decoder([&](const Bytes& f) { frames.push_back(f); }, 400);
  decoder.Feed(data, size);
  for (const Bytes& f : frames) {
    if (f.size() > 400) std::abort();
    Bytes wire = qx::emulator::kiss::EncodeData(f);
    std::vector<Bytes> again;
    qx::emulator::kiss::Decoder check([&](const Bytes& g) { again.push_back(g); }, 400);
    check.Feed(wire.data(), wire.size());
    if (again.size() != 1 || again[0] != f) std::abort();
  }
  return 0;
}
