#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/tools/run_program.h"
#include "tools/fadeshow/show_steps.h"
#include "tools/fadeshow/terminal_screen.h"

namespace qx::tools_test {
namespace {

using namespace std::chrono_literals;

// --- the pieces of the show ------------------------------------------------

TEST(FadeShowSteps, DropFallsBouncesAndComesToRest) {
  const std::vector<int> shown = fadeshow::DropPositions();
  ASSERT_EQ(shown.size(), 392u);
  EXPECT_EQ(shown.front(), 400);
  EXPECT_EQ(shown.back(), 0);
  for (int p : shown) EXPECT_TRUE(p >= 0 && p <= 400) << p;
}

TEST(FadeShowSteps, WipeSweepsClockwiseFromTheTopLeft) {
  const auto lines = fadeshow::WipeLines();
  ASSERT_EQ(lines.size(), 80u + 25u + 80u + 25u);
  EXPECT_EQ(lines.front().back(), (fadeshow::Point{0, 0}));
  EXPECT_EQ(lines[80].back(), (fadeshow::Point{79, 0}));
  EXPECT_EQ(lines[105].back(), (fadeshow::Point{79, 24}));
  EXPECT_EQ(lines.back().back(), (fadeshow::Point{0, 0}));
  for (const auto& line : lines) {
    EXPECT_EQ(line.front(), (fadeshow::Point{39, 12}));
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1);
      EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1);
    }
  }
}

TEST(FadeShowSteps, WheelGoesRoundInStepsOfOne) {
  const auto& wheel = fadeshow::ColourWheel();
  EXPECT_EQ(wheel.front(), (fadeshow::Rgb{63, 1, 0}));
  EXPECT_EQ(wheel[62], (fadeshow::Rgb{63, 63, 0}));
  EXPECT_EQ(wheel.back(), (fadeshow::Rgb{63, 0, 0}));
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    const auto& a = wheel[(i + wheel.size() - 1) % wheel.size()];
    const auto& b = wheel[i];
    EXPECT_EQ(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 1) << i;
  }
}

TEST(FadeShowSteps, FadesReachBlackAndComeBack) {
  const fadeshow::Palette start = fadeshow::StandardPalette();
  fadeshow::Palette work = start;
  work[1] = {0, 0, 32};  // as the rainbow leaves it
  for (int i = 0; i < fadeshow::kFadeSteps; ++i) fadeshow::FadeOutStep(&work);
  EXPECT_EQ(work, fadeshow::Palette{});
  for (int i = 0; i < fadeshow::kFadeSteps; ++i) fadeshow::FadeInStep(start, &work);
  EXPECT_EQ(work, start);
}

// A terminal slower than the frame clock has used up the frame before the
// wait begins; a waiting key must still end the rainbow, and stay unread.
TEST(FadeShowTerminal, KeyIsSeenWhenTheFrameIsAlreadyOver) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const int savedInput = dup(STDIN_FILENO);
  dup2(keys[0], STDIN_FILENO);
  {
    fadeshow::TerminalScreen term(fadeshow::TerminalOptions{});
    term.WaitFrames(1);  // starts the frame clock
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(term.WaitFramesOrKey(1));
    ASSERT_EQ(write(keys[1], "x", 1), 1);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(term.WaitFramesOrKey(1));
  }
  char key = 0;
  EXPECT_EQ(read(STDIN_FILENO, &key, 1), 1);
  EXPECT_EQ(key, 'x');
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  close(keys[0]);
  close(keys[1]);
}

// --- the program on a terminal -------------------------------------------

// A tmux server of the test's own, with one 80 x 25 pane running a script.
class Tmux {
 public:
  explicit Tmux(const TempDir& dir) : socket_(dir.path() + "/tmux.sock") {
    dir.Write("tmux.conf", "set -g status off\n");
    config_ = dir.path() + "/tmux.conf";
  }
  ~Tmux() { Command({"kill-server"}); }

