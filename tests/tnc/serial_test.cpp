#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gtest/gtest.h"
#include "platform/serial.h"
#include "platform/serial_lock.h"

namespace qx::platform::serial {
namespace {

TEST(SerialLine, LineControlAndDivisor) {
  struct Case {
    LineParameters p;
    std::uint8_t lineControl;
    std::uint16_t divisor;
  } cases[] = {
      {{8, 'N', 1, 9600}, 0x03, 12},  {{7, 'E', 2, 1200}, 0x1E, 96},   {{8, 'n', 1, 0}, 0x03, 2304},
      {{8, 'N', 1, 49}, 0x03, 2304},  {{8, 'N', 1, 230400}, 0x03, 1}, {{9, 'X', 1, 115200}, 0x03, 1},
      {{5, 'o', 1, 38400}, 0x08, 3},  {{6, 'M', 1, 19200}, 0x29, 6},  {{8, 'S', 2, 4800}, 0x3F, 24},
  };
  for (const Case& c : cases) {
    const LineSetting s = ComputeLine(c.p.baud, c.p.dataBits, c.p.parity, c.p.stopBits);
    EXPECT_EQ(s.lineControl, c.lineControl) << c.p.dataBits << c.p.parity << c.p.stopBits << " " << c.p.baud;
    EXPECT_EQ(s.divisor, c.divisor) << c.p.baud;
  }
}

TEST(SerialLine, ParametersWordsInOrder) {
  LineParameters p = ParseLineParameters("7 E 2 1200");
  EXPECT_EQ(p.dataBits, 7);
  EXPECT_EQ(p.parity, 'E');
  EXPECT_EQ(p.stopBits, 2);
  EXPECT_EQ(p.baud, 1200);
  p = ParseLineParameters("8 N");  // the rest keeps its default
  EXPECT_EQ(p.baud, 9600);
  p = ParseLineParameters("x N 1 99999999999999999999");
  EXPECT_EQ(p.dataBits, 8);
  EXPECT_EQ(p.baud, 9600);
}

TEST(SerialRing, FlagsTellFullFromEmpty) {
  std::uint8_t status = kReceiveEmpty | kTransmitEmpty;
  Ring ring(3, kReceiveEmpty, kReceiveFull);
  std::uint8_t b = 0xAA;
  EXPECT_FALSE(ring.Take(b, status));
  EXPECT_EQ(b, 0xAA);
  EXPECT_EQ(status, kReceiveEmpty | kTransmitEmpty);  // unchanged by a failed take
  for (std::uint8_t v : {1, 2, 3}) EXPECT_TRUE(ring.Put(v, status));
  EXPECT_EQ(status & (kReceiveFull | kReceiveEmpty), kReceiveFull);
  EXPECT_FALSE(ring.Put(4, status));
  EXPECT_EQ(ring.Count(status), 3u);
  for (std::uint8_t v : {1, 2}) {
    ASSERT_TRUE(ring.Take(b, status));
    EXPECT_EQ(b, v);
  }
  EXPECT_TRUE(ring.Put(5, status));  // wraps
  for (std::uint8_t v : {3, 5}) {
    ASSERT_TRUE(ring.Take(b, status));
    EXPECT_EQ(b, v);
  }
  EXPECT_NE(status & kReceiveEmpty, 0);
}

class SerialPty : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    SetDevice(2, ptsname(master_));
  }
  void TearDown() override {
    CloseAllPorts();
    if (master_ >= 0) close(master_);
  }
  std::string ReadMaster(std::size_t n) {
    std::string out;
    for (int i = 0; i < 100 && out.size() < n; ++i) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[256];
        const ssize_t got = read(master_, buf, sizeof buf);
        if (got > 0) out.append(buf, static_cast<std::size_t>(got));
      }
    }
    return out;
  }
  int master_ = -1;
};

