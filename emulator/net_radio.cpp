#include "emulator/net_radio.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "emulator/kiss.h"
#include "platform/clock.h"
#include "platform/serial.h"

namespace qx::emulator {

namespace {

constexpr std::int64_t kRetryMs = 5000;
constexpr std::size_t kMaxPending = 64 * 1024;  // a stalled peer cannot make us grow
// Reads per Service call: a peer that sends without pause must not hold the
// station in one call; what is left wakes the poller again at once.
constexpr int kReadsPerService = 32;

std::int64_t NowMs() { return qx::platform::TheClock().MonotonicMs(); }

// FCS and flags, and a twentieth more for bit stuffing.
std::int64_t AirTimeAt(int bitRate, std::size_t bytes) {
  return static_cast<std::int64_t>(bytes + 4) * 8 * 21 / 20 * 1000 / bitRate;
}

bool Resolve(const std::string& host, int port, int type, sockaddr_storage* out, socklen_t* len, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = type;
  addrinfo* res = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &res);
  if (rc != 0 || res == nullptr) {
    *error = "cannot resolve " + host + ": " + gai_strerror(rc);
    return false;
  }
  std::memcpy(out, res->ai_addr, res->ai_addrlen);
  *len = res->ai_addrlen;
  freeaddrinfo(res);
  return true;
}

// Shared by the two KISS sides: a byte stream with a KISS decoder.
class KissStreamRadio : public Radio {
 public:
  KissStreamRadio(int airBitRate, int kissPort)
      : airBitRate_(airBitRate), kissPort_(kissPort), decoder_([this](const Bytes& f) { Deliver(f); }, 400, kissPort) {}
  ~KissStreamRadio() override { Close(); }

