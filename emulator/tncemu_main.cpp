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



// A byte budget refilled at the line's pace (10 bits a byte).
struct Pace {
  bool on = false;
  double perMs = 0;
  double budget = 0;
  std::int64_t last = 0;
  void Refill(std::int64_t now) {
    budget = std::min(budget + static_cast<double>(now - last) * perMs, 64.0);
    last = now;
  }
  std::size_t Allow(std::size_t want) const { return on ? std::min(want, static_cast<std::size_t>(budget)) : want; }
  void Use(std::size_t n) {
    if (on) budget -= static_cast<double>(n);
  }
  int WaitMs() const { return on && budget < 1 ? std::max(1, static_cast<int>((1 - budget) / perMs)) : -1; }
};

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

  Pace in, out;
  Adapter adapter;
  adapter.latencyMs = latency;
  Bytes injected;  // from the pipe, not yet on the line
  in.on = out.on = pace;
  in.perMs = out.perMs = static_cast<double>(baud) / 10.0 / 1000.0;
  in.last = out.last = NowMs();
  std::string lastError;
  Bytes pendingOut;  // taken from the TNC, not yet taken by the line

  qx::platform::Poller poller;
  gPoller = &poller;
  while (!gStop) {
    std::int64_t now = NowMs();
    in.Refill(now);
    out.Refill(now);
    tnc.Service();
    if (mode == "device" && hostFd < 0 && now >= reopenAt) {
      if (!Resolved(device).empty()) hostFd = OpenDevice(device, baud);
      if (hostFd >= 0) {
        std::fprintf(stderr, "tncemu: %s is back\n", device.c_str());
        reopenAt = -1;
        pendingOut.clear();  // answers for a line that was gone
        tnc.TakeOutput();
      } else {
        reopenAt = now + kReopenMs;
      }
    }

    // Host line: read what the pace allows, write what is waiting.
    if (hostFd >= 0) {
      std::uint8_t buf[512];
      std::size_t want = in.Allow(sizeof buf);
      if (want > 0) {
        ssize_t n = read(hostFd, buf, want);
        if (n > 0) {
          in.Use(static_cast<std::size_t>(n));
          tnc.Input(buf, static_cast<std::size_t>(n));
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
            pendingOut.clear();
          }
        }
      }
      // Injected bytes go between two pieces of the TNC's output.
      if (pendingOut.empty() && !injected.empty()) {
        const std::size_t n = std::min<std::size_t>(injected.size(), 4096);
        pendingOut.assign(injected.begin(), injected.begin() + static_cast<std::ptrdiff_t>(n));
        injected.erase(injected.begin(), injected.begin() + static_cast<std::ptrdiff_t>(n));
      }
      if (pendingOut.empty() && tnc.OutputReady()) pendingOut = tnc.TakeOutput(4096);
      std::size_t canWrite = out.Allow(pendingOut.size());
      if (adapter.latencyMs > 0) {
        // The line brings the bytes to the adapter, which hands them on later.
        canWrite = std::min(canWrite, 4096 - std::min<std::size_t>(4096, adapter.held.size()));
        if (canWrite > 0) {
          adapter.Put(pendingOut.data(), canWrite, now);
          pendingOut.erase(pendingOut.begin(), pendingOut.begin() + static_cast<std::ptrdiff_t>(canWrite));
          out.Use(canWrite);
        }
        if (hostFd >= 0 && adapter.Due(NowMs())) {
          ssize_t n = write(hostFd, adapter.held.data(), adapter.held.size());
          if (n > 0) adapter.held.erase(adapter.held.begin(), adapter.held.begin() + n);
        }
      } else if (hostFd >= 0 && canWrite > 0) {
        ssize_t n = write(hostFd, pendingOut.data(), canWrite);
        if (n > 0) {
          pendingOut.erase(pendingOut.begin(), pendingOut.begin() + n);
          out.Use(static_cast<std::size_t>(n));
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

    // Sleep until the host, the radio or a timer needs us.
    std::vector<int> ids;
    const bool toSend = tnc.OutputReady() || !pendingOut.empty() || !injected.empty();
    if (hostFd >= 0) {
      short ev = in.WaitMs() < 0 ? POLLIN : 0;
      if (adapter.latencyMs > 0 ? adapter.Due(NowMs()) : toSend && out.WaitMs() < 0) ev |= POLLOUT;
      if (ev != 0) ids.push_back(poller.Add(hostFd, ev, nullptr));
    } else if (listenFd >= 0) {
      ids.push_back(poller.Add(listenFd, POLLIN, [&](int, short) {
        int c = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c >= 0) {
          hostFd = c;
          pendingOut.clear();
        }
      }));
    }
    if (tnc.radio()->Descriptor() >= 0) ids.push_back(poller.Add(tnc.radio()->Descriptor(), POLLIN, nullptr));
    int timeout = -1;
    std::int64_t deadline = tnc.NextDeadlineMs();
    if (deadline >= 0) timeout = static_cast<int>(std::clamp<std::int64_t>(deadline - NowMs(), 0, 60000));
    if (injectFd >= 0 && injected.size() < 4096) ids.push_back(poller.Add(injectFd, POLLIN, nullptr));
    // With an adapter, bytes the line may bring now move on at once.
    const int lineWait = !toSend ? -1 : adapter.latencyMs > 0 && out.WaitMs() < 0 && adapter.held.size() < 4096 ? 0 : out.WaitMs();
    // Held bytes wait for their time; once due, for the line to take them.
    const int adapterWait = adapter.Due(NowMs()) ? -1 : adapter.WaitMs(NowMs());
    for (int w : {in.WaitMs(), lineWait, adapterWait}) {
      if (w >= 0 && (timeout < 0 || w < timeout)) timeout = w;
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
