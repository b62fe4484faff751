// &EXEC on a channel: the program runs while the script waits, its output
// goes on the air, variables 0 and 1 tell how it went; the watchdog, the
// caller's going, the cap on the output and the batch way.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "channel/channel_services.h"
#include "channel/external/batch_file.h"
#include "channel/external/external_programs.h"
#include "channel/external/program_output.h"
#include "channel/script/script_services.h"
#include "channel/variables/station_facts.h"
#include "tests/script/script_fixture.h"
#include "tnc/link_hooks.h"
#include "tnc/port_record.h"

namespace qx::channel {
namespace {

namespace fs = std::filesystem;

// The lines the received-line processor got.
struct LineWiring : ChannelServices {
  void ProcessLine(ChannelRecord&, std::string_view line, std::uint8_t) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Whether process `pid` is gone (or only a zombie nobody reaped yet).
bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

class Exec : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    fs::create_directories(dir_ + "/QX/BIN");
    const char* bin = std::getenv("QX_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    for (const char* tool : {"echoargs", "qth"}) {
      fs::copy_file(fs::path(bin) / "tools" / tool / tool, dir_ + "/QX/BIN/" + tool);
    }
    Script("three", "printf 'one\\ntwo\\r\\nthree\\tx\\n'\nexit 7\n");
    // Says it sleeps, leaves the number of a child in the file its argument
    // names, and waits for it.
    Script("sleeper", "echo asleep\n/bin/sleep 60 &\necho $! > \"$1\"\nwait\n");
    Put("BIN/README", "not a program\n");
    SetScriptServices(&services_);
    SetChannelServices(&wiring_);
  }
  void TearDown() override {
    StopPrograms();
    SetChannelServices(nullptr);
    SetScriptServices(nullptr);
    ExecMode() = 'Q';
    ScriptFixture::TearDown();
  }
  void Script(const std::string& name, const std::string& body) {
    Put("BIN/" + name, "#!/bin/sh\n" + body);
    fs::permissions(dir_ + "/QX/BIN/" + name, fs::perms::owner_all);
  }
  // Lets the station's idle calls run until the channel's script no longer
  // waits; what it sent.
  std::string Finished(ChannelRecord& c) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (c.scriptWait != 0 && std::chrono::steady_clock::now() < until) {
      ServicePrograms();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(c.scriptWait, 0) << "the program did not end";
    return Sent(c);
  }
  // The child the sleeper left in PID, once it is there.
  pid_t SleeperChild() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      std::ifstream in(dir_ + "/PID");
      pid_t pid = 0;
      if (in >> pid && pid > 0) return pid;
      if (std::chrono::steady_clock::now() > until) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  bool GoneSoon(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Gone(pid) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Gone(pid);
  }

