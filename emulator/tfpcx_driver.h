// The station's TFPCX kind of port: one emulated TNC in the station's own
// process behind the three driver functions.
//
//   Status()  a byte can be read (the answer to the last frame is there)
//   Read()    the next byte; 0 when nothing waits
//   Write(b)  one byte to the TNC; a frame is answered as soon as its last
//             byte is written
//
// Nothing runs by itself: the protocol timers and the radio advance when the
// station writes a frame or asks Status(), so the station's poll cycle
// drives them. The station's poller can wait on Descriptor() and wake at
// NextDeadlineMs() when it has nothing else to do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "emulator/radio_setting.h"
#include "emulator/tnc.h"

namespace qx::emulator {

class TfpcxDriver {
 public:
  // The emulator for a port whose emuN text is `radioText` ("" = "sim").
  // Null with a readable reason in `error` when the text or the station
  // file is bad.
  static std::unique_ptr<TfpcxDriver> Create(const std::string& radioText, const RadioContext& context,
                                             std::string* error, const TncConfig& config = TncConfig{});
  explicit TfpcxDriver(std::unique_ptr<Tnc> tnc) : tnc_(std::move(tnc)) {}

  bool Status() {
    if (!tnc_->OutputReady()) tnc_->Service();
    return tnc_->OutputReady();
  }
  std::uint8_t Read() { return tnc_->TakeByte(); }
  void Write(std::uint8_t byte) { tnc_->Input(byte); }

  int Descriptor() const { return tnc_->radio() ? tnc_->radio()->Descriptor() : -1; }
  std::int64_t NextDeadlineMs() const { return tnc_->NextDeadlineMs(); }
  // Empty while the radio works; otherwise why not (shown to the operator).
  std::string RadioError() const { return tnc_->radio() ? tnc_->radio()->Error() : ""; }
  Tnc& tnc() { return *tnc_; }

 private:
  std::unique_ptr<Tnc> tnc_;
};

}  // namespace qx::emulator