TEST_F(SerialPty, BytesBothWaysAndOneOpenPerPort) {
  ASSERT_TRUE(OpenPort(2, 300, 300));
  EXPECT_FALSE(OpenPort(2, 300, 300));  // a second TNC on the same COM port is refused
  SetLine(2, 38400, 8, 'N', 1);
  for (char c : std::string("\x00\x01\xff\r", 4)) WriteByte(2, static_cast<std::uint8_t>(c));
  WaitTransmitted(2);
  EXPECT_NE(PortStatus(2) & kTransmitEmpty, 0);
  EXPECT_EQ(ReadMaster(4), std::string("\x00\x01\xff\r", 4));  // raw: no CR/LF translation

  EXPECT_EQ(ReadByte(2), 0);
  EXPECT_NE(PortStatus(2) & kReceiveEmpty, 0);
  ASSERT_EQ(write(master_, "\x00\x11\x13z", 4), 4);  // XON/XOFF are plain data
  std::string got;
  while (got.size() < 4 && WaitReceived(2, 500)) got.push_back(static_cast<char>(ReadByte(2)));
  EXPECT_EQ(got, std::string("\x00\x11\x13z", 4));
  EXPECT_NE(PortStatus(2) & kReceiveEmpty, 0);
}

TEST_F(SerialPty, AFullReceiveRingLeavesTheRestWaiting) {
  ASSERT_TRUE(OpenPort(2, 8, 8));
  SetLine(2, 115200, 8, 'N', 1);
  const std::string data = "0123456789abcdefghij";
  ASSERT_EQ(write(master_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  std::string got;
  while (WaitReceived(2, 200)) got.push_back(static_cast<char>(ReadByte(2)));
  EXPECT_EQ(got, data);
  EXPECT_EQ(PortStatus(2) & kReceiveLost, 0);
}

double ThreadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Waits sleep: on a line that hung up while the ring was full (the hang-up
// is reported by every poll), and while a block is awaited on a lost line.
TEST_F(SerialPty, WaitsSleepInPoll) {
  ASSERT_TRUE(OpenPort(2, 8, 8));
  SetLine(2, 115200, 8, 'N', 1);
  ASSERT_EQ(write(master_, "0123456789abcdefghij", 20), 20);
  EXPECT_TRUE(WaitReceived(2, 200, 8));  // the ring fills
  // Holding the slave open keeps its number from another test's new
  // pseudo-terminal, which the port's reopening by path would find.
  const int keep = open(ptsname(master_), O_RDWR | O_NOCTTY);
  close(master_);
  master_ = -1;  // the far end is gone: hang-up on every poll
  double cpu = ThreadCpuSeconds();
  Sleep(300);
  EXPECT_FALSE(WaitReceived(3, 10));
  EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);
  std::string got;
  while (WaitReceived(2, 50)) got.push_back(static_cast<char>(ReadByte(2)));
  EXPECT_EQ(got.substr(0, 8), "01234567");  // what came before is kept
  cpu = ThreadCpuSeconds();
  EXPECT_FALSE(WaitReceived(2, 300, 40));
  EXPECT_LT(ThreadCpuSeconds() - cpu, 0.1);
  if (keep >= 0) close(keep);
}

// A device named by a link comes back when the link points at a line
// again, however often the port is looked at meanwhile.
TEST_F(SerialPty, ALinkedDeviceThatHungUpIsFoundAgain) {
  const std::string link = "/tmp/qx_serial_" + std::to_string(getpid());
  HeldLink held;
  ASSERT_TRUE(held.Make(link, ptsname(master_), nullptr));
  SetDevice(2, link);
  ASSERT_TRUE(OpenPort(2, 64, 64));
  SetLine(2, 115200, 8, 'N', 1);
  // The next line exists before the old one goes, so its number differs.
  const int next = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(next, 0);
  ASSERT_EQ(grantpt(next), 0);
  ASSERT_EQ(unlockpt(next), 0);
  held.Remove();
  close(master_);
  master_ = next;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(WaitReceived(2, 20));  // lost; looked for every 20 ms
  ASSERT_TRUE(held.Make(link, ptsname(master_), nullptr));
  // Written every 20 ms: the port is pumped far more often than it looks
  // for its device.
  bool back = false;
  for (int i = 0; i < 100 && !back; ++i) {
    WriteByte(2, 'q');
    WaitTransmitted(2);
    pollfd p{master_, POLLIN, 0};
    char c = 0;
    back = poll(&p, 1, 20) > 0 && read(master_, &c, 1) == 1 && c == 'q';
  }
  EXPECT_TRUE(back) << "the device was not opened again";
}

// A link to a pseudo-terminal is followed only while the emulator that made
// it holds its lock: left behind by one that was killed, it names whatever
// terminal has the number now.
TEST_F(SerialPty, AStaleLinkIsRefusedAndALiveOneOpens) {
  const std::string link = "/tmp/qx_serial_stale_" + std::to_string(getpid());
  struct Case {
    const char* what;
    bool lock, holder;
  } cases[] = {{"a link without a lock", false, false}, {"a lock nobody holds", true, false}};
  for (const Case& c : cases) {
    HeldLink held;
    ASSERT_TRUE(held.Make(link, ptsname(master_), nullptr));
    if (!c.lock) unlink(LinkLockPath(link).c_str());
    held.Abandon();  // killed hard: both files stay, the lock is free
    EXPECT_EQ(CheckLink(link), LinkState::kStale) << c.what;
    SetDevice(2, link);
    EXPECT_FALSE(OpenPort(2, 64, 64)) << c.what;
    EXPECT_EQ(LastError(2).kind, PortError::kStaleLink) << c.what;
  }
  HeldLink live;
  ASSERT_TRUE(live.Make(link, ptsname(master_), nullptr));
  EXPECT_EQ(CheckLink(link), LinkState::kLive);
  EXPECT_TRUE(OpenPort(2, 64, 64));
  EXPECT_EQ(LastError(2).kind, PortError::kNone);
  ClosePort(2);
  live.Remove();
  EXPECT_NE(access(link.c_str(), F_OK), 0);
  EXPECT_NE(access(LinkLockPath(link).c_str(), F_OK), 0);
}

TEST_F(SerialPty, ARateTheLineCannotRunIsRefused) {
  ASSERT_TRUE(OpenPort(2, 64, 64));
  for (std::int32_t baud : {9601, 0, 14400, 2000000}) {
    EXPECT_FALSE(SetLine(2, baud, 8, 'N', 1)) << baud;
    EXPECT_EQ(LastError(2).kind, PortError::kBadBaud) << baud;
    EXPECT_EQ(LastError(2).value, baud);
  }
  for (std::int32_t baud : {1200, 38400, 230400}) EXPECT_TRUE(SetLine(2, baud, 8, 'N', 1)) << baud;
  EXPECT_EQ(LineTimeMs(2, 23040), 1001);  // 10 bits a byte at 230400, rounded up
}

// The lock file of a real device: another running program's lock keeps the
// port shut, a dead program's lock is taken over, and ours goes at close.
TEST(SerialLock, LockFilesOfRunningAndEndedPrograms) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qx_lock_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  SetLockDirectory(dir.string());
  const std::string lock = LockFilePath("/dev/null");
  EXPECT_EQ(lock, (dir / "LCK..null").string());
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  struct Case {
    pid_t holder;
    bool opens;
  } cases[] = {{getppid(), false}, {ended, true}};
  for (const Case& c : cases) {
    std::ofstream(lock) << "      " << c.holder << "\n";
    SetDevice(3, "/dev/null");
    EXPECT_EQ(OpenPort(3, 16, 16), c.opens) << c.holder;
    if (c.opens) {
      std::ifstream in(lock);
      long pid = 0;
      in >> pid;
      EXPECT_EQ(pid, getpid());
      ClosePort(3);
      EXPECT_FALSE(std::filesystem::exists(lock));
    } else {
      EXPECT_EQ(LastError(3).kind, PortError::kLocked);
      EXPECT_EQ(LastError(3).value, c.holder);
    }
  }
  SetLockDirectory("/var/lock");
  std::filesystem::remove_all(dir);
}

TEST(Serial, ClosedOrUnknownPortsDoNothing) {
  for (int port : {0, 3, 5, -1}) {
    EXPECT_EQ(ReadByte(port), 0);
    EXPECT_EQ(PortStatus(port), 0);
    EXPECT_FALSE(WaitReceived(port, 1));
    PutByte(port, 1);
    WriteByte(port, 1);
    WaitTransmitted(port);
    ClearBuffers(port, 'b');
    ClosePort(port);
  }
  SetDevice(3, "/nonexistent/tty");
  EXPECT_FALSE(OpenPort(3, 300, 300));
  EXPECT_FALSE(IsOpen(3));
}

}  // namespace
}  // namespace qx::platform::serial
