// KISS framing between the emulator and a KISS modem: FEND-delimited frames,
// FESC escapes, a command byte (port in the high nibble, command below).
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
inline Bytes EncodeData(const Bytes& frame) { return Encode(kData, frame.data(), frame.size()); }
Bytes EncodeParameter(Command command, std::uint8_t value);

// Stream decoder: feed bytes as they come; every complete data frame of
// port 0 is handed to the sink. Frames longer than the limit are dropped
// whole, so a modem that loses a FEND cannot make us grow without bound.
class Decoder {
 public:
  using Sink = std::function<void(const Bytes& frame)>;
  explicit Decoder(Sink sink, std::size_t maxFrame = 400) : sink_(std::move(sink)), max_(maxFrame) {}
  void Feed(const std::uint8_t* data, std::size_t size);
  std::uint64_t dropped() const { return dropped_; }

 private:
  void Finish();
  Sink sink_;
  std::size_t max_;
  Bytes buffer_;
  bool escape_ = false;
  bool overflow_ = false;
  std::uint64_t dropped_ = 0;
};

}  // namespace qx::emulator::kiss
