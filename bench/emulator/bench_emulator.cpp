// Figures of the TNC emulator: I frames per second through the simulated
// channel at unlimited bit rate, and host-mode exchanges per second over a
// pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "platform/clock.h"

namespace {

using qx::emulator::Bytes;
using qx::emulator::Tnc;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One exchange directly on a TNC: frame in, answer bytes out.
Bytes Exchange(Tnc& tnc, int channel, bool command, const std::string& text) {
  // The third byte is the text length less one, so "G" gives 0 and the 200-byte payload gives 199.
  // The text must hold 1 to 256 characters: an empty one would wrap to 255.
  Bytes f{static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(command ? 1 : 0),
          static_cast<std::uint8_t>(text.size() - 1)};
  f.insert(f.end(), text.begin(), text.end());
  tnc.Input(f.data(), f.size());
  return tnc.TakeOutput();
}

// Both TNCs run on this one thread and on a fake clock that moves only when the loops below
// advance it. Waiting in simulated time therefore costs nothing, and the figure is the real time
// the emulator's own work takes.
void SimulatedChannel() {
  qx::platform::FakeClock clock;
  qx::platform::SetClock(&clock);
  qx::emulator::SimChannelConfig config;
  config.bitRate = 0;
  config.delayMs = 1;
  auto channel = std::make_shared<qx::emulator::SimChannel>(config);
  qx::emulator::TncConfig ca, cb;
  ca.call = "DL1AAA";
  cb.call = "DL2BBB";
  Tnc a(ca, qx::emulator::SimChannel::Attach(channel));
  Tnc b(cb, qx::emulator::SimChannel::Attach(channel));
  for (Tnc* t : {&a, &b}) {
    // Switches to host mode. The output is taken and dropped, so that the answers to later
    // exchanges start at their channel byte.
    t->Input(std::string_view("\x1bJHOST1\r"));
    t->TakeOutput();
    Exchange(*t, 0, true, "O 7");
    Exchange(*t, 0, true, "@T2 1");
  }
  Exchange(a, 1, true, "C DL2BBB");
  // Gives the connect at most 100 steps of 10 ms, one simulated second, and services both sides in
  // each step.
  for (int i = 0; i < 100 && b.channels() > 0; ++i) {
    clock.AdvanceMs(10);
    a.Service();
    b.Service();
  }
  const std::string payload(200, 'x');
  const long frames = std::getenv("QX_BENCH_FRAMES") ? std::atol(std::getenv("QX_BENCH_FRAMES")) : 20000;
  long sent = 0, received = 0;
  auto start = std::chrono::steady_clock::now();
  while (received < frames) {
    // Keeps at most 14 frames under way, counted from the hand-over to a until the host side of b
    // has fetched them. With 14 sent and 5 fetched, five more go in.
    while (sent < frames && sent - received < 14) {
      Exchange(a, 1, false, payload);
      ++sent;
    }
    if (std::getenv("QX_BENCH_DEBUG")) std::fprintf(stderr, "sent %ld recv %ld t %ld a %ld b %ld\n", sent, received, (long)clock.MonotonicMs(), (long)a.NextDeadlineMs(), (long)b.NextDeadlineMs());
    // Jumps straight to the earlier deadline. A negative value counts as no deadline, and then the
    // other TNC's is taken: at time 500 with deadlines -1 and 530, the minimum is -1, the maximum
    // 530, and the clock moves 30 ms.
    std::int64_t next = std::min(a.NextDeadlineMs(), b.NextDeadlineMs());
    if (next < 0) next = std::max(a.NextDeadlineMs(), b.NextDeadlineMs());
    // The step is at least 1 ms, so time still moves on when a deadline is already due or neither
    // TNC has one.
    clock.AdvanceMs(std::max<std::int64_t>(1, next - clock.MonotonicMs()));
    a.Service();
    b.Service();
    // Empties channel 1 of b before time moves on. Code 0 ends the polling; code 7 counts as a
    // received frame, and answers with other codes are taken without being counted.
    while (true) {
      Bytes out = Exchange(b, 1, true, "G");
      if (out.size() < 2 || out[1] == 0) break;
      if (out[1] == 7) ++received;
    }
  }
  double s = Seconds(start);
  std::printf("simulated channel, unlimited bit rate: %.0f I frames/s (%ld frames of %zu bytes, %.0f kB/s)\n",
              static_cast<double>(frames) / s, frames, payload.size(),
              static_cast<double>(frames) * static_cast<double>(payload.size()) / 1024.0 / s);
  // The clock is a local of this function, so its address is withdrawn before it goes out of
  // scope.
  qx::platform::SetClock(nullptr);
}

void PseudoTerminal() {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::printf("pseudo-terminal: not available\n");
    return;
  }
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(slave, &t);
  // Raw mode keeps the terminal layer from altering the binary frames, and from echoing the TNC's
  // answers back to the master as new input.
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  std::atomic<bool> stop{false};
  // The TNC side, as tncemu serves it.
  std::thread server([&] {
    qx::emulator::TncConfig config;
    Tnc tnc(config, nullptr);
    std::uint8_t buf[512];
    while (!stop) {
      pollfd p{master, POLLIN, 0};
      // The 50 ms time-out lets the loop look at stop even when the line is quiet, so the join at
      // the end does not hang.
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) continue;
      tnc.Input(buf, static_cast<std::size_t>(n));
      Bytes out = tnc.TakeOutput();
      if (!out.empty() && write(master, out.data(), out.size()) < 0) break;
    }
  });
  const char* init = "\x1bJHOST1\r";
  if (write(slave, init, 8) != 8) std::abort();
  // Leaves the server time to react to the switch to host mode, then discards what it sent, so the
  // first read below starts at an answer's channel byte.
  usleep(100000);
  tcflush(slave, TCIFLUSH);
  const std::string polls[] = {"@B", "G", "L"};
  const int exchanges = 30000;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < exchanges; ++i) {
    const std::string& cmd = polls[i % 3];
    Bytes f{0, 1, static_cast<std::uint8_t>(cmd.size() - 1)};
    f.insert(f.end(), cmd.begin(), cmd.end());
    if (write(slave, f.data(), f.size()) != static_cast<ssize_t>(f.size())) std::abort();
    // Read one answer: channel, code, then a text to its zero for 1..5.
    std::uint8_t b[2];
    std::size_t got = 0;
    // A read may bring only one of the two header bytes, so it is repeated until both are there.
    while (got < 2) {
      ssize_t n = read(slave, b + got, 2 - got);
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    if (b[1] >= 1 && b[1] <= 5) {
      std::uint8_t c = 1;
      while (c != 0) {
        // A read that brings nothing sets c back to 1, so only a zero that really arrived ends the
        // text.
        if (read(slave, &c, 1) != 1) c = 1;
      }
    }
  }
  double s = Seconds(start);
  std::printf("pseudo-terminal host mode: %.0f exchanges/s (@B, G, L polls)\n", exchanges / s);
  // The server thread still uses master, so it is stopped and joined before the descriptors are
  // closed.
  stop = true;
  server.join();
  close(slave);
  close(master);
}

}  // namespace

int main() {
  SimulatedChannel();
  PseudoTerminal();
  return 0;
}
