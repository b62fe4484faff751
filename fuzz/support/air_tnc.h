// An emulated TNC in host mode whose radio is the fuzz input: frames are
// handed to it as if heard on the air, what it sends is only counted, and
// every answer on its host line must be whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "emulator/ax25_frame.h"
#include "emulator/radio.h"
#include "emulator/tnc.h"
#include "platform/clock.h"

namespace qx::fuzzing {

class AirRadio : public emulator::Radio {
 public:
  void Transmit(const emulator::Bytes& frame) override {
    ++sent;
    if (frame.size() > 400) std::abort();  // 8 digipeaters, control, PID and 256 bytes
  }
  void Service() override {}
  void Hear(const emulator::Bytes& frame) { Deliver(frame); }
  std::size_t sent = 0;
};

// The clock of every run; time only moves when the input says so.
inline platform::FakeClock& FuzzClock() {
  static platform::FakeClock* clock = [] {
    auto* c = new platform::FakeClock();
    platform::SetClock(c);
    return c;
  }();
  return *clock;
}

class AirTnc {
 public:
  AirTnc() {
    FuzzClock();
    emulator::TncConfig config;
    config.channels = 4;
    config.call = "DL1ABC";
    auto radio = std::make_unique<AirRadio>();
    radio_ = radio.get();
    tnc_ = std::make_unique<emulator::Tnc>(config, std::move(radio));
    tnc_->Input("\x1bJHOST1\r");
    tnc_->TakeOutput();
    Command(0, "I DL1ABC");
  }

  AirRadio& Radio() { return *radio_; }
  emulator::Tnc& Tnc() { return *tnc_; }

  // One host-mode frame; the answer must be exactly one whole answer.
  void Frame(int channel, bool command, const std::string& text) {
    if (text.empty() || text.size() > 256) return;
    emulator::Bytes frame{static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(command ? 1 : 0),
                          static_cast<std::uint8_t>(text.size() - 1)};
    frame.insert(frame.end(), text.begin(), text.end());
    tnc_->Input(frame.data(), frame.size());
    emulator::Bytes out = tnc_->TakeOutput();
    if (AnswerLength(out) != out.size()) std::abort();
  }
  void Command(int channel, const std::string& text) { Frame(channel, true, text); }

  // Polls every channel as the station does until each has nothing left.
  void Drain() {
    for (int channel = 0; channel <= 4; ++channel) {
      for (int i = 0; i < 1000; ++i) {
        tnc_->Input(emulator::Bytes{static_cast<std::uint8_t>(channel), 1, 0, 'G'}.data(), 4);
        emulator::Bytes out = tnc_->TakeOutput();
        if (AnswerLength(out) != out.size()) std::abort();
        if (out.size() >= 2 && out[1] == 0) break;
      }
    }
  }

  void Pass(std::int64_t ms) {
    FuzzClock().AdvanceMs(ms);
    tnc_->Service();
  }

 private:
  // The length of the one answer at the front, or SIZE_MAX when it is cut.
  static std::size_t AnswerLength(const emulator::Bytes& b) {
    if (b.size() < 2) return SIZE_MAX;
    const std::uint8_t code = b[1];
    if (code == 0) return 2;
    if (code >= 1 && code <= 5) {
      for (std::size_t i = 2; i < b.size(); ++i) {
        if (b[i] == 0) return i + 1;
      }
      return SIZE_MAX;
    }
    if (code == 6 || code == 7) return b.size() < 3 ? SIZE_MAX : 3u + b[2] + 1u;
    return SIZE_MAX;
  }

  AirRadio* radio_ = nullptr;
  std::unique_ptr<emulator::Tnc> tnc_;
};

}  // namespace qx::fuzzing
