// The pending tone codes of the acoustic signals, played one tick at a
// time into a sound sink: 0x01..0x7F pause that many ticks (and one more),
// 0x80 stops the tone, 0x81..0xFF start (byte - 127) * 100 Hz, 0x00 is
// dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx::platform {
class SoundSink;
}

namespace qx::screen {

class ToneQueue {
 public:
  static constexpr std::size_t kMaxLength = 200;
  static constexpr unsigned char kStop = 0x80;

  // Appends a sequence; the queue is cut to kMaxLength bytes.
  void Append(std::string_view tones);
  void Clear() { queue_.clear(); }
  bool Empty() const { return queue_.empty(); }
  const std::string& Pending() const { return queue_; }

  // One tick.
  void Tick(platform::SoundSink& sink);

  static unsigned Hertz(unsigned char code) { return (code - 127u) * 100u; }

 private:
  std::string queue_;
};

}  // namespace qx::screen
