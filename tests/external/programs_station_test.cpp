// Callers run the station's programs: simulated stations on the built-in
// emulator call the headless station and use commands that run programs
// of its program folder, while the station's main loop goes on serving the
// other channels.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "channel/external/external_programs.h"
#include "core/station_run.h"
#include "platform/clock.h"
#include "tests/host_files.h"
#include "tests/core/template_drive.h"
#include "toolkit/key_codes.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using qx::testing::Slurp;
using qx::testing::Put;

// Tells whether a process has ended, counting one that has ended but was not yet collected by its
// parent. A number of 0 or less means "not known yet" and gives false; kill would take 0 as the
// test's own process group.
bool Gone(pid_t pid) {
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only asks whether the process can be signalled.
  if (kill(pid, 0) != 0) return true;
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  // The program name stands in parentheses and may hold blanks or parentheses itself, so the
  // search is for the last one. In "123 (sleep) Z 1" it is at 10, and the state letter at 12.
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// A file that is missing, empty or without a number gives 0, which Gone takes as still running. A
// watch can therefore poll before the program has written it.
pid_t PidIn(const fs::path& p) {
  std::ifstream in(p);
  pid_t pid = 0;
  return in >> pid ? pid : 0;
}

// A test first adds its callers, then calls RunStation once, then reads the logs. Callers added
// after RunStation has written STATIONS.SIM would not be in it.
class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Callers' commands of this test beside the template's.
    Put(drive_.Station() / "COMMAND" / "ECHO.CMD", "&EXEC ECHOARGS %B0\nexit %0 start %1\n&SHOW PROMPT\n");
    // Here the caller names the program as well, which lets a test ask for sh or a path.
    Put(drive_.Station() / "COMMAND" / "RUN.CMD", "&EXEC %B0\nexit %0 start %1\n&SHOW PROMPT\n");
    Put(drive_.Station() / "COMMAND" / "SLEEP.CMD", "&EXEC SLEEPER %B1\nexit %0\n&SHOW PROMPT\n");
    const fs::path sleeper = drive_.Station() / "BIN" / "sleeper";
    // The script waits for a background child and leaves the child's number, not its own. Stopping
    // only the script would leave that child running for its 60 seconds, which the tests can then
    // see.
    Put(sleeper, "#!/bin/sh\necho asleep\n/bin/sleep 60 &\necho $! > \"$HOME/$1\"\nwait\n");
    fs::permissions(sleeper, fs::perms::owner_all);
  }
  // The limit is not part of the fixture, so a test that changed it must not pass it on to the
  // next.
  void TearDown() override { channel::SetProgramTimeLimitMs(0); }

  void Caller(const std::string& call, const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& s : steps) text += s + "\r\n";
    Put(drive_.Station() / (call + ".DLG"), text);
    stations_ += "dialogue " + call + " target * after 2 script " + call + ".DLG log " + call + ".LOG\r\n";
    calls_.push_back(call);
  }
  std::string Log(const std::string& call) { return Slurp(drive_.Station() / (call + ".LOG")); }
  // With no callers added this is true at once, and the station would leave its loop on the first
  // check.
  bool AllDone() {
    for (const std::string& call : calls_) {
      if (Log(call).find("done passed=") == std::string::npos) return false;
    }
    return true;
  }
  // Both texts are needed: a log without the first belongs to a caller cut off by the time limit,
  // one without the second to a caller with a failed step.
  void ExpectAllPassed() {
    for (const std::string& call : calls_) {
      const std::string log = Log(call);
      EXPECT_NE(log.find("done passed="), std::string::npos) << call << ":\n" << log;
      EXPECT_NE(log.find(" failed=0"), std::string::npos) << call << ":\n" << log;
    }
  }

  // The station's main loop until every caller is done (or the time is
  // up); `watch` runs every 100 ms meanwhile.
  void RunStation(int seconds, const std::function<void()>& watch = {}) {
    Put(drive_.Station() / "STATIONS.SIM", "channel bitrate 9600 delay 10\r\n" + stations_);
    // The programs' HOME: where the sleeper leaves its child's number.
    setenv("HOME", drive_.Station().c_str(), 1);
    HeadlessStation station;
    tk::KeyInput& input = station.tk.Input();
    // The hook set below replaces this one, so it is kept and called at the end of each round; the
    // loop's own idle work goes on.
    const tk::KeyInput::IdleHook idle = input.Idle();
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    auto next = Clock::now();
    input.SetIdle([&]() {
      const auto now = Clock::now();
      if (now >= next) {
        // Counted from now and not from the last due time, so a slow round is not followed by a
        // burst of catch-up checks.
        next = now + std::chrono::milliseconds(100);
        if (watch) watch();
        // Alt+X ends the main loop as an operator would. Running out of time takes the same way
        // out, and ExpectAllPassed then shows which caller was not done.
        if (AllDone() || now >= until) input.Push(tk::key::Alt('x'));
      }
      return idle();
    });
    // A deadline that is always 100 ms ahead keeps the loop coming round to the idle hook when
    // nothing else happens.
    const int wake = input.AddDeadline([] { return platform::TheClock().MonotonicMs() + 100; });
    station.run.Shutdown(station.run.MainLoop());
    input.RemoveDeadline(wake);
    if (home_) setenv("HOME", home_->c_str(), 1);
  }

  TemplateDrive drive_{"programs"};
  std::string stations_;
  std::vector<std::string> calls_;
  // Copied when the fixture is built, before RunStation changes HOME. The null check is needed
  // because a string cannot be made from a null pointer.
  std::optional<std::string> home_ = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
};

