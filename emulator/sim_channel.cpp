/*
 * Simulates a shared radio channel in memory: what one port sends, the others hear after its air
 * time, unless it is lost. Frames wait in their port's queue until Service lets the port transmit;
 * TryTransmit then turns the queue into timed deliveries on a heap, and a later round or call of
 * Service hands those that are due to the receivers. The ports share busyUntil_, which makes them
 * wait for each other, and one random generator. Nothing moves between calls, so the owner must
 * call Service again by NextDeadlineMs.
 */
#include "emulator/sim_channel.h"

#include <algorithm>

#include "platform/clock.h"

namespace qx::emulator {

namespace {
std::int64_t NowMs() { return qx::platform::TheClock().MonotonicMs(); }

// The standard heap keeps the largest element in front, so comparing by "later" puts the earliest
// delivery there. Equal times fall back to the sequence number, which keeps frames in the order
// they were sent.
bool Later(const auto& a, const auto& b) {
  return a.at != b.at ? a.at > b.at : a.seq > b.seq;
}
}  // namespace

class SimRadio : public Radio {
 public:
  SimRadio(SimChannel* channel, std::shared_ptr<SimChannel> keep)
      : channel_(channel), keep_(std::move(keep)) {
    id_ = channel_->AddPort(this);
  }
  ~SimRadio() override { channel_->RemovePort(id_); }
  void Transmit(const Bytes& frame) override { channel_->Queue(id_, frame); }
  void SetParameters(const RadioParameters& params) override {
    Radio::SetParameters(params);
    channel_->SetParams(id_, params);
  }
  void Service() override { channel_->Service(); }
  void SetOwnCall(const std::string& call) override { channel_->SetCall(id_, call); }
  std::int64_t NextDeadlineMs() const override { return channel_->NextDeadlineMs(); }
  std::int64_t QueueDelayMs() const override { return channel_->QueueDelay(id_); }
  void Receive(const Bytes& frame) { Deliver(frame); }

