/*
 * Wraps payloads in KISS frames and recovers frames from a byte stream. Feed keeps its buffer and
 * flags between calls, so a frame may arrive split anywhere, even inside an escape; each FEND
 * makes Finish deliver or discard the gathered bytes and reset that state.
 */
#include "emulator/kiss.h"

namespace qx::emulator::kiss {

Bytes Encode(std::uint8_t command, const std::uint8_t* data, std::size_t size) {
  Bytes out;
  out.reserve(size + 8);
  out.push_back(kFend);
  out.push_back(command);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kFend) {
      out.push_back(kFesc);
      out.push_back(kTfend);
    } else if (data[i] == kFesc) {
      out.push_back(kFesc);
      out.push_back(kTfesc);
    } else {
      out.push_back(data[i]);
    }
  }
  out.push_back(kFend);
  return out;
}

Bytes EncodeParameter(Command command, std::uint8_t value, int port) {
  // Return is a fixed byte, so value and port are ignored.
  if (command == kReturn) return Bytes{kFend, kReturn, kFend};
  return Encode(CommandByte(command, port), &value, 1);
}

// Needs a command byte and at least one payload byte, so back-to-back FENDs deliver nothing.
void Decoder::Finish() {
  if (overflow_) {
    ++dropped_;
  } else if (buffer_.size() > 1 && (buffer_[0] & 0x0F) == kData && (buffer_[0] >> 4) == port_) {
    Bytes frame(buffer_.begin() + 1, buffer_.end());
    sink_(frame);
  }
  buffer_.clear();
  escape_ = false;
  overflow_ = false;
}

void Decoder::Feed(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (b == kFend) {
      Finish();
      continue;
    }
    if (escape_) {
      escape_ = false;
      if (b == kTfend) b = kFend;
      else if (b == kTfesc) b = kFesc;
      // Any other byte after FESC is a protocol error; keep it as it came.
    } else if (b == kFesc) {
      escape_ = true;
      continue;
    }
    if (overflow_) continue;
    // The extra one is for the command byte: a limit of 400 allows 401 bytes.
    if (buffer_.size() >= max_ + 1) {
      overflow_ = true;
      buffer_.clear();
      continue;
    }
    buffer_.push_back(b);
  }
}

}  // namespace qx::emulator::kiss
