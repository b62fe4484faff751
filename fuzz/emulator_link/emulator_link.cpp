// The AX.25 link layer fed arbitrary frames: an emulated TNC whose channels
// connect to and are called by DB0XYZ gets any sequence of frames from the
// air (any control field, N(S), N(R), P/F bit, command or response bits,
// information), raw bytes, data and commands from its host, and time
// passing. Nothing may crash or grow without bound, and every host-mode
// answer stays whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "emulator/ax25_frame.h"
#include "fuzz/support/air_tnc.h"

namespace {

using qx::emulator::Ax25Address;
using qx::emulator::Ax25Frame;
using qx::emulator::Bytes;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  Bytes Take(std::size_t n) {
    Bytes out;
    while (n-- > 0 && More()) out.push_back(Byte());
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A frame between the remote and the TNC's own calls (SSIDs from the
// input), so that the link reaches every state instead of only dropping
// frames for someone else.
Bytes LinkFrame(Input& in) {
  const std::uint8_t flags = in.Byte();
  Ax25Frame f;
  f.destination = Ax25Address{"DL1ABC", (flags & 0x08) ? 1 : 0, false};
  f.source = Ax25Address{"DB0XYZ", (flags & 0x10) ? 2 : 0, false};
  f.SetCommand((flags & 0x01) != 0);
  if (flags & 0x02) f.digipeaters.push_back(Ax25Address{"DB0DIG", 0, (flags & 0x04) != 0});
  f.control = in.Byte();
  if (f.HasPid()) f.pid = in.Byte();
  if (f.HasInfo()) f.info = in.Take(in.Byte());
  return qx::emulator::EncodeFrame(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::AirTnc tnc;
  Input in(data, size);
  while (in.More()) {
    const std::uint8_t op = in.Byte();
    const int channel = 1 + (op >> 4) % 4;
    switch (op % 8) {
      case 0:
      case 1: tnc.Radio().Hear(LinkFrame(in)); break;
      case 2: tnc.Radio().Hear(in.Take(in.Byte())); break;
      case 3: tnc.Command(channel, (op & 0x80) ? "C DB0XYZ via DB0DIG" : "C DB0XYZ"); break;
      case 4: {
        const Bytes bytes = in.Take(1 + in.Byte() % 200);
        tnc.Frame(channel, false, std::string(bytes.begin(), bytes.end()));
        break;
      }
      case 5: tnc.Command(channel, "D"); break;
      case 6: tnc.Pass(50 * static_cast<std::int64_t>(in.Byte())); break;
      case 7: tnc.Drain(); break;
    }
    // Every frame a link sends answers something it got or a timer: a few
    // thousand would be a loop.
    if (tnc.Radio().sent > 100000) std::abort();
  }
  tnc.Pass(600000);  // every timer runs out
  tnc.Drain();
  return 0;
}
