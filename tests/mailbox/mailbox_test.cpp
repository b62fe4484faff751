// The template mailbox as callers use it: stations on the simulated channel
// call the headless station, follow a dialogue and log what passed. The
// station runs its own main loop, as it does for the operator.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/clock.h"
#include "tests/host_files.h"
#include "tests/core/template_drive.h"
#include "toolkit/key_codes.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;
using qx::testing::Put;

// Runs the whole station on a template drive against simulated callers and checks what is left in
// logs and files. A test first writes its files and adds stations with Caller or directly to
// stations_; RunStation then writes the station list, runs the main loop in real time and leaves
// it when the work is done or the time is up. Each caller follows its script and writes a log,
// which AllDone reads to see that it has finished and ExpectAllPassed to see that no step failed.
class Mailbox : public ::testing::Test {
 protected:
  // Dialogue stations by call: their dialogue's lines.
  void Caller(const std::string& call, const std::vector<std::string>& steps, int after = 2) {
    std::string text;
    for (const std::string& s : steps) text += s + "\r\n";
    // The call names both the script and the log, so a test can use each call for one caller only.
    Put(drive_.Station() / (call + ".DLG"), text);
    stations_ += "dialogue " + call + " target * after " + std::to_string(after) + " script " + call + ".DLG log " +
                 call + ".LOG\r\n";
    calls_.push_back(call);
  }

  // Starts the station, lets the callers run and leaves with Alt-X once
  // every log is done (or the time is up).
  // `inspect` sees the station after its main loop, before the shutdown.
  void RunStation(int seconds, const std::function<bool()>& done = {}, const std::string& keys = {},
                  const std::function<void(Station&)>& inspect = {}) {
    // Written here, before the station is built, so changes a test makes to medium_ or stations_
    // after this call have no effect on the run.
    Put(drive_.Station() / "STATIONS.SIM", medium_ + "\r\n" + stations_);
    HeadlessStation station;
    tk::KeyInput& input = station.tk.Input();
    // The station's own idle hook is kept and called at the end of the new one; without that its
    // idle work would stop while the test waits.
    const tk::KeyInput::IdleHook idle = input.Idle();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto next = std::chrono::steady_clock::now();
    input.SetIdle([&]() {
      const auto now = std::chrono::steady_clock::now();
      // The check runs at most four times a second, because AllDone reads the callers' logs from
      // disk each time.
      if (now >= next) {
        next = now + std::chrono::milliseconds(250);
        // Running out of time is no failure here: the station is just told to leave, and the
        // checks after RunStation have to notice what is missing. Alt-X is pushed again at each
        // later check while the condition holds and the loop still runs.
        if ((done ? done() : AllDone()) || now >= until) input.Push(tk::key::Alt('x'));
      }
      return idle();
    });
    // Wakes the wait now and then, so the check above runs.
    const int wake = input.AddDeadline([] { return platform::TheClock().MonotonicMs() + 250; });
    // Escape and return become their key codes. Other characters pass through unsigned char, so
    // that one above 127 does not turn into a negative key. They are queued before the main loop
    // starts.
    for (char c : keys) input.Push(c == '\x1b' ? tk::key::kEsc : c == '\r' ? tk::key::kEnter : static_cast<unsigned char>(c));
    const int code = station.run.MainLoop();
    if (inspect) inspect(station.run.TheStation());
    station.run.Shutdown(code);
    input.RemoveDeadline(wake);
  }

  bool AllDone() {
    // Without callers this is true at once, so a test that adds none has to give RunStation its
    // own condition.
    for (const std::string& call : calls_) {
      // This line ends a log whether or not steps failed; it tells that the caller has finished,
      // not that it succeeded.
      if (Log(call).find("done passed=") == std::string::npos) return false;
    }
    return true;
  }
  std::string Log(const std::string& call) { return Slurp(drive_.Station() / (call + ".LOG")); }
  void ExpectAllPassed() {
    for (const std::string& call : calls_) {
      const std::string log = Log(call);
      // Both are needed: the first catches a caller cut off by the time limit, the second one that
      // finished with failed steps.
      EXPECT_NE(log.find("done passed="), std::string::npos) << call << ":\n" << log;
      EXPECT_NE(log.find(" failed=0"), std::string::npos) << call << ":\n" << log;
    }
  }

  TemplateDrive drive_{"mailbox"};
  // First line of STATIONS.SIM; a test may replace it before RunStation.
  std::string medium_ = "channel bitrate 9600 delay 10";
  std::string stations_;
  // Holds the stations added with Caller. Those a test appends to stations_ itself are not waited
  // for by AllDone.
  std::vector<std::string> calls_;
};

