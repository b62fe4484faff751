// The poll cycle: only the station asks, and the TNC answers. An object
// whose last poll returned something is asked again at the next idle call
// (the re-poll); when several have more, the re-polls take them in turn, so
// a busy monitor and a channel that streams share the line. Besides, one
// cycle per update interval polls every port buffer and the next channel
// in turn, however busy the re-poll is.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace qx::tnc {

// Anything polled: a channel (1..4) or a port buffer (101..104).
class Pollable {
 public:
  virtual ~Pollable() = default;
  virtual void Poll() = 0;
  virtual std::uint8_t PollCode() const = 0;
};

// The station-wide pending-data marker: the ContentCode to poll again, or
// 255 for none. A poll that returned something sets it to its own code;
// the scheduler gathers the codes it finds there and keeps the marker set
// while any of them is still to be asked again.
constexpr std::uint8_t kNoPending = 255;
std::uint8_t& PendingData();

class PollScheduler {
 public:
  // The port buffers (port order) and the channels (channel order).
  void SetObjects(std::vector<Pollable*> portBuffers, std::vector<Pollable*> channels);
  // After the cycle's channel poll: advances a file send on that channel.
  void SetAfterChannelPoll(std::function<void(int channelNumber)> hook) { afterChannelPoll_ = std::move(hook); }
  // At each wrap of the channel index: the held links are examined.
  void SetAtWrap(std::function<void()> hook) { atWrap_ = std::move(hook); }

  // The re-poll: polls the next object that had more, once. True when it
  // did.
  bool RePoll();
  // Whether a cycle may run now: every idle call until the first cycle is
  // complete, then at most once per `updateInterval` ticks.
  bool CycleDue(std::uint32_t nowTicks, std::uint32_t updateInterval) const;
  // One cycle (nothing while a key waits); a pending re-poll does not hold
  // it back.
  void PollCycle(std::uint32_t nowTicks);

  // Whether an object is to be asked again.
  bool Pending() const;
  bool FirstCycleDone() const { return firstCycleDone_; }
  int ChannelIndex() const { return channelIndex_; }

 private:
  void RunCycle();
  // Takes the code the marker holds into the objects to ask again.
  void TakeMarker();
  // Polls one object: it leaves the objects to ask again, and joins them
  // at the end when its poll returned something.
  void PollOne(Pollable& p);
  // The marker again from the objects to ask again.
  void SetMarker();
  Pollable* Find(std::uint8_t code) const;

  std::vector<Pollable*> portBuffers_;
  std::vector<Pollable*> channels_;
  std::function<void(int)> afterChannelPoll_;
  std::function<void()> atWrap_;
  std::deque<std::uint8_t> again_;  // codes to ask again, in turn
  int channelIndex_ = 0;  // the last channel polled, 0 before the first
  bool firstCycleDone_ = false;
  bool ranOnce_ = false;
  std::uint32_t lastCycleTicks_ = 0;
};

}  // namespace qx::tnc
