// tncemu: one emulated host-mode TNC served on a pseudo-terminal it creates,
// on a serial device, or on a TCP port, with the radio sides of the built-in
// driver. It is the TNC behind a COM port in tests, and a host-mode TNC for
// any other program.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "emulator/line_pace.h"
#include "emulator/radio_setting.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/serial_lock.h"
#include "platform/poller.h"

namespace {

using qx::emulator::Bytes;

volatile std::sig_atomic_t gStop = 0;
// The signal also wakes the poller: a signal that comes between the loop's
// test of gStop and its poll() would otherwise leave it asleep for good.
qx::platform::Poller* gPoller = nullptr;
void OnSignal(int) {
  const int saved = errno;
  gStop = 1;
  if (gPoller != nullptr) gPoller->Wake();
  errno = saved;
}

// The link to the pseudo-terminal, with its lock. It must not outlive the
// program: its pseudo-terminal's number soon belongs to another program.
qx::platform::serial::HeldLink gLink;
// A fault ends the program, but not before the link is gone.
void OnFault(int signal) {
  gLink.RemoveInSignal();
  std::signal(signal, SIG_DFL);
  raise(signal);
}

// Signals that end the program in order, and faults that end it at once.
constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// What a USB adapter does to received bytes: it holds them until its
// latency timer runs out or a packet is full, then hands them on at once.
struct Adapter {
  static constexpr std::size_t kPacket = 62;
  int latencyMs = 0;
  Bytes held;
  std::int64_t since = 0;
  void Put(const std::uint8_t* data, std::size_t n, std::int64_t now) {
    if (held.empty()) since = now;
    held.insert(held.end(), data, data + n);
  }
  bool Due(std::int64_t now) const { return !held.empty() && (now >= since + latencyMs || held.size() >= kPacket); }
  int WaitMs(std::int64_t now) const {
    return held.empty() ? -1 : static_cast<int>(std::max<std::int64_t>(0, since + latencyMs - now));
  }
};

std::int64_t NowMs() { return qx::platform::TheClock().MonotonicMs(); }
// The host line's pace is timed finer than a ms: at 38400 baud a byte takes 260 µs.
std::int64_t NowUs() { return qx::platform::TheClock().MonotonicUs(); }

constexpr std::int64_t kReopenMs = 1000;

// The host line on a serial device: raw 8N1 at `baud`, not blocking.
int OpenDevice(const std::string& path, int baud) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) qx::platform::serial::MakeRawLine(fd, baud);
  return fd;
}

