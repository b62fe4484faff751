// KISS framing between the emulator and a KISS modem: FEND-delimited frames,
// FESC escapes, a command byte (port in the high nibble, command below). A
// modem with several radio channels numbers them as KISS ports 0..15.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "emulator/ax25_frame.h"

namespace qx::emulator::kiss {

constexpr std::uint8_t kFend = 0xC0;
constexpr std::uint8_t kFesc = 0xDB;
constexpr std::uint8_t kTfend = 0xDC;
constexpr std::uint8_t kTfesc = 0xDD;

enum Command : std::uint8_t {
  kData = 0x00,
  kTxDelay = 0x01,
  kPersistence = 0x02,
  kSlotTime = 0x03,
  kTxTail = 0x04,
  kFullDuplex = 0x05,
  kSetHardware = 0x06,
  kReturn = 0xFF,
};

// One frame: command byte then the payload, escaped and framed.
Bytes Encode(std::uint8_t command, const std::uint8_t* data, std::size_t size);
constexpr int kMaxPort = 15;
inline std::uint8_t CommandByte(Command command, int port) {
  return static_cast<std::uint8_t>((port & 0x0F) << 4 | command);
}
inline Bytes EncodeData(const Bytes& frame, int port = 0) {
  return Encode(CommandByte(kData, port), frame.data(), frame.size());
}
Bytes EncodeParameter(Command command, std::uint8_t value, int port = 0);

// Stream decoder: feed bytes as they come; every complete data frame of
// its port is handed to the sink (the other ports' frames are not ours). Frames longer than the limit are dropped
// whole, so a modem that loses a FEND cannot make us grow without bound.
class Decoder {
 public:
  using Sink = std::function<void(const Bytes& frame)>;
  explicit Decoder(Sink sink, std::size_t maxFrame = 400, int port = 0)
      : sink_(std::move(sink)), max_(maxFrame), port_(port) {}
  void Feed(const std::uint8_t* data, std::size_t size);
  std::uint64_t dropped() const { return dropped_; }

 private:
  void Finish();
  Sink sink_;
  std::size_t max_;
  int port_;
  Bytes buffer_;
  bool escape_ = false;
  bool overflow_ = false;
  std::uint64_t dropped_ = 0;
};

}  // namespace qx::emulator::kiss