  void Transmit(const Bytes& frame) override {
    if (fd_ < 0 || connecting_) {
      ++dropped_;
      return;
    }
    Queue(kiss::EncodeData(frame, kissPort_));
    Flush();
    CountAirTime(frame.size());
  }
  // A KISS modem never says when a frame has left; what we gave it takes
  // its air time at the modem's bit rate, and a peer cannot answer sooner.
  std::int64_t QueueDelayMs() const override { return std::max<std::int64_t>(0, airUntil_ - NowMs()); }
  void SetParameters(const RadioParameters& params) override {
    Radio::SetParameters(params);
    if (fd_ >= 0 && !connecting_) SendParameters();
  }
  void Service() override {
    if (fd_ < 0) {
      if (NowMs() >= retryAt_) {
        retryAt_ = NowMs() + kRetryMs;
        Open();
      }
      return;
    }
    if (connecting_) {
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, 0) <= 0) return;
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err != 0) {
        Fail(std::string("cannot connect: ") + std::strerror(err));
        return;
      }
      connecting_ = false;
      error_.clear();
      SendParameters();
    }
    std::uint8_t buf[2048];
    for (int reads = 0; reads < kReadsPerService; ++reads) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) {
        decoder_.Feed(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) {
        // A raw line reads at least one byte or fails with EAGAIN, so 0 is
        // a hang-up there too (a USB adapter pulled, the far end closed);
        // left open, its descriptor would wake every poll at once.
        Fail(stream_ ? "connection closed by the modem" : "device hung up");
        return;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Fail(std::string("read: ") + std::strerror(errno));
        return;
      }
      break;
    }
    Flush();
  }
  int Descriptor() const override { return fd_; }
  std::int64_t NextDeadlineMs() const override { return fd_ < 0 ? retryAt_ : -1; }
  std::string Error() const override { return error_; }

 protected:
  virtual void Open() = 0;
  // 0 when the modem's bit rate is not known.
  std::int64_t FrameAirTimeMs(std::size_t bytes) const override {
    return airBitRate_ > 0 ? AirTimeAt(airBitRate_, bytes) : 0;
  }
  // A frame heard from the modem: its own air time, without the sender's
  // TX delay, which we cannot know. Where the bit rate is not known, that of
  // 1200 bit/s, the slowest in common use: T1 may then wait longer than it
  // need while the channel is busy, but does not poll into a long frame.
  std::int64_t HeardAirTimeMs(std::size_t bytes) const override {
    return airBitRate_ > 0 ? FrameAirTimeMs(bytes) : AirTimeAt(kUnknownBitRateAssumed, bytes);
  }
  void CountAirTime(std::size_t bytes) {
    if (airBitRate_ <= 0) return;
    // Each frame as its own transmission (TX delay and tail): rather too
    // long than a T1 that runs out while the frame is still on the air.
    std::int64_t start = std::max(NowMs(), airUntil_);
    airUntil_ = start + (params_.txDelay + params_.txTail) * 10LL + FrameAirTimeMs(bytes);
  }
  void Fail(const std::string& why) {
    error_ = why;
    Close();
    retryAt_ = NowMs() + kRetryMs;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    connecting_ = false;
    pending_.clear();
  }
  void SendParameters() {
    Queue(kiss::EncodeParameter(kiss::kTxDelay, static_cast<std::uint8_t>(params_.txDelay), kissPort_));
    Queue(kiss::EncodeParameter(kiss::kPersistence, static_cast<std::uint8_t>(params_.persistence), kissPort_));
    Queue(kiss::EncodeParameter(kiss::kSlotTime, static_cast<std::uint8_t>(params_.slotTime), kissPort_));
    // A tail of 0 leaves the modem's own: a modem keyed by PTT would cut
    // the end of every frame with none (direwolf warns of it).
    if (params_.txTail > 0)
      Queue(kiss::EncodeParameter(kiss::kTxTail, static_cast<std::uint8_t>(params_.txTail), kissPort_));
    Queue(kiss::EncodeParameter(kiss::kFullDuplex, params_.fullDuplex ? 1 : 0, kissPort_));
    Flush();
  }
  void Queue(const Bytes& b) {
    if (pending_.size() + b.size() > kMaxPending) {
      ++dropped_;
      return;
    }
    pending_.insert(pending_.end(), b.begin(), b.end());
  }
  void Flush() {
    while (fd_ >= 0 && !pending_.empty()) {
      ssize_t n = write(fd_, pending_.data(), pending_.size());
      if (n > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + n);
      } else {
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Fail(std::string("write: ") + std::strerror(errno));
        return;
      }
    }
  }

  int fd_ = -1;
  bool connecting_ = false;
  bool stream_ = true;
  int airBitRate_;
  int kissPort_;
  std::int64_t airUntil_ = 0;
  std::int64_t retryAt_ = 0;
  std::string error_;
  kiss::Decoder decoder_;
  Bytes pending_;
  std::uint64_t dropped_ = 0;
};

class KissTcpRadio : public KissStreamRadio {
 public:
  KissTcpRadio(std::string host, int port, int airBitRate, int kissPort)
      : KissStreamRadio(airBitRate, kissPort), host_(std::move(host)), port_(port) {
    Open();
  }

 protected:
  void Open() override {
    sockaddr_storage addr{};
    socklen_t len = 0;
    std::string why;
    if (!Resolve(host_, port_, SOCK_STREAM, &addr, &len, &why)) {
      error_ = why;
      retryAt_ = NowMs() + kRetryMs;
      return;
    }
    fd_ = socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      Fail(std::string("socket: ") + std::strerror(errno));
      return;
    }
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
      connecting_ = false;
      error_.clear();
      SendParameters();
    } else if (errno == EINPROGRESS) {
      connecting_ = true;
      error_ = "connecting to " + host_ + ":" + std::to_string(port_);
    } else {
      Fail("cannot connect to " + host_ + ":" + std::to_string(port_) + ": " + std::strerror(errno));
    }
  }

 private:
  std::string host_;
  int port_;
};


class KissSerialRadio : public KissStreamRadio {
 public:
  KissSerialRadio(std::string device, int baud, int airBitRate, int kissPort)
      : KissStreamRadio(airBitRate, kissPort), device_(std::move(device)), baud_(baud) {
    stream_ = false;
    Open();
  }

 protected:
  void Open() override {
    fd_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      Fail("cannot open " + device_ + ": " + std::strerror(errno));
      return;
    }
    platform::serial::MakeRawLine(fd_, baud_);
    error_.clear();
    SendParameters();
  }

 private:
  std::string device_;
  int baud_;
};

