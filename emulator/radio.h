// The radio side of an emulated TNC: where its AX.25 frames go and come from.
// A radio only queues on Transmit; Service() moves whatever is due (reads
// descriptors, advances the simulated channel) and hands received frames to
// the receiver. Nothing blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ax25_frame.h"

namespace qx::emulator {

// The channel-access parameters a TNC gives its radio (units of 10 ms where
// a time, persistence 0..255 as in KISS).
struct RadioParameters {
  int txDelay = 25;
  int persistence = 63;
  int slotTime = 10;
  int txTail = 0;
  bool fullDuplex = false;
  bool operator==(const RadioParameters&) const = default;
};

class Radio {
 public:
  using Receiver = std::function<void(const Bytes& frame)>;
  virtual ~Radio() = default;

  virtual void SetReceiver(Receiver receiver) { receiver_ = std::move(receiver); }
  // Queues one AX.25 frame (without FCS) for the air.
  virtual void Transmit(const Bytes& frame) = 0;
  virtual void SetParameters(const RadioParameters& params) { params_ = params; }
  // Does what is due now; received frames reach the receiver from here.
  virtual void Service() = 0;
  // Monotonic ms of the next thing Service() must do by time, or -1.
  virtual std::int64_t NextDeadlineMs() const { return -1; }
  // Descriptor the standalone program should wait on (readable), or -1.
  virtual int Descriptor() const { return -1; }
  // Estimated ms until what is queued now has left the transmitter; the
  // link layer starts its T1 from there so a slow channel gives no false
  // retries.
  virtual std::int64_t QueueDelayMs() const { return 0; }
  // Air time of one frame of `bytes` inside a transmission, or 0 when the
  // radio does not know its bit rate. A peer's burst of frames comes one
  // such time apart, so the acknowledgement waits that long for the next.
  virtual std::int64_t FrameAirTimeMs(std::size_t bytes) const {
    (void)bytes;
    return 0;
  }
  // How long a frame of `bytes` that was just heard kept the channel busy,
  // or 0 where the radio does not say (the simulated channel counts its own
  // busy time). A link's T1 waits that much longer: nobody could answer it
  // while the frame was on the air.
  virtual std::int64_t HeardAirTimeMs(std::size_t bytes) const {
    (void)bytes;
    return 0;
  }
  // The TNC's own call (channel 0), so scripted stations know whom to call.
  virtual void SetOwnCall(const std::string& call) { (void)call; }
  // Empty while working; otherwise why the radio cannot be used.
  virtual std::string Error() const { return ""; }

 protected:
  void Deliver(const Bytes& frame) {
    if (receiver_) receiver_(frame);
  }
  Receiver receiver_;
  RadioParameters params_;
};

}  // namespace qx::emulator