TEST_F(Mailbox, CallersUseTheTemplateMailbox) {
  // Jumps to itself for ever; the caller must be told that it ran too long and then still be able
  // to give the next command.
  Put(drive_.Station() / "COMMAND" / "LOOP.CMD", ":A\r\n&GOTO A\r\n");
  // A command file lying among the uploads. The caller tries it by relative path, by full path and
  // by plain name, and its text must never come back.
  Put(drive_.Station() / "REM" / "X.CMD", "uploaded\r\n");
  Put(drive_.Station() / "REM" / "NOTES.TXT", "notes\r\n");
  // A first-time caller. The unknown commands come back in capitals and cut to eight characters,
  // so C:\QX\REM\X is reported as C:\QX\RE. The name holds %VD to show that a caller's text is
  // repeated as typed and not expanded. H sent without a return must wait until ELP completes it
  // to HELP.
  Caller("DL5NEW", {
                       "expect 30 Welcome to N0CALL, DL5NEW",
                       "expect 5 N0CALL> ",
                       "send HELPME",
                       "expect 10 Commands of N0CALL",
                       "send XYZZY",
                       "expect 10 Unknown command XYZZY.",
                       "send n",
                       "expect 10 Your name: ",
                       "send Nina %VD",
                       "expect 10 Thank you, Nina %VD. N0CALL will remember you.",
                       "send S",
                       "expect 10 Sorry, S needs a higher level than yours (1).",
                       "never 2 Channels of",
                       "send DIR",
                       "expect 10 NOTES.TXT",
                       "expect 10 2 files, 0 folders",
                       "send LOOP",
                       "expect 30 ran too long",
                       "send I",
                       "expect 10 This is N0CALL",
                       "send ..\\REM\\X",
                       "expect 10 Unknown command ..\\REM\\X.",
                       "send C:\\QX\\REM\\X",
                       "expect 10 Unknown command C:\\QX\\RE.",
                       "send /etc/passwd",
                       "expect 10 Unknown command /ETC/PAS.",
                       "send X",
                       "expect 10 Unknown command X.",
                       "never 2 uploaded",
                       "sendraw H",
                       "wait 2",
                       "never 1 Commands of",
                       "send ELP",
                       "expect 10 Commands of",
                       "send BYE",
                       "expect 10 73 Nina %VD",
                       "disconnect",
                   });
  // This caller is known from the template's user files, as the test writes none for it, and may
  // use S, which the new caller is refused.
  Caller("DL2XYZ", {
                       "expect 30 Welcome back to N0CALL, Joe!",
                       "send MH",
                       "expect 10 Stations heard by N0CALL",
                       "expect 10 DL2XYZ",
                       "send S",
                       "expect 10 Channels of N0CALL",
                       "expect 10 DL2XYZ",
                       "send B",
                       "expect 10 73 Joe",
                       "disconnect",
                   });
  // Two callers who answer the same question at the same time.
  for (const char* call : {"DL6ONE", "DL7TWO"}) {
    // The comparison is made with a std::string so that the characters are compared and not two
    // pointers.
    const std::string name = call == std::string("DL6ONE") ? "One" : "Two";
    const std::string other = name == "One" ? "Two" : "One";
    // The wait of 4 seconds keeps both questions open together; if the answers shared any state,
    // one caller would be thanked by the other's name.
    Caller(call, {
                     std::string("expect 30 Welcome to N0CALL, ") + call,
                     "send NAME",
                     "expect 10 Your name: ",
                     "wait 4",
                     "send " + name,
                     "expect 10 Thank you, " + name + ".",
                     "never 2 Thank you, " + other,
                     "send B",
                     "disconnect",
                 });
  }
  std::string history, traffic;
  // The logs belong to the station, which is gone when RunStation returns, so they are copied out
  // in the inspect step.
  RunStation(150, {}, {}, [&](Station& s) {
    // The first character of a stored line is dropped as not part of its text. substr(1) throws on
    // an empty string, so this relies on each line having that character.
    for (std::size_t i = 0; i < s.historyLog.LineCount(); ++i) history += s.historyLog.LineText(i).substr(1) + "\n";
    for (std::size_t i = 0; i < s.trafficLog.LineCount(); ++i) traffic += s.trafficLog.LineText(i).substr(1) + "\n";
  });
  ExpectAllPassed();
  // Every connection and disconnection is in the history; what the callers
  // typed and got is in the traffic log under its channel's header.
  for (const char* call : {"DL5NEW", "DL2XYZ", "DL6ONE", "DL7TWO"}) {
    EXPECT_NE(history.find(std::string(" < ") + call + " ("), std::string::npos) << history;
    EXPECT_NE(history.find(std::string(" D ") + call + " ("), std::string::npos) << history;
  }
  // The line breaks on both sides demand that the command stands on a line of its own.
  EXPECT_NE(traffic.find("\nHELPME\n"), std::string::npos) << traffic;
  EXPECT_NE(traffic.find(">DL5NEW Nina %VD"), std::string::npos) << traffic;
  const std::string nina = Slurp(drive_.Station() / "USERS" / "DL5NEW.ini");
  EXPECT_NE(nina.find("name=Nina %VD\r\n"), std::string::npos) << nina;
  EXPECT_NE(nina.find("ctext=WELCOME\r\n"), std::string::npos) << nina;
  // A caller who leaves with B has the connection counted.
  const std::string joe = Slurp(drive_.Station() / "USERS" / "DL2XYZ.ini");
  EXPECT_NE(joe.find("totalconn=13\r\n"), std::string::npos) << joe;
  EXPECT_NE(Slurp(drive_.Station() / "USERS" / "DL6ONE.ini").find("name=One\r\n"), std::string::npos);
  EXPECT_NE(Slurp(drive_.Station() / "USERS" / "DL7TWO.ini").find("name=Two\r\n"), std::string::npos);
}

