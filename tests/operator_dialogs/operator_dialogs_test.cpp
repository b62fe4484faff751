// The channel's operator dialogs, worked through the keys of a headless
// station on the template drive: what they change is checked on disk (the
// user files, CONFIG.INI after Alt-X, a saved lines file) and on the air
// (a file sent to a simulated station).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/input_line.h"
#include "tests/host_files.h"
#include "tests/core/key_script.h"
#include "tnc/monitor/port_buffer.h"

namespace qx::core {
namespace {

namespace key = tk::key;
namespace fs = std::filesystem;

using qx::testing::Slurp;

using qx::testing::Put;

// The table's pointer is dereferenced unchecked, so n must be a channel that exists; the tests
// below use 1 to 3.
channel::ChannelRecord& Ch(int n) { return *channel::TheChannelTable().Channel(n); }

// Builds the condition of a key step: it holds once text stands anywhere on the screen. The text
// is copied into the closure but the station is held by reference, so the result must not outlive
// the station. It is mutable because it remembers the time of its first vain look between calls.
auto Shows(HeadlessStation& station, const std::string& text) {
  return [&station, text, since = std::chrono::steady_clock::time_point{}](Station&) mutable {
    const std::string screen = ScreenText(station.display);
    if (screen.find(text) != std::string::npos) return true;
    const auto now = std::chrono::steady_clock::now();
    // The ten seconds start at the first look that fails, not when the step table is built;
    // otherwise the later steps would lose the time that the earlier ones took.
    if (since == std::chrono::steady_clock::time_point{}) since = now;
    if (now - since > std::chrono::seconds(10)) {
      // Out of every dialog, so that the station can end.
      ADD_FAILURE() << "waiting for " << text << ":\n" << screen;
      for (int i = 0; i < 6; ++i) station.tk.Input().Push(key::kEsc);
      // A start an hour ahead makes now - since negative, so the failure is reported and the Esc
      // keys are pushed once, not at every further poll. The condition stays false unless the text
      // still turns up.
      since = now + std::chrono::hours(1);
    }
    return false;
  };
}

// Received lines in a buffer's scrollback.
void Received(channel::DisplayBuffer& b, std::initializer_list<const char*> lines) {
  // One byte goes in front of each line. It is no part of the text: the saved file and the notepad
  // are expected to hold the bare words.
  for (const char* l : lines) b.AddLine(std::string("\x65") + l);
}

// Each step gives its keys when its condition holds; the first has none. Ctrl-Y empties a field
// before new text is typed, so the old contents cannot mix with it. The edit of DK5AB has no check
// after the run: the last step waits until level=7 is in its file.
TEST(OperatorDialogs, UserListStoresANewUserAndEditsAnOldOne) {
  TemplateDrive drive("opdlg-users");
  HeadlessStation station;
  const fs::path users = drive.Station() / "USERS";
  // Filled during the run and checked after it, because the list is closed by then.
  std::string listed;
  RunKeySteps(station,
              {
                  {"user list", nullptr, {key::Alt('u')}},
                  {"a new call typed",
                   Shows(station, "DL2XYZ"),
                   Keys({{key::kTab}, Typed("dl7new"), {key::Alt('e')}})},
                  {"name and place of the new user",
                   Shows(station, "User DL7NEW"),
                   Keys({{key::Ctrl('y')}, Typed("Nina"), {key::kTab, key::kTab, key::kTab, key::Ctrl('y')},
                         Typed("Hamburg"), {key::Alt('s')}})},
                  {"listed; the old user DK5AB edited",
                   [&](Station&) {
                     // Copied at each poll, so the last copy kept is the one that shows Hamburg,
                     // with the new user already in the list.
                     listed = ScreenText(station.display);
                     return listed.find("Hamburg") != std::string::npos;
                   },
                   Keys({{key::kShiftTab, key::kHome, key::kDown, key::Alt('e')}})},
                  {"DK5AB's level", Shows(station, "User DK5AB"),
                   Keys({{key::kTab, key::Ctrl('y')}, Typed("7"), {key::Alt('s')}})},
                  {"list closed", [&](Station&) { return Slurp(users / "DK5AB.ini").find("level=7") != std::string::npos; },
                   {key::kEsc}},
              },
              60);
  // The call was typed in lower case but names the file in capitals, and the lines of the file end
  // in CR LF.
  const std::string file = Slurp(users / "DL7NEW.ini");
  EXPECT_NE(file.find("name=Nina\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("place=Hamburg\r\n"), std::string::npos) << file;
  // The two special files are no users.
  EXPECT_EQ(listed.find("NOUSER"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("NEWUSE"), std::string::npos) << listed;
}

// Channel 1 is changed and copied to channel 3, while channel 2 stays as the control. The steps
// wait on myCall of the channel concerned, so the dialog is not opened again before the first
// change is stored, nor closed before the copy has arrived.
TEST(OperatorDialogs, SettingsAreStoredCopiedAndWrittenBack) {
  TemplateDrive drive("opdlg-settings");
  HeadlessStation station;
  RunKeySteps(station,
              {
                  {"settings of channel 1", nullptr, {key::Alt('o')}},
                  {"compression, own call, flags",
                   Shows(station, "Settings of channel 1"),
                   Keys({{' ', key::kTab, key::Ctrl('y')}, Typed("dl1opx"),
                         {key::kTab, key::kTab, key::kTab, key::kTab, key::kTab, key::Ctrl('y')},
                         Typed("1x0000001"), {key::kEnter}})},
                  {"copied to channel 3",
                   [](Station&) { return Ch(1).myCall == "DL1OPX"; },
                   {key::Alt('o')}},
                  {"copy to", Shows(station, "Settings of channel 1"), {key::Alt('t')}},
                  {"channel 3 marked", Shows(station, "Copy these settings"),
                   Keys({{key::kDown, key::kDown, ' ', key::kEnter}})},
                  {"dialog closed", [](Station&) { return Ch(3).myCall == "DL1OPX"; }, {key::kEsc}},
              },
              60, [](Station&) {
                // The space given as the dialog's first key switches this on.
                EXPECT_TRUE(Ch(1).compress);
                // Only 0 and 1 can be typed; the flags are read from the right.
                EXPECT_EQ(Ch(1).flags, 0x81);
                // Of the typed "1x0000001" the x is dropped, which leaves 10000001, bits 7 and 0,
                // hence 0x81. The copy carries the flags as well as the call.
                EXPECT_EQ(Ch(3).flags, 0x81);
                // Two Downs lead from the first channel to the third before the space marks it, so
                // channel 2 is passed over and keeps its call.
                EXPECT_EQ(Ch(2).myCall, "N0CALL");
              });
  const std::string config = Slurp(drive.Station() / "CONFIG.INI");
  // The two digits before the call are the channel's own: channel 3 is written with 03 although
  // its settings came from channel 1.
  EXPECT_NE(config.find("chan01=1 01 DL1OPX"), std::string::npos) << config;
  EXPECT_NE(config.find("chan02=1 02 N0CALL"), std::string::npos) << config;
  EXPECT_NE(config.find("chan03=1 03 DL1OPX"), std::string::npos) << config;
}

// Both picks start on the newest line. Of three lines, two Ups reach the first and, in the next
// pick, one Up reaches the second, so the third is left out of the file. In the port buffer one Up
// and then none take both lines.
TEST(OperatorDialogs, LinesOfAChannelToAFileAndOfAPortBufferToTheNotepad) {
  TemplateDrive drive("opdlg-lines");
  HeadlessStation station;
  RunKeySteps(station,
              {
                  {"lines menu on channel 1",
                   [](Station&) {
                     // This condition returns true at once, so the lines are added a single time;
                     // a condition that fed lines and returned false would add them again at the
                     // next poll.
                     Received(Ch(1), {"first line", "second line", "third line"});
                     return true;
                   },
                   {key::Alt('s')}},
                  {"save", Shows(station, "What shall be done"), {key::Alt('s')}},
                  {"file named", Shows(station, "File"), Keys({{key::Ctrl('y')}, Typed("C:\\QX\\LINES.TXT"), {key::kEnter}})},
                  {"first line picked", Shows(station, "Pick the FIRST"), Keys({{key::kUp, key::kUp, key::kEnter}})},
                  {"last line picked", Shows(station, "Pick the LAST"), Keys({{key::kUp, key::kEnter}})},
                  {"port buffer's lines menu",
                   [&](Station& s) {
                     // The file must be there before the port buffer is filled and its menu
                     // opened, so that the two ways of taking lines do not overlap.
                     if (!fs::exists(drive.Station() / "LINES.TXT")) return false;
                     Received(*s.portBuffers.at(0), {"heard one", "heard two"});
                     return true;
                   },
                   {key::F(11), key::Alt('s')}},
                  {"to the notepad", Shows(station, "What shall be done"), {key::Alt('n')}},
                  {"first", Shows(station, "Pick the FIRST"), Keys({{key::kUp, key::kEnter}})},
                  {"last", Shows(station, "Pick the LAST"), {key::kEnter}},
                  {"copied, leaving", [](Station& s) { return s.notepad.Lines() >= 2; }, {key::Alt('x')}},
                  {"the copy is not kept", Shows(station, "Leave QX"), {key::Alt('d')}},
              },
              60, [](Station& s) {
                // Notepad lines count from 1.
                EXPECT_EQ(s.notepad.Line(1), "heard one");
                EXPECT_EQ(s.notepad.Line(2), "heard two");
                EXPECT_FALSE(Ch(1).receiveHold);
                EXPECT_FALSE(s.portBuffers.at(0)->receiveHold);
                // No receive was started on a port buffer.
                EXPECT_EQ(s.portBuffers.at(0)->user.fileactive, 0);
              });
  // Lines 1 and 2 of the scrollback, each after a line end.
  EXPECT_EQ(Slurp(drive.Station() / "LINES.TXT"), "\r\nfirst line\r\nsecond line");
}

// The x typed beforehand shows that the word is appended and does not replace the input. Up goes
// from "last" to "call DB0BOX now", and five Rights pass "call " to stand on the D. Enter then
// takes the whole word and puts a blank after it.
TEST(OperatorDialogs, WordsFromTheScrollbackAreTypedIntoTheInputLine) {
  TemplateDrive drive("opdlg-pick");
  HeadlessStation station;
  std::string typed;
  RunKeySteps(station,
              {
                  {"pick on channel 1",
                   [](Station&) {
                     Received(Ch(1), {"call DB0BOX now", "last"});
                     return true;
                   },
                   Keys({{'x', key::Ctrl('s')}})},
                  {"word from the marked line",
                   Shows(station, "Copy from scrollback"),
                   Keys({{key::kUp, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kEnter,
                          key::kEsc}})},
                  {"hint gone", [&](Station&) {
                     // The input line is read after Esc has ended the picking, and into a string
                     // that outlives the run.
                     if (ScreenText(station.display).find("Copy from scrollback") != std::string::npos) return false;
                     typed = Ch(1).inputLine->Current();
                     return true;
                   }, {}},
              },
              60);
  EXPECT_EQ(typed, "xDB0BOX ");
}

TEST(OperatorDialogs, ASentFileReachesTheCallingStation) {
  TemplateDrive drive("opdlg-send");
  std::string payload;
  // 7 is odd, so i * 7 modulo 256 runs through all 256 byte values before it repeats (i = 37 gives
  // 259, stored as 3). The 600 bytes thus hold zeros, line ends and every control character, which
  // a transfer that is not binary would spoil.
  for (int i = 0; i < 600; ++i) payload += static_cast<char>(i * 7);
  Put(drive.Station() / "DATA.BIN", payload);
  Put(drive.Station() / "DL5GET.DLG", "download 90 GOT.BIN\r\nwait 2\r\ndisconnect\r\n");
  // Ties the parts together: DL5GET runs the script written above and logs to the file that the
  // last step waits for. All of them are written before the station is built.
  Put(drive.Station() / "STATIONS.SIM",
      "channel bitrate 9600 delay 10\r\ndialogue DL5GET target * after 2 script DL5GET.DLG log DL5GET.LOG\r\n");
  HeadlessStation station;
  // Alt-T is given twice on purpose, first without a link, where it brings a message, then once
  // channel 1 is connected. The run waits for "done passed=" in the log, so GOT.BIN is not
  // compared while it is still arriving.
  RunKeySteps(station,
              {
                  {"not connected: nothing to send", nullptr, {key::Alt('t')}},
                  {"told", Shows(station, "is not connected"), {key::kEnter}},
                  {"connected: the send dialog", [](Station&) { return Ch(1).IsConnected(); }, {key::Alt('t')}},
                  {"file and kind",
                   Shows(station, "Send file on TNC channel"),
                   Keys({{key::Ctrl('y')}, Typed("C:\\QX\\DATA.BIN"), {key::kTab, key::kDown, key::Alt('s')}})},
                  {"received", [&](Station&) { return Slurp(drive.Station() / "DL5GET.LOG").find("done passed=") != std::string::npos; }, {}},
              },
              90);
  const std::string log = Slurp(drive.Station() / "DL5GET.LOG");
  EXPECT_NE(log.find("pass download"), std::string::npos) << log;
  EXPECT_EQ(Slurp(drive.Station() / "GOT.BIN"), payload);
}

}  // namespace
}  // namespace qx::core
