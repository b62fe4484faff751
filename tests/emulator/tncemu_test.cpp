// The standalone program as a station meets it: tncemu on its own
// pseudo-terminal, host mode, and a connect to a scripted mailbox on its
// simulated channel.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/emulator/host_client.h"

extern char** environ;

namespace qx::emulator {
namespace {

using testing::HostAnswer;
using testing::ParseAnswer;

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts tncemu with `args`; its standard output goes to out[1], which is
// closed here. 0 when it cannot be started.
pid_t Spawn(std::vector<std::string> args, int out[2]) {
  std::string program = QX_TNCEMU_PATH;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  return rc == 0 ? pid : 0;
}

// Waits up to `ms` for `fd` to bring `text`. A pseudo-terminal's master
// reads EIO while nobody has its other side open; that is waited out too.
bool Await(int fd, const std::string& text, int ms) {
  std::string got;
  std::int64_t end = Now() + ms;
  while (got.find(text) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, end - Now()))) <= 0) return false;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EIO && Now() < end) {
      poll(nullptr, 0, 50);
      continue;
    }
    if (n <= 0) return false;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// Processor time a process has used, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// On a serial device that hangs up (a USB adapter pulled; here a
// pseudo-terminal whose other side closes) tncemu sleeps until the device
// is back under its name, and then serves it again.
TEST(TncemuDeviceTest, DeviceThatHangsUpIsServedAgainWhenItComesBack) {
  std::filesystem::path link = std::filesystem::temp_directory_path() / ("tncemu_dev." + std::to_string(getpid()));
  auto newPty = [&] {
    int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);  // tncemu must not hold it too
    EXPECT_GE(m, 0);
    grantpt(m);
    unlockpt(m);
    termios t{};
    tcgetattr(m, &t);
    cfmakeraw(&t);
    tcsetattr(m, TCSANOW, &t);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(ptsname(m), link);
    return m;
  };
  int master = newPty();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = Spawn({"--device", link.string()}, out);
  ASSERT_GT(pid, 0);
  close(out[0]);
  ASSERT_EQ(write(master, "\x1b", 1), 1);
  EXPECT_TRUE(Await(master, "* ", 10000)) << "no prompt on the device";

  // The next line is made while the old one still holds its number, and
  // the old name points at nothing once it hangs up: a pseudo-terminal's
  // number is soon another program's (a parallel test's).
  const int next = newPty();
  std::filesystem::remove(link);
  close(master);
  poll(nullptr, 0, 300);
  long before = CpuTicks(pid);
  poll(nullptr, 0, 1500);
  long used = CpuTicks(pid) - before;
  EXPECT_LT(used, 40) << "tncemu spins on a device that hung up";  // a spinning one takes about 150

  std::filesystem::create_symlink(ptsname(next), link);
  ASSERT_EQ(write(next, "\x1b", 1), 1);  // waits in the line until tncemu opens it
  EXPECT_TRUE(Await(next, "* ", 10000)) << "the device was not opened again";
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(next);
  std::filesystem::remove(link);
}

class TncemuTest : public ::testing::Test {
 protected:
  virtual std::vector<std::string> ExtraArgs() const { return {}; }
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tncemu_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::string stations = (dir_ / "stations.sim").string();
    std::ofstream(stations) << "channel bitrate 0 delay 5\nmailbox DB0BOX text Welcome to DB0BOX\n";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::string radio = "sim " + stations;
    // The host side goes through the link tncemu keeps to its line.
    link_ = (dir_ / "tnc").string();
    std::vector<std::string> args = {"--pty", "--link", link_, "--radio", radio, "--call", "DL1ABC", "--channels", "4"};
    for (const std::string& a : ExtraArgs()) args.push_back(a);
    pid_ = Spawn(args, out);
    ASSERT_GT(pid_, 0) << "cannot start " << QX_TNCEMU_PATH;

    // The first line it prints is the pseudo-terminal's name.
    std::string name;
    std::int64_t end = Now() + 10000;
    while (name.empty() || name.back() != '\n') {
      pollfd p{out[0], POLLIN, 0};
      ASSERT_GT(poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, end - Now()))), 0) << "no pseudo-terminal name";
      char c;
      ASSERT_EQ(read(out[0], &c, 1), 1);
      name.push_back(c);
    }
    close(out[0]);
    name.pop_back();
    ASSERT_EQ(name.rfind("/dev/", 0), 0u) << name;
    ASSERT_EQ(std::filesystem::read_symlink(link_).string(), name);
    // Not blocking: a read after poll must never hang the test.
    fd_ = open(link_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd_, 0) << name;
    termios t{};
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
  }

  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "tncemu did not end cleanly";
      EXPECT_FALSE(std::filesystem::is_symlink(link_)) << "the link outlives its line";
    }
    std::filesystem::remove_all(dir_);
  }

  void Write(const Bytes& bytes) { ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // Writes all of `bytes` as the line takes them.
  void WriteAll(const Bytes& bytes) {
    std::size_t done = 0;
    std::int64_t end = Now() + 10000;
    while (done < bytes.size() && Now() < end) {
      ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else {
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, 50);
      }
    }
    ASSERT_EQ(done, bytes.size());
  }

  // Reads until `done` holds for what has come, or 5 seconds pass.
  bool ReadUntil(Bytes* got, const std::function<bool(const Bytes&)>& done) {
    std::int64_t end = Now() + 5000;
    while (!done(*got)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, end - Now()))) <= 0) return false;
      std::uint8_t buf[512];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      got->insert(got->end(), buf, buf + n);
    }
    return true;
  }

  HostAnswer Exchange(int channel, bool command, const std::string& body) {
    Bytes frame{static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(command ? 1 : 0),
                static_cast<std::uint8_t>(body.size() - 1)};
    frame.insert(frame.end(), body.begin(), body.end());
    Write(frame);
    HostAnswer a;
    EXPECT_TRUE(ReadUntil(&pending_, [&](const Bytes& got) {
      Bytes copy = got;
      return ParseAnswer(&copy).complete;
    })) << "no answer to " << body;
    a = ParseAnswer(&pending_);
    EXPECT_TRUE(pending_.empty()) << "more than one answer";
    return a;
  }

  std::filesystem::path dir_;
  std::string link_;
  pid_t pid_ = -1;
  int fd_ = -1;
  Bytes pending_;
};