TEST_F(Mailbox, ACallerGoesOnThroughTheNodeAndComesBack) {
  stations_ += "mailbox DB0BOX text Welcome to the DB0BOX mailbox\r\n";
  Caller("DL5NEW", {
                       "expect 30 N0CALL> ",
                       "send C DB0BOX",
                       "expect 30 *** Connected to DB0BOX.",
                       "expect 20 Welcome to the DB0BOX mailbox",
                       "send L",
                       "expect 20 Club meeting on Friday",
                       "never 2 Unknown command",
                       "send B",
                       "expect 20 73, see you again.",
                       "expect 60 *** Disconnected from DB0BOX, back at N0CALL.",
                       "send C DB0BOX",
                       "expect 30 *** Connected to DB0BOX.",
                       "send //Q",
                       "expect 60 *** Disconnected from DB0BOX, back at N0CALL.",
                       "send I",
                       "expect 10 This is N0CALL",
                       "send B",
                       "disconnect",
                   });
  RunStation(150);
  ExpectAllPassed();
}

// Repeatable bytes of every value.
std::string FileBytes(std::size_t size, std::uint32_t seed) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes everywhere. The top
    // byte is taken because the low bits of such a generator repeat after short periods. Seed 1
    // becomes 0x41C67EA6, and the first byte is 0x41.
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<char>(seed >> 24));
  }
  return out;
}