class AxudpRadio : public Radio {
 public:
  AxudpRadio(int localPort, std::string host, int port) : localPort_(localPort), host_(std::move(host)), port_(port) { Open(); }
  ~AxudpRadio() override {
    if (fd_ >= 0) close(fd_);
  }
  void Transmit(const Bytes& frame) override {
    if (fd_ < 0) return;
    Bytes d = frame;
    AppendFcs(&d);
    sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&peer_), peerLen_);
  }
  void Service() override {
    if (fd_ < 0) {
      if (NowMs() >= retryAt_) Open();
      return;
    }
    std::uint8_t buf[2048];
    for (int reads = 0; reads < kReadsPerService; ++reads) {
      sockaddr_storage from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) break;
      if (!FromPeer(from)) continue;
      if (std::optional<Bytes> frame = AxudpFrame(buf, static_cast<std::size_t>(n))) Deliver(*frame);
    }
  }
  int Descriptor() const override { return fd_; }
  std::int64_t NextDeadlineMs() const override { return fd_ < 0 ? retryAt_ : -1; }
  std::string Error() const override { return error_; }

 private:
  bool FromPeer(const sockaddr_storage& from) const {
    if (from.ss_family != peer_.ss_family) {
      // An IPv4 peer may arrive mapped into IPv6; compare the address only.
      return false;
    }
    if (from.ss_family == AF_INET) {
      auto* a = reinterpret_cast<const sockaddr_in*>(&from);
      auto* b = reinterpret_cast<const sockaddr_in*>(&peer_);
      return a->sin_addr.s_addr == b->sin_addr.s_addr;
    }
    if (from.ss_family == AF_INET6) {
      auto* a = reinterpret_cast<const sockaddr_in6*>(&from);
      auto* b = reinterpret_cast<const sockaddr_in6*>(&peer_);
      return std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0;
    }
    return false;
  }
  void Open() {
    retryAt_ = NowMs() + kRetryMs;
    if (!Resolve(host_, port_, SOCK_DGRAM, &peer_, &peerLen_, &error_)) return;
    fd_ = socket(peer_.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      error_ = std::string("socket: ") + std::strerror(errno);
      return;
    }
    sockaddr_storage local{};
    socklen_t len = 0;
    if (peer_.ss_family == AF_INET6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&local);
      a->sin6_family = AF_INET6;
      a->sin6_addr = in6addr_any;
      a->sin6_port = htons(static_cast<std::uint16_t>(localPort_));
      len = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&local);
      a->sin_family = AF_INET;
      a->sin_addr.s_addr = htonl(INADDR_ANY);
      a->sin_port = htons(static_cast<std::uint16_t>(localPort_));
      len = sizeof *a;
    }
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), len) != 0) {
      error_ = "cannot use UDP port " + std::to_string(localPort_) + ": " + std::strerror(errno);
      close(fd_);
      fd_ = -1;
      return;
    }
    error_.clear();
  }

  int localPort_;
  std::string host_;
  int port_;
  int fd_ = -1;
  sockaddr_storage peer_{};
  socklen_t peerLen_ = 0;
  std::int64_t retryAt_ = 0;
  std::string error_;
};

}  // namespace

std::optional<Bytes> AxudpFrame(const std::uint8_t* datagram, std::size_t size) {
  // Two addresses, a control field and the FCS at the least.
  if (size < 17 || !CheckFcs(datagram, size)) return std::nullopt;
  return Bytes(datagram, datagram + size - 2);
}

std::unique_ptr<Radio> MakeKissTcpRadio(const std::string& host, int port, int airBitRate, int kissPort) {
  return std::make_unique<KissTcpRadio>(host, port, airBitRate, kissPort);
}

std::unique_ptr<Radio> MakeKissSerialRadio(const std::string& device, int baud, int airBitRate, int kissPort) {
  return std::make_unique<KissSerialRadio>(device, baud, airBitRate, kissPort);
}

std::unique_ptr<Radio> MakeAxudpRadio(int localPort, const std::string& host, int port) {
  return std::make_unique<AxudpRadio>(localPort, host, port);
}

}  // namespace qx::emulator
