// The terminal backend on a pseudo-terminal: what it says to the terminal
// at start and at the end, by what the terminal answered, and the keys
// typed while it waited for the answers.
#include "toolkit/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/poller.h"
#include "platform/stop_signals.h"
#include "toolkit/key_reports.h"

namespace qx::tk {
namespace {

// A pseudo-terminal; the test speaks for the terminal on the master side.
class Pty {
 public:
  // `raw`: as a terminal emulator's program would find it after another
  // full-screen program; else cooked, as a shell leaves it.
  explicit Pty(bool raw) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    termios t{};
    tcgetattr(slave_, &t);
    if (raw) cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    tcgetattr(slave_, &before_);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool Ok() const { return slave_ >= 0; }
  int Slave() const { return slave_; }

  // What the terminal types or answers.
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything the program has written so far; waits up to `ms` for
  // `until` to be among it.
  std::string Written(std::string_view until = {}, int ms = 100) {
    char buf[4096];
    for (int waited = 0; waited < ms || (!until.empty() && written_.find(until) == std::string::npos && waited < 10000);
         waited += 20) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      written_.append(buf, static_cast<std::size_t>(n));
      if (!until.empty() && written_.find(until) != std::string::npos) break;
    }
    return written_;
  }
  void Forget() { written_.clear(); }
  bool ModesAsBefore() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string written_;
  termios before_{};
};

// Standard input and output on the pseudo-terminal, and a terminal type,
// while it lives.
class OnPty {
 public:
  explicit OnPty(const Pty& pty) {
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    dup2(pty.Slave(), STDIN_FILENO);
    dup2(pty.Slave(), STDOUT_FILENO);
    const char* term = std::getenv("TERM");
    savedTerm_ = term != nullptr ? term : "";
    setenv("TERM", "xterm-256color", 1);
  }
  ~OnPty() {
    dup2(savedOut_, STDOUT_FILENO);
    close(savedOut_);
    dup2(savedIn_, STDIN_FILENO);
    close(savedIn_);
    if (savedTerm_.empty()) unsetenv("TERM");
    else setenv("TERM", savedTerm_.c_str(), 1);
  }
  OnPty(const OnPty&) = delete;
  OnPty& operator=(const OnPty&) = delete;