  std::string Command(std::vector<std::string> args) {
    args.insert(args.begin(), {"-S", socket_, "-f", config_});
    return RunProgram("/usr/bin/tmux", args).out;
  }
  std::string Capture(bool colours) {
    return colours ? Command({"capture-pane", "-p", "-e"}) : Command({"capture-pane", "-p"});
  }
  std::string Show(const std::string& format) {
    std::string value = Command({"display-message", "-p", format});
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // Waits until `text` shows in the pane.
  bool WaitFor(const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Capture(false).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  // Waits until the pane's terminal holds unread input. send-keys returns
  // before the server has written the keys to the pane.
  bool WaitForQueuedInput(std::chrono::seconds limit) {
    const int tty = open(Show("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (tty < 0) return false;
    bool queued = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!queued && std::chrono::steady_clock::now() < end) {
      int count = 0;
      queued = ioctl(tty, FIONREAD, &count) == 0 && count > 0;
      if (!queued) std::this_thread::sleep_for(20ms);
    }
    close(tty);
    return queued;
  }

 private:
  std::string socket_;
  std::string config_;
};

std::string Line(const std::string& screen, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

struct ShowCase {
  const char* name;
  const char* palette;  // QX_FADESHOW_PALETTE
  bool endByKey;        // else by SIGTERM during the drop
  // The pane's lines after the first once all is done; what the shell
  // writes next starts where the cursor was before the show.
  std::vector<std::string> lines;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class FadeShowRun : public ::testing::TestWithParam<ShowCase> {};

// The pane's last bytes, escaped, for a failure report.
std::string RawTail(const TempDir& dir) {
  std::string raw;
  for (int i = 0; i < 50 && raw.find("key=") == std::string::npos; ++i) {
    std::this_thread::sleep_for(100ms);
    std::ifstream rawFile(dir.path() + "/raw", std::ios::binary);
    raw.assign(std::istreambuf_iterator<char>(rawFile), std::istreambuf_iterator<char>());
  }
  std::string tail;
  for (unsigned char ch : raw.substr(raw.size() > 600 ? raw.size() - 600 : 0)) {
    char text[8];
    std::snprintf(text, sizeof text, ch >= 0x20 && ch < 0x7F ? "%c" : "\\x%02X", ch);
    tail += text;
  }
  return tail;
}

// One show in a pane of its own; what went wrong, or "" when all held.
std::string RunShowInTmux(const ShowCase& c) {
  std::string wrong;
  auto check = [&wrong](bool ok, const std::string& what) {
    if (!ok) wrong += what + "\n";
    return ok;
  };
  TempDir dir;
  // The shell shows something coloured, leaves the cursor behind "line2",
  // runs the show, then reports its status, its terminal mode and the key
  // it gets next.
  const std::string script = dir.Write(
      "run.sh",
      "printf '\\033[31mred\\033[0m plain\\n'\n"
      "printf 'line2'\n"
      "before=$(stty -g)\n"
      "QX_FADESHOW_PALETTE=" + std::string(c.palette) + " sh -c 'echo $$ > " + dir.path() +
          "/pid; exec " + ToolPath("fadeshow") + "'\n"
      "echo \" rc=$?\"\n"
      "[ \"$before\" = \"$(stty -g)\" ] && echo mode-restored\n"
      "read -r -s -n 1 key\n"
      "echo \"key=[$key]\"\n"
      "sleep 60\n");
  Tmux tmux(dir);
  tmux.Command({"new-session", "-d", "-x", "80", "-y", "25", "bash --norc --noprofile " + script});
  // What the pane gets, byte for byte, for the report.
  tmux.Command({"pipe-pane", "-o", "cat > " + dir.path() + "/raw"});
  if (!check(tmux.WaitFor("line2", 10s), "the shell's first lines")) return wrong;
  const std::string before = tmux.Capture(true);

  // The stored screen drops in on the alternate screen, cursor hidden.
  if (!check(tmux.WaitFor(c.endByKey ? "press a key to go on" : "packet-radio", 30s),
             "the stored screen"))
    return wrong;
  check(tmux.Show("#{alternate_on} #{cursor_flag}") == "1 0", "alternate screen, no cursor");
  if (c.endByKey) {
    // The rainbow moves on colour 0 while it waits.
    const std::string first = tmux.Capture(true);
    std::this_thread::sleep_for(300ms);
    check(tmux.Capture(true) != first, "the rainbow moves");
    tmux.Command({"send-keys", "-l", "x"});
  } else {
    std::ifstream pidFile(dir.path() + "/pid");
    pid_t pid = 0;
    pidFile >> pid;
    if (!check(pid > 0, "the show's process id")) return wrong;
    // A key typed during the show stays queued across the signal too. It
    // must have reached the terminal before the signal: one that comes
    // after the terminal mode is back is echoed like any other.
    tmux.Command({"send-keys", "-l", "x"});
    if (!check(tmux.WaitForQueuedInput(30s), "the key reaches the show")) return wrong;
    kill(pid, SIGTERM);
  }
  if (!check(tmux.WaitFor("key=", 30s), "the shell goes on:\n" + tmux.Capture(false))) return wrong;

  const std::string after = tmux.Capture(true);
  check(Line(after, 0) == Line(before, 0), "first line [" + Line(after, 0) + "]");
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const std::string line = Line(after, static_cast<int>(i) + 1);
    check(line == c.lines[i], "line " + std::to_string(i + 1) + " [" + line + "], not [" + c.lines[i] + "]");
  }
  check(tmux.Show("#{alternate_on} #{cursor_flag}") == "0 1", "main screen with the cursor");
  if (!wrong.empty()) wrong += "the last bytes the pane got: " + RawTail(dir);
  return wrong;
}

// On a loaded machine the pane once in many runs showed a stray cell after
// the show: the key sent before the signal had not yet reached the pane and
// was echoed after it (now waited for). Should a run still fail, it prints
// what went wrong with the bytes the pane got and runs again once; the
// second run must hold.
TEST_P(FadeShowRun, GivesTheTerminalBack) {
  if (access("/usr/bin/tmux", X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string first = RunShowInTmux(GetParam());
  if (first.empty()) return;
  std::printf("first run:\n%s\nonce more\n", first.c_str());
  EXPECT_EQ(RunShowInTmux(GetParam()), "");
}

const ShowCase kShowCases[] = {
    {"KeyEndsTheShow", "auto", true, {"line2 rc=0", "mode-restored", "key=[x]"}},
    // The shell reports the signal before the status.
    {"TerminatedWithPalette", "on", false,
     {"line2Terminated", " rc=143", "mode-restored", "key=[x]"}},
};

INSTANTIATE_TEST_SUITE_P(FadeShow, FadeShowRun, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::tools_test
