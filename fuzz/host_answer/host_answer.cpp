// The host-mode answer reader on arbitrary bytes from the TNC.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "tnc/host_mode.h"

namespace {

// Hands the input out one byte at a time through a fake driver, and lets ReadAnswer and ReadData
// take turns on that one stream until it is used up. Each reader starts wherever the other
// stopped, and an input that ends in the middle of an answer continues as zeros.
class Bytes : public qx::tnc::TfpcxDriver {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : input(data, data + size) {}
  bool Status() override { return !input.empty(); }
  std::uint8_t Read() override {
    if (input.empty()) return 0;
    const std::uint8_t b = input.front();
    input.pop_front();
    return b;
  }
  void Write(std::uint8_t) override {}
  std::deque<std::uint8_t> input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto driver = std::make_unique<Bytes>(data, size);
  // Taken before the move: the port owns the driver afterwards, but the loop still has to see when
  // its queue is empty.
  Bytes* bytes = driver.get();
  qx::tnc::TfpcxPort port(std::move(driver));
  qx::tnc::DataBuffer buffer;
  for (bool text = true; !bytes->input.empty(); text = !text) {
    if (text) {
      const qx::tnc::Answer a = qx::tnc::ReadAnswer(port);
      if (a.text.size() > 255) __builtin_trap();
    } else {
      std::uint8_t channel = 0, code = 0;
      qx::tnc::ReadData(port, buffer, &channel, &code);
      if (buffer.count > qx::tnc::DataBuffer::kSize) __builtin_trap();
    }
  }
  return 0;
}
