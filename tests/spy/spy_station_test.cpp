// The spy in the running station: a caller on the simulated channel talks
// with the mailbox there, which misses frames now and then so that frames
// are sent again; the operator follows the pair from a spy window, or
// AutoSpy opens a slot by itself, and the spy file holds every line once,
// in order. The station runs its own main loop, as it does for the operator.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/station_run.h"
#include "platform/clock.h"
#include "tests/host_files.h"
#include "tests/core/template_drive.h"
#include "toolkit/key_codes.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;
namespace key = tk::key;

using qx::testing::Slurp;
using qx::testing::Put;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    out.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return out;
}

// The lines of a spy file without the spy's own notes.
std::vector<std::string> Conversation(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(text))
    if (line.rfind("** ", 0) != 0) out.push_back(line);
  return out;
}

// What the simulated mailbox answers, line by line, ending in its prompt.
std::vector<std::string> Answer(const std::string& command) {
  const std::string prompt = "DB0BOX> ";
  if (command == "L")
    return {"Nr  Subject", "1   Club meeting on Friday", "2   Digipeater DB0XYZ back on air", "3   Field day results",
            prompt};
  if (command == "R 1")
    return {"Subject: Club meeting on Friday", "The club meets on Friday at 19:00 in the school hall.",
            "Bring your handhelds.", prompt};
  if (command == "R 2") return {"Subject: Digipeater DB0XYZ back on air", "The digipeater has a new antenna and is back on air.", prompt};
  if (command == "R 3") return {"Subject: Field day results", "Thanks to all who came. 312 contacts on 2 m packet.", prompt};
  if (command == "R 9") return {"No such message.", prompt};
  if (command == "I") return {"DB0BOX: simulated mailbox of the QX TNC emulator.", prompt};
  if (command == "H") return {"Commands: L(ist), R(ead) n, I(nfo), B(ye)", prompt};
  if (command == "B") return {"73, see you again."};
  return {"Unknown command, H for help.", prompt};
}

class SpyStation : public ::testing::Test {
 protected:
  // DL1TST calls DB0BOX, gives the commands and leaves with B; the spy file
  // is to hold this conversation (from the first command on when
  // `withGreeting` is false).
  std::vector<std::string> Talk(const std::vector<std::string>& commands, bool withGreeting) {
    std::string steps = "expect 30 DB0BOX> \r\n";
    std::vector<std::string> expected;
    if (withGreeting) expected = {"B: Welcome to the DB0BOX mailbox.", "B: DB0BOX> "};
    for (const std::string& c : commands) {
      steps += "send " + c + "\r\n";
      steps += c == "B" ? "expect 30 73, see you again.\r\n" : "expect 30 DB0BOX> \r\n";
      expected.push_back("A: " + c);
      for (const std::string& l : Answer(c)) expected.push_back("B: " + l);
    }
    steps += "disconnect\r\n";
    Put(drive_.Station() / "DL1TST.DLG", steps);
    return expected;
  }

  void SetConfig(const std::string& key, const std::string& value) {
    std::string config = Slurp(drive_.Station() / "CONFIG.INI");
    const std::size_t at = config.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const std::size_t end = config.find('\n', at + 1);
    config.replace(at + 1, end - at - 1, key + "=" + value + "\r");
    Put(drive_.Station() / "CONFIG.INI", config);
  }

  // Runs the station with the keys until the caller's log is done and the
  // condition holds (or the time is up), then leaves with Alt-X.
  void RunStation(const std::vector<int>& keys, const std::function<bool(Station&)>& done, int seconds = 120) {
    Put(drive_.Station() / "STATIONS.SIM",
        "channel bitrate 0 delay 10\r\n"
        "mailbox DB0BOX miss 5 frack 1\r\n"
        "dialogue DL1TST target DB0BOX after 4 miss 5 frack 1 script DL1TST.DLG log DL1TST.LOG\r\n");
    HeadlessStation station;
    tk::KeyInput& input = station.tk.Input();
    const tk::KeyInput::IdleHook idle = input.Idle();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto next = std::chrono::steady_clock::now();
    bool left = false;
    input.SetIdle([&]() {
      const auto now = std::chrono::steady_clock::now();
      if (!left && now >= next) {
        next = now + std::chrono::milliseconds(250);
        const bool over = done(station.run.TheStation());
        const bool finished = over && Slurp(drive_.Station() / "DL1TST.LOG").find("done passed=") != std::string::npos;
        if (finished || now >= until) {
          input.Push(key::Alt('x'));
          left = true;
        }
      }
      return idle();
    });
    const int wake = input.AddDeadline([] { return platform::TheClock().MonotonicMs() + 250; });
    for (int k : keys) input.Push(k);
    station.run.Shutdown(station.run.MainLoop());
    input.RemoveDeadline(wake);
    const std::string log = Slurp(drive_.Station() / "DL1TST.LOG");
    EXPECT_NE(log.find("done passed=") , std::string::npos) << log;
    EXPECT_NE(log.find(" failed=0"), std::string::npos) << log;
  }

