// A simulated radio channel in the process: any number of emulated TNCs and
// scripted stations share it. It has a bit rate (0 = unlimited), a delay and
// a frame-loss rate, and does p-persistent channel access with each radio's
// TX delay, persistence and slot time, so timing and retries can be seen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "emulator/radio.h"

namespace qx::emulator {

struct SimChannelConfig {
  int bitRate = 1200;     // bits per second; 0 = unlimited (no air time)
  int delayMs = 20;       // from the end of a frame to its reception
  double loss = 0.0;      // probability 0..1 that a receiver misses a frame
  std::uint32_t seed = 1;
};

// Something on the channel that runs by itself (a scripted station).
class SimNode {
 public:
  virtual ~SimNode() = default;
  virtual void Service() = 0;
  virtual std::int64_t NextDeadlineMs() const = 0;
};

class SimChannel {
 public:
  explicit SimChannel(const SimChannelConfig& config);
  ~SimChannel();
  SimChannel(const SimChannel&) = delete;
  SimChannel& operator=(const SimChannel&) = delete;

  // A radio on this channel. The radio keeps the channel alive.
  static std::unique_ptr<Radio> Attach(const std::shared_ptr<SimChannel>& channel);
  // A radio for a node the channel owns (no ownership cycle).
  std::unique_ptr<Radio> AttachInternal();
  void AddNode(std::unique_ptr<SimNode> node);

  void Service();
  std::int64_t NextDeadlineMs() const;

  const SimChannelConfig& config() const { return config_; }
  // The call of the first emulated TNC that has set one (other than NOCALL).
  std::string HomeCall() const;
  void set_loss(double loss) { config_.loss = loss; }
  // Tests: a frame for which the filter returns true is lost for everyone.
  using Filter = std::function<bool(const Bytes& frame)>;
  void set_filter(Filter filter) { filter_ = std::move(filter); }
  std::uint64_t frames_sent() const { return framesSent_; }
  std::uint64_t frames_lost() const { return framesLost_; }

 private:
  friend class SimRadio;
  struct Port {
    int id;
    Radio* radio;  // the SimRadio; its receiver gets the frames
    std::deque<Bytes> queue;
    std::int64_t nextTry = 0;
    RadioParameters params;
    std::string call;
  };
  struct Delivery {
    std::int64_t at;
    std::uint64_t seq;
    int port;
    Bytes frame;
  };

  int AddPort(Radio* radio);
  void RemovePort(int id);
  Port* FindPort(int id);
  void Queue(int port, const Bytes& frame);
  void SetParams(int port, const RadioParameters& params);
  void SetCall(int port, const std::string& call);
  std::int64_t QueueDelay(int port) const;
  void DeliverTo(int port, const Bytes& frame);
  std::int64_t AirTimeMs(std::size_t bytes) const;
  void TryTransmit(Port& port, std::int64_t now);

  SimChannelConfig config_;
  std::mt19937 rng_;
  std::vector<Port> ports_;
  std::vector<Delivery> deliveries_;  // a min-heap on (at, seq)
  std::vector<std::unique_ptr<SimNode>> nodes_;
  std::int64_t busyUntil_ = 0;
  std::uint64_t seq_ = 0;
  int nextPort_ = 1;
  bool inService_ = false;
  Filter filter_;
  std::uint64_t framesSent_ = 0;
  std::uint64_t framesLost_ = 0;
};

}  // namespace qx::emulator
