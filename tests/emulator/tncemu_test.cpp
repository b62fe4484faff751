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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

class TncemuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string program = QX_TNCEMU_PATH;
    dir_ = std::filesystem::temp_directory_path() / ("tncemu_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::string stations = (dir_ / "stations.sim").string();
    std::ofstream(stations) << "channel bitrate 0 delay 5\nmailbox DB0BOX text Welcome to DB0BOX\n";

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string radio = "sim " + stations;
    std::vector<std::string> args = {program, "--pty", "--radio", radio, "--call", "DL1ABC", "--channels", "4"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_EQ(rc, 0) << "cannot start " << program;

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
    fd_ = open(name.c_str(), O_RDWR | O_NOCTTY);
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
    }
    std::filesystem::remove_all(dir_);
  }

  void Write(const Bytes& bytes) { ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // Reads until `done` holds for what has come, or 5 seconds pass.
  bool ReadUntil(Bytes* got, const std::function<bool(const Bytes&)>& done) {
    std::int64_t end = Now() + 5000;
    while (!done(*got)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, end - Now()))) <= 0) return false;
      std::uint8_t buf[512];
      ssize_t n = read(fd_, buf, sizeof buf);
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

}  // namespace
}  // namespace qx::emulator