// The exit code alone does not tell a refused program from a successful one: both show exit 0, but
// the refused one has start 2 instead of 0.
TEST_F(Programs, CallersGetProgramOutputAsPlainWords) {
  Caller("DL5NEW", {
                       "expect 30 N0CALL> ",
                       "send ECHO a  b   c",
                       "expect 20 a b c",
                       "expect 5 exit 0 start 0",
                       "send ECHO ;touch x $(id) `id` | tee y > z",
                       "expect 20 ;touch x $(id) `id` | tee y > z",
                       "send RUN sh -c id",
                       "expect 20 *** No program sh here",
                       "expect 5 exit 0 start 2",
                       "send RUN ../x",
                       "expect 20 *** No program ../x here",
                       "send RUN /bin/sh",
                       "expect 20 *** No program /bin/sh here",
                       "send QTH JN48KP",
                       "expect 20 JN48KP",
                       "expect 20 distance",
                       "expect 5 N0CALL> ",
                       "send CLOCK",
                       "expect 20 The time at N0CALL:",
                       "expect 20 N0CALL> ",
                       "send B",
                       "disconnect",
                   });
  RunStation(120);
  ExpectAllPassed();
  // Nothing a caller typed ran as a command.
  for (const fs::path& dir : {drive_.Station().parent_path(), drive_.Station(), drive_.Station() / "BIN"}) {
    // These are the files that "touch x", "tee y" and "> z" would have left, had a shell read the
    // line.
    for (const char* name : {"x", "y", "z"}) EXPECT_FALSE(fs::exists(dir / name)) << dir / name;
  }
}

TEST_F(Programs, TheWatchdogStopsAProgramWhileOtherCallersAreServed) {
  // Long enough for the second caller to be served meanwhile, and far below the sleeper's 60
  // seconds.
  channel::SetProgramTimeLimitMs(6000);
  // Exit code 143 is 128 + 15, the usual form for a program ended by SIGTERM.
  Caller("DL6SLP", {
                       "expect 30 N0CALL> ",
                       "send SLEEP SLEEP1.PID",
                       // A line sent while the program runs waits for it.
                       "send I",
                       "expect 30 asleep",
                       "expect 30 *** Program stopped after 6 s",
                       "expect 5 exit 143",
                       "expect 10 This is N0CALL",
                       "send B",
                       "disconnect",
                   });
  // The wait lets the first caller's sleeper start, so that these commands arrive while it runs.
  Caller("DL7TWO", {
                       "expect 30 N0CALL> ",
                       "wait 2",
                       "send I",
                       "expect 10 This is N0CALL",
                       "send ECHO still here",
                       "expect 10 still here",
                       "send B",
                       "disconnect",
                   });
  // A caller who goes while its program runs.
  Caller("DL8BYE", {
                       "expect 30 N0CALL> ",
                       "send SLEEP SLEEP2.PID",
                       "expect 20 asleep",
                       "disconnect",
                   });
  // The default value stands for "not seen yet"; the watch fills each in once, to within about 100
  // ms.
  Clock::time_point stopped{}, served{}, gone{};
  const fs::path first = drive_.Station() / "SLEEP1.PID", second = drive_.Station() / "SLEEP2.PID";
  RunStation(120, [&] {
    const auto now = Clock::now();
    if (stopped == Clock::time_point{} && Log("DL6SLP").find("pass expect *** Program stopped") != std::string::npos) stopped = now;
    if (served == Clock::time_point{} && Log("DL7TWO").find("pass expect still here") != std::string::npos) served = now;
    // The station still runs: only the caller's going can have ended it.
    if (gone == Clock::time_point{} && Gone(PidIn(second))) gone = now;
  });
  ExpectAllPassed();
  // Without these two checks, a reply never seen would keep the smallest time and pass the
  // comparison below.
  ASSERT_NE(served, Clock::time_point{});
  ASSERT_NE(stopped, Clock::time_point{});
  EXPECT_LT(served, stopped) << "the other caller waited for the program";
  EXPECT_NE(gone, Clock::time_point{}) << "the program of the caller who went still ran";
  // Asked of the child, since the script's own end would not show that the child went too.
  EXPECT_TRUE(Gone(PidIn(first))) << "the sleeper's child outlived the watchdog";
}

}  // namespace
}  // namespace qx::core