 private:
  SimChannel* channel_;
  std::shared_ptr<SimChannel> keep_;
  int id_ = 0;
};

SimChannel::SimChannel(const SimChannelConfig& config) : config_(config), rng_(config.seed) {}

SimChannel::~SimChannel() {
  // Nodes own internal radios that unregister themselves from ports_.
  nodes_.clear();
}

std::unique_ptr<Radio> SimChannel::Attach(const std::shared_ptr<SimChannel>& channel) {
  return std::make_unique<SimRadio>(channel.get(), channel);
}

// No shared pointer here: the channel owns its nodes and they own these radios, so a counted
// reference back would keep the channel alive for good.
std::unique_ptr<Radio> SimChannel::AttachInternal() { return std::make_unique<SimRadio>(this, nullptr); }

void SimChannel::AddNode(std::unique_ptr<SimNode> node) { nodes_.push_back(std::move(node)); }

int SimChannel::AddPort(Radio* radio) {
  Port p;
  p.id = nextPort_++;
  p.radio = radio;
  ports_.push_back(std::move(p));
  return ports_.back().id;
}

// Deliveries still on the heap for this port are left there. Ids are not reused, so DeliverTo
// finds no port for them and drops them.
void SimChannel::RemovePort(int id) {
  ports_.erase(std::remove_if(ports_.begin(), ports_.end(), [id](const Port& p) { return p.id == id; }),
               ports_.end());
}

SimChannel::Port* SimChannel::FindPort(int id) {
  for (Port& p : ports_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void SimChannel::Queue(int id, const Bytes& frame) {
  Port* p = FindPort(id);
  if (p == nullptr) return;
  // Never moves nextTry back: it may still hold the end of the port's own last transmission.
  if (p->queue.empty()) p->nextTry = std::max(p->nextTry, NowMs());
  p->queue.push_back(frame);
}

void SimChannel::SetParams(int id, const RadioParameters& params) {
  if (Port* p = FindPort(id)) p->params = params;
}

void SimChannel::SetCall(int id, const std::string& call) {
  if (Port* p = FindPort(id)) p->call = call;
}

std::string SimChannel::HomeCall() const {
  for (const Port& p : ports_) {
    if (!p.call.empty() && p.call != "NOCALL") return p.call;
  }
  return "";
}

// At 1200 bit/s a frame of 100 bytes takes 104 * 8 * 1.05 / 1200 s = 728 ms. A bit rate of 0 means
// an unlimited channel.
std::int64_t SimChannel::AirTimeMs(std::size_t bytes) const {
  if (config_.bitRate <= 0) return 0;
  // Flags, FCS and bit stuffing make a frame about this much longer.
  return static_cast<std::int64_t>((bytes + 4) * 8 * 1000 * 105 / 100 / static_cast<std::size_t>(config_.bitRate));
}

// Frames already sent have left the queue and are covered by busyUntil_. Waits from persistence
// draws are not foreseen, so this is an estimate.
std::int64_t SimChannel::QueueDelay(int id) const {
  for (const Port& p : ports_) {
    if (p.id != id) continue;
    std::size_t bytes = 0;
    for (const Bytes& f : p.queue) bytes += f.size() + 4;
    std::int64_t wait = std::max<std::int64_t>(0, busyUntil_ - NowMs());
    std::int64_t keyUp = config_.bitRate > 0 ? p.params.txDelay * 10 : 0;
    return wait + keyUp + AirTimeMs(bytes);
  }
  return 0;
}

void SimChannel::DeliverTo(int id, const Bytes& frame) {
  if (Port* p = FindPort(id)) static_cast<SimRadio*>(p->radio)->Receive(frame);
}

// Once the port gets the channel, its whole queue goes out as one transmission with a single TX
// delay and tail.
void SimChannel::TryTransmit(Port& port, std::int64_t now) {
  if (port.queue.empty() || port.nextTry > now) return;
  if (busyUntil_ > now && !port.params.fullDuplex) {
    port.nextTry = busyUntil_;
    return;
  }
  // p-persistence: with an unlimited channel there is nothing to avoid.
  if (config_.bitRate > 0) {
    // The draw is 0..255, so a persistence of 63 sends on 64 of 256 draws, a quarter. The wait is
    // at least 1 ms, or a slot time of 0 would make the port due again at once.
    int draw = static_cast<int>(rng_() & 0xFF);
    if (draw > port.params.persistence) {
      port.nextTry = now + std::max(1, port.params.slotTime * 10);
      return;
    }
  }
  std::int64_t t = now + (config_.bitRate > 0 ? port.params.txDelay * 10 : 0);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  while (!port.queue.empty()) {
    Bytes frame = std::move(port.queue.front());
    port.queue.pop_front();
    // Advanced before the loss checks, since a lost frame fills the air too. Two frames of 100
    // bytes at 1200 bit/s with a TX delay of 25 end 978 and 1706 ms after `now`.
    t += AirTimeMs(frame.size());
    ++framesSent_;
    if (filter_ && filter_(frame)) {
      ++framesLost_;
      continue;
    }
    for (const Port& other : ports_) {
      if (other.id == port.id) continue;
      // Drawn for each receiver, so one station may hear a frame that another misses.
      if (config_.loss > 0 && chance(rng_) < config_.loss) {
        ++framesLost_;
        continue;
      }
      deliveries_.push_back(Delivery{t + config_.delayMs, seq_++, other.id, frame});
      std::push_heap(deliveries_.begin(), deliveries_.end(), [](const Delivery& a, const Delivery& b) { return Later(a, b); });
    }
  }
  t += config_.bitRate > 0 ? port.params.txTail * 10 : 0;
  // A full-duplex port may send during a longer transmission of another port, whose end must not
  // be cut short.
  busyUntil_ = std::max(busyUntil_, t);
  port.nextTry = t;
}

void SimChannel::Service() {
  // Nodes and receivers hold radios whose Service leads back here; the nested call returns and the
  // outer loop does the work.
  if (inService_) return;
  inService_ = true;
  // Receivers answer by queueing, so a few rounds settle everything due now.
  for (int round = 0; round < 8; ++round) {
    std::int64_t now = NowMs();
    bool did = false;
    while (!deliveries_.empty() && deliveries_.front().at <= now) {
      std::pop_heap(deliveries_.begin(), deliveries_.end(), [](const Delivery& a, const Delivery& b) { return Later(a, b); });
      Delivery d = std::move(deliveries_.back());
      deliveries_.pop_back();
      DeliverTo(d.port, d.frame);
      did = true;
    }
    for (auto& node : nodes_) node->Service();
    for (std::size_t i = 0; i < ports_.size(); ++i) {
      if (!ports_[i].queue.empty() && ports_[i].nextTry <= now) {
        TryTransmit(ports_[i], now);
        did = true;
      }
    }
    // After eight rounds whatever is left stays queued, and NextDeadlineMs reports it as already
    // due.
    bool dueNow = !deliveries_.empty() && deliveries_.front().at <= now;
    if (!did && !dueNow) break;
  }
  inService_ = false;
}

// The earliest of the next delivery, the next try of a port with frames queued and the nodes' own
// deadlines. Negative times are skipped, so an idle node's -1 does not hide a real deadline.
std::int64_t SimChannel::NextDeadlineMs() const {
  std::int64_t next = -1;
  auto take = [&next](std::int64_t t) {
    if (t >= 0 && (next < 0 || t < next)) next = t;
  };
  if (!deliveries_.empty()) take(deliveries_.front().at);
  for (const Port& p : ports_) {
    if (!p.queue.empty()) take(p.nextTry);
  }
  for (const auto& node : nodes_) take(node->NextDeadlineMs());
  return next;
}

}  // namespace qx::emulator
