// The built-in emulator's KISS TCP side in the station's key wait: a frame
// from the modem wakes the wait at once and is taken in; a modem that goes
// away is no longer waited on, and its reconnection becomes a deadline.
#include "core/emulator_watch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "emulator/kiss.h"
#include "emulator/tfpcx_driver.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "tnc/emulator_port.h"
#include "tnc/port_record.h"
#include "toolkit/key_input.h"

namespace qx::core {
namespace {

using Clock = std::chrono::steady_clock;

struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd, 1) != 0) return;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
  int Accept(int ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
};

int Pending(int fd) {
  int n = -1;
  ioctl(fd, FIONREAD, &n);
  return n;
}

// Runs the idle path (Tick) and the wait until `done` or `ms` pass.
template <typename F>
bool IdleUntil(platform::Poller& poller, EmulatorWatch& watch, F done, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    watch.Tick();
    if (done()) return true;
    poller.Wait(20);
  }
  return done();
}

TEST(EmulatorWatch, KissFrameWakesTheWaitAndModemLossBecomesADeadline) {
  Listener modem;
  ASSERT_GT(modem.port, 0);
  std::string error;
  auto emu = emulator::TfpcxDriver::Create("kiss-tcp 127.0.0.1:" + std::to_string(modem.port), {}, &error);
  ASSERT_NE(emu, nullptr) << error;
  tnc::PortTable ports;
  ASSERT_TRUE(ports.Add(std::make_unique<tnc::TfpcxPort>(std::make_unique<tnc::EmulatorDriver>(std::move(emu)))));

  platform::Poller poller;
  tk::KeyInput input(poller);
  EmulatorWatch watch(poller, input, ports);

  // The emulator connects from the idle path; its socket is then waited on.
  int peer = -1;
  ASSERT_TRUE(IdleUntil(poller, watch, [&] {
    if (peer < 0) peer = modem.Accept(0);
    return peer >= 0 && !watch.Watched().empty();
  }, 3000));
  ASSERT_EQ(watch.Watched(), tnc::EmulatorDescriptors(ports));
  const int fd = watch.Watched().front();
  // Let the connection settle (the emulator sends its parameters).
  IdleUntil(poller, watch, [] { return false; }, 100);

  // A frame from the modem: the wait wakes long before its time-out and
  // the emulator has read it.
  const emulator::Bytes frame = emulator::kiss::EncodeData(emulator::Bytes(20, 0x40));
  ASSERT_EQ(write(peer, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  const auto start = Clock::now();
  EXPECT_GE(poller.Wait(5000), 1);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(Pending(fd), 0);

  // Nothing more to read: the wait sleeps its whole time.
  const auto quiet = Clock::now();
  EXPECT_EQ(poller.Wait(150), 0);
  EXPECT_GE(Clock::now() - quiet, std::chrono::milliseconds(140));

  // The modem goes: the closed socket leaves the wait, and the retry of the
  // connection is the emulators' next deadline.
  close(peer);
  EXPECT_GE(poller.Wait(2000), 1);
  watch.Tick();
  EXPECT_TRUE(watch.Watched().empty());
  const std::int64_t retry = tnc::EmulatorDeadlineMs(ports);
  EXPECT_GT(retry, platform::TheClock().MonotonicMs());
  const auto idle = Clock::now();
  EXPECT_EQ(poller.Wait(150), 0);
  EXPECT_GE(Clock::now() - idle, std::chrono::milliseconds(140));
}

}  // namespace
}  // namespace qx::core