TEST_F(Mailbox, CallersUploadAndDownloadFiles) {
  const std::string up = FileBytes(3000, 1), down = FileBytes(51200, 2), odd = FileBytes(50001, 3);
  Put(drive_.Station() / "UP.BIN", up);
  Put(drive_.Station() / "REM" / "DOWN.BIN", down);
  Put(drive_.Station() / "REM" / "ODD.BIN", odd);
  // Files of 50 kB take their time on the air: an unlimited channel and a
  // full window, as a station on a fast channel would set it.
  medium_ = "channel bitrate 0 delay 10";
  std::string start = Slurp(drive_.Station() / "START.PAR");
  // START.PAR of the template must contain O=2: if find gave npos, replace would throw
  // out_of_range.
  start.replace(start.find("O=2"), 3, "O=7");
  Put(drive_.Station() / "START.PAR", start);
  // Uploads with and without a checksum, then offers UP.BIN a second time, which must be refused
  // because the file now exists. Downloads are tried under both command names, with one size a
  // round 51200 and the other an uneven 50001. A path leading out of the download folder must find
  // no file.
  Caller("DL5NEW", {
                       "expect 30 N0CALL> ",
                       "upload 60 UP.BIN",
                       "expect 60 File received, thank you.",
                       "upload 60 UP.BIN crc as ../../EVIL.BIN",
                       "expect 60 File received, thank you.",
                       "refused 60 UP.BIN as UP.BIN",
                       "send G DOWN.BIN",
                       "download 200 GOT.BIN",
                       "expect 60 File sent.",
                       "send DOWNLOAD ODD.BIN",
                       "download 200 GOTODD.BIN",
                       "expect 60 File sent.",
                       "send G ../CONFIG.INI",
                       "expect 20 There is no file ../CONFIG.INI here.",
                       "send B",
                       "disconnect",
                   });
  // A caller who goes while its download runs; when it calls again the
  // channel is as any other, with no file on its way.
  Caller("DL6CUT", {
                       "expect 30 N0CALL> ",
                       "send G DOWN.BIN",
                       "expect 30 #BIN#51200#",
                       "send #OK#",
                       "wait 1",
                       "disconnect",
                       "connect",
                       "expect 30 N0CALL> ",
                       "send R NOTES.TXT",
                       "expect 20 some notes",
                       "expect 20 Text sent.",
                       "never 5 #BIN#",
                       "send B",
                       "disconnect",
                   });
  Put(drive_.Station() / "REM" / "NOTES.TXT", "some notes\r\n");
  stations_ += "sevenplus DL4SEV target * every 0 after 3 name PICTURE\r\n";
  // A station that uploads on its own, the way other programs do.
  stations_ += "file DL3FIL target * every 0 after 5 name REPORT.BIN size 2000\r\n";
  const fs::path report_file = drive_.Station() / "REM" / "REPORT.BIN";
  RunStation(400, [&] {
    // The file station is not in calls_, so its upload is waited for separately. While the file
    // does not exist, file_size with an error code returns the largest value instead of throwing,
    // which does not equal 2000.
    std::error_code ec;
    return AllDone() && fs::file_size(report_file, ec) == 2000;
  });
  ExpectAllPassed();
  std::string report;
  // Builds the bytes expected from the file station. The cast keeps bits 23 to 30, where FileBytes
  // takes 24 to 31, so that function cannot stand in here.
  for (std::uint32_t x = 0x1234u; report.size() < 2000;) {
    x = x * 1103515245u + 12345u;
    report.push_back(static_cast<char>(x >> 23));
  }
  EXPECT_TRUE(Slurp(report_file) == report) << "the file station's upload";
  // Compared as a whole: the bytes would make an unreadable report.
  EXPECT_TRUE(Slurp(drive_.Station() / "REM" / "UP.BIN") == up);
  EXPECT_TRUE(Slurp(drive_.Station() / "REM" / "EVIL.BIN") == up);
  // Seen from REM, ../../EVIL.BIN would lie beside the station's folder. The upload must have lost
  // its path and landed in REM.
  EXPECT_FALSE(fs::exists(drive_.Station().parent_path() / "EVIL.BIN"));
  EXPECT_TRUE(Slurp(drive_.Station() / "GOT.BIN") == down);
  EXPECT_TRUE(Slurp(drive_.Station() / "GOTODD.BIN") == odd);
  // The 7plus part that came in as text is in SAVE.
  EXPECT_TRUE(fs::exists(drive_.Station() / "SAVE" / "PICTURE.p01")) << "no 7plus part";
}

// What channel 1's window shows, one line after another.
std::string ChannelText() {
  std::string text;
  const channel::ChannelRecord* c = channel::TheChannelTable().Channel(1);
  // Without a channel 1 the loop ends before the pointer is used, and the text is empty.
  for (std::size_t n = 0; c != nullptr && n < c->LineCount(); ++n) text += c->LineText(n).substr(1) + "\n";
  return text;
}

TEST_F(Mailbox, TheStationLogsIntoAPasswordMailbox) {
  stations_ += "pwmailbox DB0PW key cxgasbqmtz text Password mailbox\r\n";
  Put(drive_.Station() / "USERS" / "DB0PW.ini", "name=PW box\r\nlevel=1\r\nmode=P\r\n");
  // The same key as in the simulated mailbox's line, filed under the station's own call; the two
  // must stay equal or the login fails.
  Put(drive_.Station() / "COMMAND" / "DB0PW.KEY", "Login:\r\nPW\r\nDB0PW>\r\nN0CALL=cxgasbqmtz\r\n");
  // The operator connects on channel 1 with a TNC command line.
  std::string seen;
  // A failed login ends the wait as well, so the test need not run its full 90 seconds. The text
  // is kept in seen because the channel's window is read while the station runs. The escape stands
  // in a literal of its own, since the C after it would otherwise be read as another hex digit.
  RunStation(90, [&] {
    seen = ChannelText();
    return seen.find("Login OK, welcome.") != std::string::npos || seen.find("Login failed.") != std::string::npos;
  }, "\x1b" "C DB0PW\r");
  EXPECT_NE(seen.find("Login OK, welcome."), std::string::npos) << seen;
  // Only the five characters asked for went out, never the key.
  EXPECT_EQ(seen.find("cxgasbqmtz"), std::string::npos) << seen;
}

TEST_F(Mailbox, TheGuardedCommandHoldsWithoutItsLevelText) {
  // With the refusal text gone, S must stop at the error and not run on into the list of channels
  // that this caller may not see.
  fs::remove(drive_.Station() / "COMMAND" / "LEVEL.txt");
  Caller("DL5NEW", {
                       "expect 30 N0CALL> ",
                       "send S",
                       "expect 10 *** S.CMD 1: text not found",
                       "never 3 Channels of",
                       "send B",
                       "disconnect",
                   });
  RunStation(60);
  ExpectAllPassed();
}

}  // namespace
}  // namespace qx::core
