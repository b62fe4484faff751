// The serial driver on a host device. What the interrupt handler did on the
// PC (fill the receive ring, empty the transmit ring) is done by Pump(),
// which runs whenever the station looks at a port and from the poller while
// the station sleeps. A device that hangs up (a TNC emulator that ended, an
// unplugged USB adapter) is closed and opened again by its path, so a TNC
// that comes back is found by the host-mode resynchronisation. A
// pseudo-terminal named by its own path is the exception: once it hangs up
// it is gone for good, and its number soon belongs to another program (a
// shell's terminal), which must never get the station's bytes. Named by a
// link that its emulator keeps (tncemu --link), it is found again, but only
// while that emulator holds the link's lock: a link left behind by an
// emulator that was killed points at whatever terminal now has the number.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>

#include "platform/clock.h"
#include "platform/poller.h"
#include "platform/serial.h"
#include "platform/serial_lock.h"

namespace qx::platform::serial {
namespace {

// How often a lost device is looked for again.
constexpr std::int64_t kReopenIntervalMs = 250;

struct Port {
  std::string device;
  bool open = false;
  std::uint8_t status = kReceiveEmpty | kTransmitEmpty;
  std::optional<Ring> receive;
  std::optional<Ring> transmit;
  int fd = -1;
  int pollId = 0;
  std::int64_t reopenAt = 0;
  bool lineSet = false;
  termios line{};
  std::int32_t baud = 9600;
  int bitsPerByte = 10;
  // While a wait expects a block of bytes, the device is not watched until
  // the line can have brought them: one wake-up per block, not per byte.
  bool quiet = false;
  // Bytes went to the device since it was last seen empty.
  bool deviceQueued = false;
  // A pseudo-terminal named by its own path that hung up.
  bool gone = false;
  int latencyMs = 20;
  PortError error;
  // The device's lock file, held from OpenPort to ClosePort.
  std::unique_ptr<DeviceLock> lock;
};

bool IsPseudoTerminalPath(const std::string& path) { return path.rfind("/dev/pts/", 0) == 0; }

std::string Resolved(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

std::array<Port, kPorts + 1>& Ports() {
  static std::array<Port, kPorts + 1> ports = [] {
    std::array<Port, kPorts + 1> p{};
    for (int n = 1; n <= kPorts; ++n) p[n].device = "/dev/ttyS" + std::to_string(n - 1);
    return p;
  }();
  return ports;
}

Port* Find(int port) {
  if (port < 1 || port > kPorts) return nullptr;
  Port& p = Ports()[port];
  return p.open ? &p : nullptr;
}

std::int64_t NowMs() { return TheClock().MonotonicMs(); }

void Pump(Port& p);
void LoseDevice(Port& p);

void UpdateEvents(Port& p) {
  if (p.pollId == 0) return;
  short events = 0;
  // A full receive ring leaves further bytes in the device, where they wait
  // instead of being lost; watching for them then would only spin.
  if ((p.status & kReceiveFull) == 0 && !p.quiet) events |= POLLIN;
  if ((p.status & kTransmitEmpty) == 0) events |= POLLOUT;
  ThePoller().SetEvents(p.pollId, events);
}

void ApplyLine(Port& p) {
  if (p.fd < 0 || !p.lineSet) return;
  tcsetattr(p.fd, TCSANOW, &p.line);
  int bits = TIOCM_DTR | TIOCM_RTS;
  ioctl(p.fd, TIOCMBIS, &bits);  // a pseudo-terminal has no modem lines: ignored
}

void CloseDevice(Port& p) {
  if (p.pollId != 0) ThePoller().Remove(p.pollId);
  p.pollId = 0;
  if (p.fd >= 0) {
    ioctl(p.fd, TIOCNXCL);
    close(p.fd);
  }
  p.fd = -1;
}

// A pseudo-terminal is no line of its own: its emulator keeps it open and
// guards it with the link's lock, and an exclusive mode set on it would
// outlive a station that ended without closing it.
bool IsPseudoTerminal(const Port& p) {
  const std::string real = Resolved(p.device);
  return IsPseudoTerminalPath(real.empty() ? p.device : real);
}

bool OpenDevice(Port& p) {
  if (CheckLink(p.device) == LinkState::kStale) {
    p.error = {PortError::kStaleLink, 0, 0};
    return false;
  }
  const bool pty = IsPseudoTerminal(p);
  if (!pty && (p.lock == nullptr || !p.lock->Held())) {
    if (p.lock == nullptr) p.lock = std::make_unique<DeviceLock>();
    pid_t holder = 0;
    if (p.lock->Take(p.device, &holder) == DeviceLock::kHeldByOther) {
      p.error = {PortError::kLocked, 0, static_cast<long>(holder)};
      return false;
    }
  }
  const int fd = open(p.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    p.error = {PortError::kSystem, errno, 0};
    return false;
  }
  if (!pty && ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    p.error = {PortError::kSystem, errno, 0};
    close(fd);
    return false;
  }
  p.error = {};
  p.fd = fd;
  if (!p.lineSet) {
    // Raw until SetLine gives the real parameters.
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
      cfmakeraw(&t);
      t.c_cflag |= CLOCAL | CREAD;
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  ApplyLine(p);
  Port* self = &p;
  p.pollId = ThePoller().Add(fd, POLLIN, [self](int, short revents) {
    // A hang-up is reported whatever is watched; with a full ring nothing
    // would read it, and every poll would wake at once.
    if ((revents & (POLLHUP | POLLERR)) != 0 && (self->status & kReceiveFull) != 0) {
      LoseDevice(*self);
      return;
    }
    Pump(*self);
  });
  UpdateEvents(p);
  return true;
}

void LoseDevice(Port& p) {
  CloseDevice(p);
  p.reopenAt = NowMs() + kReopenIntervalMs;
  p.gone = IsPseudoTerminalPath(p.device);
  p.deviceQueued = false;
  // What was on its way to the lost device is lost with it; a device found
  // again later must not get the rest of a frame.
  if (p.transmit) p.transmit->Clear(p.status);
  p.status = static_cast<std::uint8_t>(p.status & ~kTransmitDropped);
}

void Pump(Port& p) {
  if (!p.open) return;
  if (p.fd < 0) {
    const bool due = !p.gone && NowMs() >= p.reopenAt;
    if (!due || !OpenDevice(p)) {
      // The next look comes an interval after a failed one, however often
      // the port is pumped meanwhile.
      if (due) p.reopenAt = NowMs() + kReopenIntervalMs;
      // Nothing listens: what is sent goes nowhere, as on an unplugged line.
      p.transmit->Clear(p.status);
      p.status = static_cast<std::uint8_t>(p.status & ~kTransmitDropped);
      return;
    }
  }
  // Receive what fits.
  std::uint8_t chunk[512];
  for (;;) {
    const std::size_t room = p.receive->Size() - p.receive->Count(p.status);
    if (room == 0) break;
    const ssize_t got = read(p.fd, chunk, std::min(room, sizeof chunk));
    if (got > 0) {
      for (ssize_t i = 0; i < got; ++i) p.receive->Put(chunk[i], p.status);
      continue;
    }
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      LoseDevice(p);
      return;
    }
    if (errno == EAGAIN) break;
  }
  // Send what is queued.
  while ((p.status & kTransmitEmpty) == 0) {
    std::uint8_t out[512];
    const std::size_t n = p.transmit->Peek(out, sizeof out, p.status);
    const ssize_t put = write(p.fd, out, n);
    if (put < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      LoseDevice(p);
      return;
    }
    std::uint8_t b = 0;
    for (ssize_t i = 0; i < put; ++i) p.transmit->Take(b, p.status);
    if (put > 0) p.deviceQueued = true;
    p.status = static_cast<std::uint8_t>(p.status & ~(kTransmitFull | kTransmitDropped));
    if (static_cast<std::size_t>(put) < n) break;
  }
  UpdateEvents(p);
}

std::int64_t ByteTimeMs(const Port& p, std::size_t bytes) {
  return static_cast<std::int64_t>(bytes) * p.bitsPerByte * 1000 / std::max<std::int32_t>(p.baud, 50) + 1;
}

struct Rate {
  std::int32_t baud;
  speed_t speed;
};
constexpr Rate kRates[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},
                           {150, B150},       {200, B200},       {300, B300},       {600, B600},
                           {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
                           {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
                           {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
                           {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

speed_t Speed(std::int32_t baud) {
  // The nearest standard rate (for programs that drive a line of their own).
  const Rate* best = &kRates[0];
  for (const Rate& r : kRates) {
    if (std::abs(r.baud - baud) < std::abs(best->baud - baud)) best = &r;
  }
  return best->speed;
}

}  // namespace

bool MakeRawLine(int fd, std::int32_t baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (baud > 0) {
    cfsetispeed(&t, Speed(baud));
    cfsetospeed(&t, Speed(baud));
  }
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

void SetDevice(int port, std::string path) {
  if (port < 1 || port > kPorts) return;
  Ports()[port].device = std::move(path);
}

std::string Device(int port) { return (port < 1 || port > kPorts) ? std::string() : Ports()[port].device; }

PortError LastError(int port) { return (port < 1 || port > kPorts) ? PortError{} : Ports()[port].error; }

void SetLatency(int port, int ms) {
  if (port < 1 || port > kPorts) return;
  Ports()[port].latencyMs = std::clamp(ms, 0, 1000);
}

int Latency(int port) { return (port < 1 || port > kPorts) ? 0 : Ports()[port].latencyMs; }

std::int64_t LineTimeMs(int port, std::size_t bytes) {
  if (port < 1 || port > kPorts) return 0;
  return ByteTimeMs(Ports()[port], bytes);
}

bool IsSettableBaud(std::int32_t baud) {
  return std::any_of(std::begin(kRates), std::end(kRates), [baud](const Rate& r) { return r.baud == baud; });
}

bool OpenPort(int port, std::uint16_t receiveSize, std::uint16_t transmitSize) {
  if (port < 1 || port > kPorts) return false;
  Port& p = Ports()[port];
  if (p.open) return false;
  p.receive.emplace(receiveSize, kReceiveEmpty, kReceiveFull);
  p.transmit.emplace(transmitSize, kTransmitEmpty, kTransmitFull);
  p.status = kReceiveEmpty | kTransmitEmpty;
  p.lineSet = false;
  p.gone = false;
  if (!OpenDevice(p)) {
    p.receive.reset();
    p.transmit.reset();
    p.lock.reset();
    return false;
  }
  p.open = true;
  return true;
}

bool SetLine(int port, std::int32_t baud, int dataBits, char parity, int stopBits) {
  Port* p = Find(port);
  if (p == nullptr) return false;
  // A rate the device cannot run is refused: rounded, the TNC would hear
  // nothing but noise.
  if (!IsSettableBaud(baud)) {
    p->error = {PortError::kBadBaud, 0, static_cast<long>(baud)};
    return false;
  }
  const LineSetting s = ComputeLine(baud, dataBits, parity, stopBits);
  termios t{};
  if (p->fd >= 0) tcgetattr(p->fd, &t);
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  const int bits = s.lineControl & 0x03;
  t.c_cflag |= sizes[bits] | CLOCAL | CREAD | HUPCL;
  if ((s.lineControl & 0x04) != 0) t.c_cflag |= CSTOPB;
  switch (s.lineControl & 0x38) {
    case 0x18: t.c_cflag |= PARENB; break;
    case 0x08: t.c_cflag |= PARENB | PARODD; break;
    case 0x28: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 0x38: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  cfsetispeed(&t, Speed(baud));
  cfsetospeed(&t, Speed(baud));
  if (p->fd >= 0) {
    termios check{};
    if (tcsetattr(p->fd, TCSANOW, &t) != 0 || tcgetattr(p->fd, &check) != 0) {
      p->error = {PortError::kSystem, errno, 0};
      return false;
    }
    if (cfgetospeed(&check) != Speed(baud)) {
      p->error = {PortError::kBadBaud, 0, static_cast<long>(baud)};
      return false;
    }
  }
  p->baud = baud;
  p->bitsPerByte = 1 + (bits + 5) + ((t.c_cflag & PARENB) != 0 ? 1 : 0) + ((t.c_cflag & CSTOPB) != 0 ? 2 : 1);
  p->line = t;
  p->lineSet = true;
  ApplyLine(*p);
  ClearBuffers(port, 'B');
  return true;
}

void ClearBuffers(int port, char which) {
  Port* p = Find(port);
  if (p == nullptr) return;
  const char w = static_cast<char>(std::toupper(static_cast<unsigned char>(which)));
  if (w == 'I' || w == 'B') {
    p->receive->Clear(p->status);
    p->status = static_cast<std::uint8_t>(p->status & ~kReceiveLost);
    if (p->fd >= 0) tcflush(p->fd, TCIFLUSH);
  }
  if (w == 'O' || w == 'B') {
    p->transmit->Clear(p->status);
    p->status = static_cast<std::uint8_t>(p->status & ~kTransmitDropped);
    if (p->fd >= 0) tcflush(p->fd, TCOFLUSH);
    p->deviceQueued = false;
  }
  UpdateEvents(*p);
}

void WaitTransmitted(int port) {
  Port* p = Find(port);
  if (p == nullptr) return;
  Pump(*p);
  // The ring into the device: bounded by twice its byte time.
  const std::int64_t ringDeadline = NowMs() + 2 * ByteTimeMs(*p, p->transmit->Size()) + 100;
  while ((p->status & kTransmitEmpty) == 0 && NowMs() < ringDeadline) {
    const bool timedOut = ThePoller().Wait(static_cast<int>(std::max<std::int64_t>(1, ringDeadline - NowMs()))) == 0;
    Pump(*p);
    if (timedOut) break;
  }
  // The device's own queue onto the line; nothing to ask when nothing
  // went to it since it was last empty.
  if (!p->deviceQueued) return;
  int queued = 0;
  if (p->fd < 0 || ioctl(p->fd, TIOCOUTQ, &queued) != 0 || queued <= 0) {
    p->deviceQueued = p->fd >= 0 && queued > 0;
    return;
  }
  const std::int64_t lineDeadline = NowMs() + 2 * ByteTimeMs(*p, static_cast<std::size_t>(queued)) + 20;
  while (queued > 0 && NowMs() < lineDeadline) {
    const std::int64_t step = std::min<std::int64_t>(ByteTimeMs(*p, static_cast<std::size_t>(queued)),
                                                     lineDeadline - NowMs());
    Sleep(static_cast<int>(std::max<std::int64_t>(1, step)));
    if (p->fd < 0 || ioctl(p->fd, TIOCOUTQ, &queued) != 0) return;
  }
  p->deviceQueued = queued > 0;
}

std::uint8_t ReadByte(int port) {
  Port* p = Find(port);
  if (p == nullptr) return 0;
  if ((p->status & kReceiveEmpty) != 0) Pump(*p);
  std::uint8_t b = 0;
  if (!p->receive->Take(b, p->status)) return 0;
  p->status = static_cast<std::uint8_t>(p->status & ~kReceiveLost);
  UpdateEvents(*p);
  return b;
}

void PutByte(int port, std::uint8_t b) {
  Port* p = Find(port);
  if (p == nullptr) return;
  if (!p->transmit->Put(b, p->status)) {
    p->status |= kTransmitDropped;
    return;
  }
  UpdateEvents(*p);
}

void WriteByte(int port, std::uint8_t b) {
  Port* p = Find(port);
  if (p == nullptr) return;
  const std::int64_t deadline = NowMs() + ByteTimeMs(*p, p->transmit->Size()) + p->latencyMs + 1000;
  while ((p->status & (kTransmitFull | kTransmitDropped)) != 0 && p->open) {
    Pump(*p);
    if ((p->status & (kTransmitFull | kTransmitDropped)) == 0) break;
    if (NowMs() >= deadline) {
      // The line takes nothing: a dead line must not hold the station.
      p->transmit->Clear(p->status);
      p->status = static_cast<std::uint8_t>(p->status & ~kTransmitDropped);
      break;
    }
    ThePoller().Wait(static_cast<int>(ByteTimeMs(*p, 1)) + 5);
  }
  // The bytes of a frame collect in the ring and leave together at the
  // next pump (every wait, every look at the status), not one write each.
  PutByte(port, b);
}

std::uint8_t PortStatus(int port) {
  Port* p = Find(port);
  if (p == nullptr) return 0;
  Pump(*p);
  return p->status;
}

bool IsOpen(int port) { return Find(port) != nullptr; }

void ClosePort(int port) {
  Port* p = Find(port);
  if (p == nullptr) return;
  Pump(*p);  // what was written last still leaves
  if (p->fd >= 0) {
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(p->fd, TIOCMBIC, &bits);
  }
  CloseDevice(*p);
  p->lock.reset();
  p->open = false;
  p->lineSet = false;
  p->receive.reset();
  p->transmit.reset();
  p->status = kReceiveEmpty | kTransmitEmpty;
}

void CloseAllPorts() {
  for (int n = 1; n <= kPorts; ++n) ClosePort(n);
}

bool WaitReceived(int port, int timeoutMs, std::size_t expected) {
  Port* p = Find(port);
  if (p == nullptr) return false;
  if ((p->status & kReceiveEmpty) == 0) return true;  // no system call for a byte at hand
  Pump(*p);
  expected = std::clamp<std::size_t>(expected, 1, p->receive->Size());
  // The block's line time is added: a slow line is no time-out.
  const std::int64_t deadline = NowMs() + timeoutMs + (expected > 1 ? ByteTimeMs(*p, expected) : 0);
  while (p->receive->Count(p->status) < expected) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) break;
    const std::size_t missing = expected - p->receive->Count(p->status);
    // A lost device is looked for again at its interval, not in a loop.
    std::int64_t step = p->fd < 0 ? std::min(left, kReopenIntervalMs) : left;
    // More than a byte to come: sleep the time the line needs for them.
    const bool quiet = p->fd >= 0 && missing > 1;
    if (quiet) step = std::min(left, std::max<std::int64_t>(1, ByteTimeMs(*p, missing) - 1));
    p->quiet = quiet;
    UpdateEvents(*p);
    // A poll that ran out its whole time ends the wait even when the clock
    // the station reads does not move (a test's clock).
    const bool timedOut = ThePoller().Wait(static_cast<int>(step)) == 0 && step >= left;
    p->quiet = false;
    if (!p->open) return false;
    Pump(*p);
    if (timedOut) break;
  }
  return (p->status & kReceiveEmpty) == 0;
}

void Sleep(int ms) {
  const std::int64_t deadline = NowMs() + ms;
  for (std::int64_t left = ms; left > 0; left = deadline - NowMs()) {
    if (ThePoller().Wait(static_cast<int>(left)) == 0) break;  // the whole time has passed
  }
  for (int n = 1; n <= kPorts; ++n) {
    if (Port* p = Find(n)) Pump(*p);
  }
}

}  // namespace qx::platform::serial