  static std::vector<int> Type(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

  TemplateDrive drive_{"spy"};
};

TEST_F(SpyStation, TheOperatorFollowsAPairAndEveryLineIsKeptOnceInOrder) {
  SetConfig("SizeSpy", "10 100 10 10 10 10 10 10 10 10");
  const std::vector<std::string> expected =
      Talk({"L", "R 1", "R 2", "X", "I", "R 9", "L", "R 3", "H", "R 1", "B"}, true);
  // Spy 2 into the window, Enter, the pair typed; the file box is on.
  std::vector<int> keys = {key::ShiftF(2), key::kEnter};
  for (int k : Type("DL1TST")) keys.push_back(k);
  keys.push_back(key::kTab);
  for (int k : Type("db0box")) keys.push_back(k);
  keys.push_back(key::kEnter);
  std::vector<std::string> shown;
  int fromCaller = 0, fromMailbox = 0;  // information frames the monitor heard
  RunStation(keys, [&](Station& s) {
    // A disconnect request ends the conversation.
    const tnc::SpySlot& slot = s.spy[1];
    shown.clear();
    for (std::size_t n = 0; n < slot.LineCount(); ++n) shown.push_back(slot.LineText(n));
    fromCaller = fromMailbox = 0;
    const tnc::PortBuffer& monitor = *s.portBuffers[0];
    for (std::size_t n = 0; n < monitor.LineCount(); ++n) {
      const std::string l = monitor.LineText(n);
      if (l.find(" ctl I") == std::string::npos) continue;
      fromCaller += l.rfind("\x69" "fm DL1TST ", 0) == 0;
      fromMailbox += l.rfind("\x69" "fm DB0BOX ", 0) == 0;
    }
    return std::any_of(shown.begin(), shown.end(),
                       [](const std::string& l) { return l.find(": disconnect request") != std::string::npos; });
  });
  const std::string file = Slurp(drive_.Station() / "SPY" / "DL1TST" / "DB0BOX.SPY");
  EXPECT_EQ(Conversation(file), expected) << file;
  EXPECT_NE(file.find("** DL1TST: connect request"), std::string::npos) << file;
  EXPECT_NE(file.find("** DB0BOX: link acknowledged"), std::string::npos) << file;
  // Both sent frames again: 11 commands, the greeting and 11 answers, so
  // the send sequence of each went round once.
  EXPECT_GT(fromCaller, 11);
  EXPECT_GT(fromMailbox, 12);
  // The window's lines: the conversation's last lines after their kind
  // bytes, 101 for the caller, 102 for the mailbox, then the note.
  std::vector<std::string> said;
  for (const std::string& l : shown)
    if (l[0] != 103) said.push_back(std::string(l[0] == 101 ? "A: " : "B: ") + l.substr(1));
  EXPECT_EQ(said, expected) << "a slot of 100 lines holds it all";
}

TEST_F(SpyStation, AutoSpyOpensASlotAndTheDialogsChangesAreSaved) {
  SetConfig("AutoSpy", "dl1tst-5");
  std::vector<std::string> expected = Talk({"I", "R 2", "B"}, false);
  // Meanwhile the operator adds a call to the AutoSpy list on spy 3.
  std::vector<int> keys = {key::ShiftF(3), key::Alt('o'), key::kEnd};
  for (int k : Type(" dk1zzz-2")) keys.push_back(k);
  keys.insert(keys.end(), {key::kTab, key::Ctrl('y'), '2', '0', key::kEnter});
  bool opened = false;
  RunStation(keys, [&](Station& s) {
    const tnc::SpySlot& slot = s.spy[0];
    opened = opened || (slot.active && slot.callA == "DL1TST" && slot.callB == "DB0BOX" && slot.toFile && slot.autoClose);
    // It ends with the link.
    return opened && !slot.active;
  });
  EXPECT_TRUE(opened);
  const std::string file = Slurp(drive_.Station() / "SPY" / "DL1TST" / "DB0BOX.SPY");
  EXPECT_EQ(Conversation(file), expected) << file;
  EXPECT_NE(file.find("*** Spy 1 ended"), std::string::npos) << file;
  const std::string config = Slurp(drive_.Station() / "CONFIG.INI");
  EXPECT_NE(config.find("\r\nAutoSpy=DL1TST DK1ZZZ\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("\r\nSpyTimeout=20\r\n"), std::string::npos) << config;
}

}  // namespace
}  // namespace qx::core