 private:
  int savedIn_ = -1, savedOut_ = -1;
  std::string savedTerm_;
};

bool Has(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

TEST(TerminalBackend, AsksForKeyReportsAndUndoesWhatItSwitchedOn) {
  struct Case {
    const char* terminal;
    std::string answers;
    bool kitty, altReported;
  } cases[] = {
      {"kitty", "\033[?0u\033[?62;22c", true, true},
      {"xterm", "\033[>4;2m\033[?64;1;2c", false, true},
      {"tmux 3.3", "\033[?1;2c", false, false},
  };
  for (const Case& c : cases) {
    Pty pty(true);
    ASSERT_TRUE(pty.Ok());
    // The terminal answers (and the operator types a key) before the
    // station reads: the answers are what the start waits for.
    pty.Send("q" + c.answers);
    bool ok = false, altReported = false;
    std::string error, typed, start, end;
    {
      OnPty on(pty);
      platform::Poller poller;
      TerminalBackend backend(poller);
      ok = backend.Ok();
      error = backend.Error();
      altReported = backend.ReportsAltKeys();
      start = pty.Written();
      bool closed = false;
      if (ok) typed = backend.Input()->ReadAvailable(closed);
      pty.Forget();
      backend.Close();
      end = pty.Written();
    }
    ASSERT_TRUE(ok) << error;
    ASSERT_TRUE(Has(start, KeyReports::kStart)) << c.terminal;
    EXPECT_EQ(Has(start.substr(start.find(KeyReports::kStart)), "\033[>1u"), c.kitty) << c.terminal;
    // kitty keeps flags per screen: they are pushed on the station's screen
    // and popped there, before the terminal goes back to the shell's.
    const std::size_t screenOn = start.find("\033[?1049h");
    EXPECT_LT(screenOn, start.find(KeyReports::kStart)) << c.terminal << ": " << testing::PrintToString(start);
    EXPECT_LT(end.find("\033[>4m"), end.find("\033[?1049l")) << c.terminal << ": " << testing::PrintToString(end);
    EXPECT_EQ(altReported, c.altReported) << c.terminal;
    EXPECT_EQ(typed, "q") << "the key typed meanwhile, without the answers";
    EXPECT_EQ(Has(end, "\033[<u"), c.kitty) << c.terminal << ": kitty's flags popped only when pushed";
    EXPECT_TRUE(Has(end, "\033[>4m")) << c.terminal << ": modifyOtherKeys reset";
    EXPECT_TRUE(Has(end, "\033[?1002l")) << c.terminal << ": mouse reports off";
    EXPECT_TRUE(pty.ModesAsBefore()) << c.terminal;
  }
}

TEST(TerminalBackend, ATerminalThatNeverAnswersKeepsTheTimingRule) {
  Pty pty(true);
  ASSERT_TRUE(pty.Ok());
  bool altReported = true;
  std::string start, late;
  {
    OnPty on(pty);
    platform::Poller poller;
    TerminalBackend backend(poller);
    altReported = backend.ReportsAltKeys();
    start = pty.Written();
    pty.Send("\033[?0u");
    bool closed = false;
    late = backend.Input()->ReadAvailable(closed);
  }
  EXPECT_FALSE(altReported);
  EXPECT_FALSE(Has(start, "\033[>1u"));
  EXPECT_EQ(late, "\033[?0u") << "a late answer goes on to the decoder, which drops it";
}

TEST(TerminalBackend, AStationEndedBySignalsStillGivesTheTerminalBack) {
  // The second stop signal ends the process where it stands.
  Pty pty(false);
  ASSERT_TRUE(pty.Ok());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pty.Slave(), STDIN_FILENO);
    dup2(pty.Slave(), STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    platform::Poller poller;
    TerminalBackend backend(poller);
    platform::CatchStopSignals(poller);
    raise(SIGTERM);
    raise(SIGTERM);
    _exit(0);
  }
  pty.Written(KeyReports::kStart);
  pty.Send("\033[?0u\033[?62c");  // kitty
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  const std::string written = pty.Written();
  const std::size_t pushed = written.find("\033[>1u");
  ASSERT_NE(pushed, std::string::npos);
  const std::string after = written.substr(pushed);
  EXPECT_TRUE(Has(after, "\033[<u\033[>4m")) << testing::PrintToString(after);
  EXPECT_TRUE(Has(after, "\033[?1002l"));
  EXPECT_TRUE(pty.ModesAsBefore()) << "the cooked modes the shell left";
}

TEST(KeyReports, AnswersAreTakenOutWholeAndTheRestStays) {
  struct Case {
    std::string bytes;
    std::string rest;
    bool kitty;
    int modifyOtherKeys;
    bool attributes;
  } cases[] = {
      {"\033[?1u\033[?62c", "", true, -1, true},
      {"a\033[>4;2mb\033[?1;2c", "ab", false, 2, true},
      {"\033[>4m", "", false, 0, false},
      {"\033[A\033[?62", "\033[A\033[?62", false, -1, false},  // a key and half an answer
      {"\033[>1;2m\033[?1$y", "\033[>1;2m\033[?1$y", false, -1, false},  // not answers to our questions
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    TerminalAnswers a;
    TakeAnswers(bytes, a);
    EXPECT_EQ(bytes, c.rest) << testing::PrintToString(c.bytes);
    EXPECT_EQ(a.kittyKeys, c.kitty) << testing::PrintToString(c.bytes);
    EXPECT_EQ(a.modifyOtherKeys, c.modifyOtherKeys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(a.attributes, c.attributes) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace qx::tk