TEST_F(TncemuTest, HostModeConnectToTheSimulatedMailbox) {
  // Terminal mode first: ESC gives the prompt.
  Write({0x1B});
  Bytes got;
  ASSERT_TRUE(ReadUntil(&got, [](const Bytes& b) { return std::string(b.begin(), b.end()).find("* ") != std::string::npos; }));
  Write({'J', 'H', 'O', 'S', 'T', '1', '\r'});
  // The echo of the line may still come; the first host answer follows it.
  got.clear();
  Write({0, 1, 0, 'I'});
  ASSERT_TRUE(ReadUntil(&got, [](const Bytes& b) {
    std::string s(b.begin(), b.end());
    return s.find(std::string("\0\x01" "DL1ABC\0", 9)) != std::string::npos;
  }));

  EXPECT_EQ(Exchange(1, true, "C DB0BOX").code, 0);
  std::string status, data;
  std::int64_t end = Now() + 10000;
  while (data.find("Welcome to DB0BOX") == std::string::npos && Now() < end) {
    HostAnswer a = Exchange(1, true, "G");
    if (a.code == 3) status += a.text + "|";
    if (a.code == 7) data += a.text;
    if (a.code == 0) poll(nullptr, 0, 20);
  }
  EXPECT_NE(status.find("(1) CONNECTED to DB0BOX|"), std::string::npos) << status;
  ASSERT_NE(data.find("Welcome to DB0BOX"), std::string::npos) << data;

  // A command to the mailbox and its answer, then the mailbox ends the link.
  EXPECT_EQ(Exchange(1, false, "B\r").code, 0);
  end = Now() + 10000;
  while (status.find("DISCONNECTED fm DB0BOX") == std::string::npos && Now() < end) {
    HostAnswer a = Exchange(1, true, "G");
    if (a.code == 3) status += a.text + "|";
    if (a.code == 0) poll(nullptr, 0, 20);
  }
  EXPECT_NE(status.find("(1) DISCONNECTED fm DB0BOX|"), std::string::npos) << status;
  EXPECT_EQ(Exchange(1, true, "@S").text, "0");
}

Bytes HostFrame(int channel, bool command, const std::string& body) {
  Bytes frame{static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(command ? 1 : 0),
              static_cast<std::uint8_t>(body.size() - 1)};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

class TncemuPaceTest : public TncemuTest {
 protected:
  static constexpr int kBaud = 38400;
  std::vector<std::string> ExtraArgs() const override { return {"--pace", "--baud", std::to_string(kBaud)}; }

  // Sends `frames` at once and returns the ms until all their answers have
  // come, with the bytes that came.
  std::int64_t Burst(const std::vector<Bytes>& frames, Bytes* answers) {
    Bytes all;
    for (const Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
    answers->clear();
    std::int64_t start = Now();
    WriteAll(all);
    auto complete = [&](const Bytes& got) {
      Bytes copy = got;
      std::size_t n = 0;
      while (ParseAnswer(&copy).complete) ++n;
      return n >= frames.size();
    };
    EXPECT_TRUE(ReadUntil(answers, complete)) << "answers missing";
    return Now() - start;
  }
};

// The paced line is as slow as a real one at its baud rate, 10 bits a byte,
// in both directions: no byte comes early, and a busy line keeps up.
TEST_F(TncemuPaceTest, HoldsTheHostLineToItsBaudRateBothWays) {
  Write({0x1B});
  Bytes got;
  ASSERT_TRUE(ReadUntil(&got, [](const Bytes& b) { return std::string(b.begin(), b.end()).find("* ") != std::string::npos; }));
  Write({'J', 'H', 'O', 'S', 'T', '1', '\r'});
  got.clear();
  // The echo of the line comes first; the answer to X 0 (nothing on the air) after it.
  Write(HostFrame(0, true, "X 0"));
  ASSERT_TRUE(ReadUntil(&got, [](const Bytes& b) { return b.size() >= 2 && b[b.size() - 2] == 0 && b.back() == 0; }));

  const double msPerByte = 10.0 * 1000.0 / kBaud;
  // Into the TNC: 2072 bytes of data frames, 16 bytes of answers.
  std::vector<Bytes> frames(8, HostFrame(0, false, std::string(256, 'x')));
  std::int64_t took = Burst(frames, &got);
  EXPECT_EQ(got.size(), 16u);
  double lineMs = 8 * 259 * msPerByte;
  EXPECT_GE(static_cast<double>(took), lineMs) << "the TNC took its input faster than the line brings it";
  EXPECT_LT(static_cast<double>(took), 3 * lineMs + 2000);

  // Out of the TNC: 600 bytes of commands, 4800 bytes of answers.
  frames.assign(150, HostFrame(0, true, "V"));
  took = Burst(frames, &got);
  ASSERT_EQ(got.size(), 150u * 32u);
  lineMs = static_cast<double>(got.size()) * msPerByte;
  EXPECT_GE(static_cast<double>(took), lineMs) << "the answers came faster than the line carries them";
  EXPECT_LT(static_cast<double>(took), 3 * lineMs + 2000);
}

}  // namespace
}  // namespace qx::emulator