  ExternalScriptServices services_;
  LineWiring wiring_;
};

TEST_F(Exec, TheScriptWaitsForTheProgramAndGoesOnWithItsOutput) {
  const struct {
    const char* script;
    const char* sent;
  } cases[] = {
      // What the caller typed (the command arguments): doubled blanks give
      // no empty words, a shell's characters are plain words.
      {"&EXEC ECHOARGS %B0\r\n%0 %1", "a b ;touch x $(id) `id` >y\r0 0"},
      // Line feeds dropped, tabs expanded, each line with its return; the
      // exit code in variable 0.
      {"&EXEC three\r\n%0 %1", "one\rtwo\rthree   x\r7 0"},
      {"&EXEC qth.exe\r\n%0", ""},
  };
  one_->commandArguments = "a  b   ;touch x $(id) `id` >y";
  for (const auto& c : cases) {
    const std::string first = Run(std::string(c.script) + "\r\n");
    EXPECT_EQ(first, "") << "nothing before the program ends: " << c.script;
    EXPECT_EQ(one_->scriptWait, 3) << c.script;
    const std::string sent = Finished(*one_);
    if (*c.sent != '\0') {
      EXPECT_EQ(sent, c.sent) << c.script;
    } else {
      // qth without a place: its usage and exit code 1.
      EXPECT_NE(sent.find("usage:"), std::string::npos) << sent;
      EXPECT_EQ(sent.substr(sent.size() - 2), "\r1") << sent;
    }
  }
  for (const char* name : {"x", "y", "QX/x", "QX/y"}) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
  // Channel 1's output file, left in place.
  EXPECT_TRUE(fs::exists(dir_ + "/QX/OUTPUT.$01"));
}

TEST_F(Exec, OnlyProgramsOfTheProgramFolderStart) {
  const struct {
    const char* line;
    const char* sent;
  } cases[] = {
      {"sh -c id", "*** No program sh here\r0 2"},
      {"../x", "*** No program ../x here\r0 2"},
      {"/bin/sh -c id", "*** No program /bin/sh here\r0 2"},
      {"C:\\QX\\BIN\\ECHOARGS", "*** No program C:\\QX\\BIN\\EC here\r0 2"},
      {"README", "*** No program README here\r0 5"},
      {"", "*** No program  here\r0 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(std::string("&EXEC ") + c.line + "\r\n%0 %1"), c.sent) << c.line;
    EXPECT_EQ(one_->scriptWait, 0) << c.line;
  }
}

TEST_F(Exec, TheWatchdogStopsTheProgramWithAllItStarted) {
  Run("&EXEC SLEEPER " + dir_ + "/PID\r\n%0\r\n");
  const pid_t child = SleeperChild();
  ASSERT_GT(child, 0);
  // What the caller sends meanwhile waits for the script; channel 2 is not
  // held.
  EXPECT_TRUE(TheScriptServices().HoldLine(*one_, "I"));
  EXPECT_FALSE(TheScriptServices().HoldLine(*two_, "I"));
  ServicePrograms();
  EXPECT_EQ(one_->scriptWait, 3) << "stopped before its time";
  clock_.AdvanceMs(kProgramTimeLimitMs);
  ServicePrograms();
  EXPECT_EQ(Finished(*one_), "asleep\r*** Program stopped after 55 s\r143");
  EXPECT_TRUE(GoneSoon(child)) << "the program's own child is still there";
  EXPECT_EQ(wiring_.lines, std::vector<std::string>{"I"});
}

TEST_F(Exec, TheCallersGoingStopsTheProgram) {
  Run("&EXEC SLEEPER " + dir_ + "/PID\r\nnever sent\r\n");
  const pid_t child = SleeperChild();
  ASSERT_GT(child, 0);
  one_->Reset();
  ServicePrograms();
  EXPECT_FALSE(ProgramRuns(*one_));
  EXPECT_TRUE(GoneSoon(child));
  EXPECT_EQ(Sent(*one_), "");
}

TEST_F(Exec, OutputPastTheCapIsNotSent) {
  std::string file;
  for (int i = 0; i < 1000; ++i) file += std::string(39, 'a' + i % 26) + "\r\n";
  Put("OUT.TXT", file);
  // A smaller cap than the station's, so the scrollback keeps it all.
  constexpr std::size_t kCap = 4096;
  SendOutput(*one_, "C:\\QX\\OUT.TXT", kCap);
  const std::string sent = Sent(*one_);
  const std::size_t cut = sent.find("*** Output cut at 4 kB");
  ASSERT_NE(cut, std::string::npos);
  EXPECT_LE(cut, kCap);
  EXPECT_GT(cut, kCap - 40);
  EXPECT_EQ(sent.substr(cut), "*** Output cut at 4 kB\r");
  // Line by line, each with its return.
  EXPECT_EQ(sent.substr(0, 80), file.substr(0, 39) + "\r" + file.substr(41, 39) + "\r");
}

// After the batch way the station has started again: the script waiting in
// the channel gets the batch output file (deleted once sent) and goes on.
TEST_F(Exec, TheWaitingScriptTakesTheBatchOutputAfterTheRestart) {
  for (const bool output : {true, false}) {
    Put("COMMAND/T.CMD", "&EXEC QTH JN48KP\r\nafter %0 %1\r\n");
    if (output) std::ofstream(dir_ + "/OUTPUT.$$$") << "l1\r\nl2\r\nl3\r\n";
    one_->scriptVariables = {"9", "9"};
    one_->scriptWait = 3;
    one_->resumeScript = "C:\\QX\\COMMAND\\T.CMD";
    one_->scriptLine = 1;
    CollectOutput(*one_);
    EXPECT_EQ(Sent(*one_), output ? "l1\rl2\rl3\rafter 0 0" : "*** No output\rafter 0 0");
    EXPECT_FALSE(fs::exists(dir_ + "/OUTPUT.$$$"));
    EXPECT_EQ(one_->scriptWait, 0);
  }
}

struct NoDriver : tnc::TfpcxDriver {
  bool Status() override { return false; }
  std::uint8_t Read() override { return 0; }
  void Write(std::uint8_t) override {}
};

TEST_F(Exec, TheBatchWayEndsTheStationOnlyOnASerialPort) {
  int exitCode = -1;
  tnc::TheLinkHooks().requestShutdown = [&](int code) { exitCode = code; };
  ExecMode() = 'D';
  // Channel 1 has no port of its own here: the direct way, as on the
  // built-in emulator, whose links would end with the station.
  EXPECT_EQ(Run("&EXEC ECHOARGS one\r\n"), "");
  EXPECT_EQ(Finished(*one_), "one\r");
  EXPECT_FALSE(fs::exists(dir_ + "/QX/$QX_EXEC.BAT"));
  EXPECT_EQ(exitCode, -1);

  auto port = std::make_unique<tnc::TfpcxPort>(std::make_unique<NoDriver>());
  port->kind = tnc::kKindCom;
  tnc::ThePortTable().Add(std::move(port));
  std::ofstream(dir_ + "/OUTPUT.$$$") << "stale\r\n";
  Run("&EXEC QTH  JN48KP\r\nnot yet\r\n");
  EXPECT_EQ(exitCode, kExitExternal);
  EXPECT_EQ(one_->scriptWait, 3);
  EXPECT_EQ(Read("$QX_EXEC.BAT"), "cd " + dos::CurrentDirectory() + "\r\nQTH  JN48KP>C:\\OUTPUT.$$$\r\n");
  EXPECT_FALSE(fs::exists(dir_ + "/OUTPUT.$$$")) << "an old output file would pass for this program's";
  tnc::ThePortTable().Clear();
  tnc::TheLinkHooks().requestShutdown = nullptr;
}

}  // namespace
}  // namespace qx::channel