// The device's own path behind any links; "" when it is not there.
std::string Resolved(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// A pseudo-terminal named by its own path that hung up is gone for good:
// a new one with its number belongs to another program (a shell's
// terminal), which must never be taken for the device. Named by a link, it
// is whatever the link's keeper points it at.
bool IsPseudoTerminalPath(const std::string& path) { return path.rfind("/dev/pts/", 0) == 0; }

void Usage() {
  std::fprintf(stderr,
               "usage: tncemu [--pty [--link PATH] | --device DEV | --listen PORT] [--baud N] [--pace]\n"
               "              [--latency MS] [--inject FIFO]\n"
               "              [--radio RADIO] [--channels N] [--call CALL]\n"
               "  --pty          serve on a new pseudo-terminal (default); its name is printed\n"
               "  --link PATH    with --pty: also a symbolic link PATH to it, kept while it runs,\n"
               "                 which a station can name as its device to find it again later\n"
               "  --device DEV   serve on a serial device (raw, 8N1, no flow control)\n"
               "  --listen PORT  serve one TCP client at a time on 127.0.0.1:PORT\n"
               "  --baud N       line speed of --device, and the pace of --pace (default 9600)\n"
               "  --pace         hold the host line to N baud (10 bits a byte) both ways\n"
               "  --latency MS   hold the TNC's output up to MS ms, as a USB adapter does\n"
               "                 (0..1000; FTDI adapters: 16)\n"
               "  --inject FIFO  raw bytes written into the named pipe FIFO (made if missing)\n"
               "                 go onto the host line between answers, as noise would\n"
               "  --radio RADIO  sim | sim FILE | kiss-tcp HOST:PORT [BITRATE] [kiss-port N] |\n"
               "                 kiss-serial DEV BAUD [BITRATE] [kiss-port N] |\n"
               "                 axudp LOCALPORT HOST:PORT   (default: sim)\n"
               "  --channels N   connection channels (default 10)\n"
               "  --call CALL    own call until the host sets one\n"
               "  --help         this text\n");
}



// How much each direction of the host line holds on its way: what the host
// has written beyond this waits in the kernel, as it would before a real
// TNC's serial port; the TNC keeps what it has to say beyond this itself.
constexpr std::size_t kLineInMax = 512;
constexpr std::size_t kLineOutMax = 4096;

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "pty", device, radioText = "sim", linkPath;
  int port = 0, baud = 9600, latency = 0;
  bool pace = false;
  std::string injectPath;
  qx::emulator::TncConfig config;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tncemu: %s wants a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--pty") mode = "pty";
    else if (a == "--device") mode = "device", device = next("--device");
    else if (a == "--listen") mode = "listen", port = std::atoi(next("--listen").c_str());
    else if (a == "--link") linkPath = next("--link");
    else if (a == "--baud") baud = std::atoi(next("--baud").c_str());
    else if (a == "--pace") pace = true;
    else if (a == "--latency") latency = std::atoi(next("--latency").c_str());
    else if (a == "--inject") injectPath = next("--inject");
    else if (a == "--radio") radioText = next("--radio");
    else if (a == "--channels") config.channels = std::atoi(next("--channels").c_str());
    else if (a == "--call") config.call = next("--call");
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "tncemu: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (!linkPath.empty() && mode != "pty") {
    std::fprintf(stderr, "tncemu: --link goes with --pty\n");
    return 2;
  }
  if (baud < 300 || baud > 1000000 || (mode == "listen" && (port < 1 || port > 65535)) ||
      config.channels < 1 || config.channels > 255 || latency < 0 || latency > 1000) {
    std::fprintf(stderr, "tncemu: bad --baud, --listen, --channels or --latency value\n");
    return 2;
  }

  qx::emulator::RadioSetting setting;
  std::string error;
  if (!qx::emulator::ParseRadioSetting(radioText, &setting, &error)) {
    std::fprintf(stderr, "tncemu: --radio: %s\n", error.c_str());
    return 2;
  }
  qx::emulator::RadioContext context;
  context.hostPaths = true;
  auto radio = qx::emulator::MakeRadio(setting, context, &error);
  if (!radio) {
    std::fprintf(stderr, "tncemu: %s\n", error.c_str());
    return 1;
  }
  qx::emulator::Tnc tnc(config, std::move(radio));

  // Before anything is made that a signal would have to take away again.
  std::signal(SIGPIPE, SIG_IGN);
  for (int sig : kStopSignals) std::signal(sig, OnSignal);
  for (int sig : kFaultSignals) std::signal(sig, OnFault);

  int injectFd = -1, injectKeep = -1;
  bool madeFifo = false;
  if (!injectPath.empty()) {
    struct stat st{};
    if (stat(injectPath.c_str(), &st) != 0) {
      if (mkfifo(injectPath.c_str(), 0600) != 0) {
        std::fprintf(stderr, "tncemu: cannot make %s: %s\n", injectPath.c_str(), std::strerror(errno));
        return 1;
      }
      madeFifo = true;
    } else if (!S_ISFIFO(st.st_mode)) {
      std::fprintf(stderr, "tncemu: --inject %s is no named pipe\n", injectPath.c_str());
      return 2;
    }
    injectFd = open(injectPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A writer of our own: without it every writer that closes would leave
    // the pipe at its end, readable at once, for ever.
    injectKeep = open(injectPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (injectFd < 0 || injectKeep < 0) {
      std::fprintf(stderr, "tncemu: cannot open %s: %s\n", injectPath.c_str(), std::strerror(errno));
      return 1;
    }
  }

  int hostFd = -1, keepFd = -1, listenFd = -1;
  if (mode == "pty") {
    hostFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (hostFd < 0 || grantpt(hostFd) != 0 || unlockpt(hostFd) != 0) {
      std::fprintf(stderr, "tncemu: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
      return 1;
    }
    const char* name = ptsname(hostFd);
    // Holding the other side open keeps the line up while clients come and go.
    keepFd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keepFd >= 0) qx::platform::serial::MakeRawLine(keepFd, baud);
    if (!linkPath.empty()) {
      std::string why;
      if (!gLink.Make(linkPath, name, &why)) {
        std::fprintf(stderr, "tncemu: %s\n", why.c_str());
        return 1;
      }
    }
    std::printf("%s\n", name);
    std::fflush(stdout);
  } else if (mode == "device") {
    hostFd = OpenDevice(device, baud);
    if (hostFd < 0) {
      std::fprintf(stderr, "tncemu: cannot open %s: %s\n", device.c_str(), std::strerror(errno));
      return 1;
    }
  } else {
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (listenFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd, 1) != 0) {
      std::fprintf(stderr, "tncemu: cannot listen on port %d: %s\n", port, std::strerror(errno));
      return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
  }
  if (hostFd >= 0) fcntl(hostFd, F_SETFL, fcntl(hostFd, F_GETFL) | O_NONBLOCK);
  std::int64_t reopenAt = -1;  // a device that hung up is looked for again then

  // Each direction of the host line: bytes on their way, and when each has
  // crossed at --baud (--pace), or at once.
  qx::emulator::LinePace inPace(pace ? baud : 0), outPace(pace ? baud : 0);
  Bytes lineIn, lineOut;
  auto dropLine = [&] {
    lineIn.clear();
    lineOut.clear();
    inPace.Clear();
    outPace.Clear();
  };
  Adapter adapter;
  adapter.latencyMs = latency;
  Bytes injected;  // from the pipe, not yet on the line
  std::string lastError;

  qx::platform::Poller poller;
  gPoller = &poller;
  while (!gStop) {
    std::int64_t now = NowMs();
    tnc.Service();
    if (mode == "device" && hostFd < 0 && now >= reopenAt) {
      if (!Resolved(device).empty()) hostFd = OpenDevice(device, baud);
      if (hostFd >= 0) {
        std::fprintf(stderr, "tncemu: %s is back\n", device.c_str());
        reopenAt = -1;
        dropLine();  // answers for a line that was gone
        tnc.TakeOutput();
      } else {
        reopenAt = now + kReopenMs;
      }
    }

    if (hostFd >= 0) {
      // What the host has written enters the line.
      if (lineIn.size() < kLineInMax) {
        std::uint8_t buf[kLineInMax];
        ssize_t n = read(hostFd, buf, kLineInMax - lineIn.size());
        if (n > 0) {
          lineIn.insert(lineIn.end(), buf, buf + n);
          inPace.Put(static_cast<std::size_t>(n), NowUs());
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          // The client left, or the device hung up (a raw line reads 0 only
          // then): left open, it would wake every poll at once.
          if (mode == "device" && IsPseudoTerminalPath(device)) {
            std::fprintf(stderr, "tncemu: %s hung up; a pseudo-terminal does not come back\n", device.c_str());
            gStop = 1;
          } else if (mode == "device") {
            std::fprintf(stderr, "tncemu: %s hung up; looking for it again every second\n", device.c_str());
            reopenAt = now + kReopenMs;
          }
          if (mode != "pty") {
            close(hostFd);
            hostFd = -1;
            dropLine();
          }
        }
      }
    }
    if (hostFd >= 0) {
      // What has crossed reaches the TNC, which answers each frame at once.
      if (std::size_t n = inPace.Arrived(NowUs())) {
        tnc.Input(lineIn.data(), n);
        lineIn.erase(lineIn.begin(), lineIn.begin() + static_cast<std::ptrdiff_t>(n));
        inPace.Take(n);
      }
      // The TNC's output enters the line; injected bytes go between two
      // pieces of it, never inside an answer.
      if (lineOut.size() < kLineOutMax && !injected.empty()) {
        const std::size_t n = std::min(injected.size(), kLineOutMax - lineOut.size());
        lineOut.insert(lineOut.end(), injected.begin(), injected.begin() + static_cast<std::ptrdiff_t>(n));
        injected.erase(injected.begin(), injected.begin() + static_cast<std::ptrdiff_t>(n));
        outPace.Put(n, NowUs());
      }
      if (lineOut.size() < kLineOutMax && tnc.OutputReady()) {
        Bytes piece = tnc.TakeOutput();
        lineOut.insert(lineOut.end(), piece.begin(), piece.end());
        outPace.Put(piece.size(), NowUs());
      }
      // What has crossed goes to the host, or to the adapter in between.
      std::size_t arrived = outPace.Arrived(NowUs());
      if (adapter.latencyMs > 0) {
        const std::size_t n = std::min(arrived, kLineOutMax - std::min(kLineOutMax, adapter.held.size()));
        if (n > 0) {
          adapter.Put(lineOut.data(), n, now);
          lineOut.erase(lineOut.begin(), lineOut.begin() + static_cast<std::ptrdiff_t>(n));
          outPace.Take(n);
        }
        if (adapter.Due(NowMs())) {
          ssize_t w = write(hostFd, adapter.held.data(), adapter.held.size());
          if (w > 0) adapter.held.erase(adapter.held.begin(), adapter.held.begin() + w);
        }
      } else if (arrived > 0) {
        ssize_t w = write(hostFd, lineOut.data(), arrived);
        if (w > 0) {
          lineOut.erase(lineOut.begin(), lineOut.begin() + w);
          outPace.Take(static_cast<std::size_t>(w));
        }
      }
    }
    // Take what the pipe holds, as long as the line keeps up with it.
    if (injectFd >= 0 && injected.size() < 4096) {
      std::uint8_t buf[1024];
      const ssize_t n = read(injectFd, buf, sizeof buf);
      if (n > 0) injected.insert(injected.end(), buf, buf + n);
    }
    std::string err = tnc.radio()->Error();
    if (err != lastError) {
      if (!err.empty()) std::fprintf(stderr, "tncemu: radio: %s\n", err.c_str());
      lastError = err;
    }

    // Sleep until the host, the radio, a timer or the next bytes of the
    // line need us. Bytes that have crossed but not gone out wait for the
    // host to take them (POLLOUT); those still on their way, for their time.
    // One reading of the clock for all of it: a byte that arrives between
    // two readings would otherwise be neither waited for nor handed on.
    std::vector<int> ids;
    const std::int64_t nowUs = NowUs();
    now = nowUs / 1000;
    if (hostFd >= 0) {
      short ev = lineIn.size() < kLineInMax ? POLLIN : 0;
      if (adapter.latencyMs > 0 ? adapter.Due(now) : outPace.Arrived(nowUs) > 0) ev |= POLLOUT;
      if (ev != 0) ids.push_back(poller.Add(hostFd, ev, nullptr));
    } else if (listenFd >= 0) {
      ids.push_back(poller.Add(listenFd, POLLIN, [&](int, short) {
        int c = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c >= 0) {
          hostFd = c;
          dropLine();
        }
      }));
    }
    if (tnc.radio()->Descriptor() >= 0) ids.push_back(poller.Add(tnc.radio()->Descriptor(), POLLIN, nullptr));
    if (injectFd >= 0 && injected.size() < 4096) ids.push_back(poller.Add(injectFd, POLLIN, nullptr));
    std::int64_t wakeAt = tnc.NextDeadlineMs();
    // Held bytes wait for their time; once due, for the line to take them.
    const std::int64_t adapterAt = adapter.held.empty() || adapter.Due(now) ? -1 : now + adapter.WaitMs(now);
    if (adapterAt >= 0 && (wakeAt < 0 || adapterAt < wakeAt)) wakeAt = adapterAt;
    int timeout = wakeAt < 0 ? -1 : static_cast<int>(std::clamp<std::int64_t>(wakeAt - now, 0, 60000));
    if (hostFd >= 0) {
      // The line's next bytes, to the ms after their time: never early.
      for (std::int64_t t : {inPace.WakeAtUs(nowUs), outPace.WakeAtUs(nowUs)}) {
        if (t < 0) continue;
        const int w = static_cast<int>(std::min<std::int64_t>((t - nowUs + 999) / 1000, 60000));
        if (timeout < 0 || w < timeout) timeout = w;
      }
      // Bytes that have crossed since the TNC was fed go to it at once.
      if (inPace.Arrived(nowUs) > 0) timeout = 0;
    }
    if (tnc.radio()->Error().size() > 0 && (timeout < 0 || timeout > 1000)) timeout = 1000;
    if (reopenAt >= 0) {
      int w = static_cast<int>(std::clamp<std::int64_t>(reopenAt - NowMs(), 0, kReopenMs));
      if (timeout < 0 || w < timeout) timeout = w;
    }
    poller.Wait(timeout);
    for (int id : ids) poller.Remove(id);
  }
  gPoller = nullptr;
  // The link goes with the line, unless another run has taken it over.
  gLink.Remove();
  if (injectFd >= 0) close(injectFd);
  if (injectKeep >= 0) close(injectKeep);
  if (madeFifo) unlink(injectPath.c_str());
  if (hostFd >= 0) close(hostFd);
  if (keepFd >= 0) close(keepFd);
  if (listenFd >= 0) close(listenFd);
  return 0;
}
