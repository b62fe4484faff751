// The sysop console in the station started on the template: it connects
// without a radio link and goes through a radio channel's connect and
// disconnect, takes the operator's lines as the caller's, and shows what
// the station and linked channels send it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "channel/channel_table.h"
#include "channel/display_buffer.h"
#include "core/station_run.h"
#include "tests/core/template_drive.h"
#include "tnc/console/console_channel.h"
#include "tnc/console/console_connect.h"
#include "toolkit/key_codes.h"

#include "tests/host_files.h"

namespace qx::core {
namespace {

namespace key = tk::key;

// The lines of a buffer of one kind (0: all), without their kind bytes.
std::string Shown(const channel::DisplayBuffer& b, int kind = 0) {
  std::string text;
  for (std::size_t i = 0; i < b.LineCount(); ++i) {
    const std::string line = b.LineText(i);
    if (line.empty() || (kind != 0 && static_cast<std::uint8_t>(line[0]) != kind)) continue;
    text += line.substr(1) + "\n";
  }
  return text;
}

using qx::testing::Slurp;

class Console : public ::testing::Test {
 protected:
  ~Console() override { station.run.Shutdown(kExitNormal); }

  // Keys as the operator presses them in the main loop; a dialog the key
  // opens takes the keys queued before it.
  void Press(int code) { station.run.Dispatch(code); }
  void Queue(std::string_view text) {
    for (char c : text) station.tk.Input().Push(static_cast<unsigned char>(c));
  }
  void TypeLine(std::string_view text) {
    for (char c : text) Press(static_cast<unsigned char>(c));
    Press(key::kEnter);
  }
  void ShowConsole() { Press(key::AltF(2)); }

  TemplateDrive drive{"console"};
  HeadlessStation station;
  Station& s = station.run.TheStation();
  tnc::ConsoleChannel& console = s.console;
};

TEST_F(Console, StartsFreeWithItsOwnIdentity) {
  EXPECT_EQ(console.ContentCode, 211);
  EXPECT_EQ(console.myCall, "ZZ0ZZZ");
  EXPECT_EQ(console.user.name, "Nulmodem");
  EXPECT_EQ(console.user.place, "Lokaal");
  EXPECT_EQ(console.commandLead, "//");
  EXPECT_FALSE(console.IsConnected());
  EXPECT_EQ(s.Buffer(211), &console);
  // Nothing is asked of a TNC.
  EXPECT_EQ(console.Command("I DL1ABC").code, tnc::kAnswerError);
  // Typing into the free console goes nowhere.
  ShowConsole();
  TypeLine("hello");
  EXPECT_EQ(Shown(console).find("hello"), std::string::npos);
}

TEST_F(Console, AnIncomingConnectRunsTheCallersConnectTextAndUserRecord) {
  tnc::ConnectConsole(console, {"dl2xyz", "", channel::kIncoming});
  EXPECT_EQ(console.remoteCall, "DL2XYZ");
  // DL2XYZ.ini of the template: Joe from Bonn, greeted with WELCOME.txt.
  EXPECT_EQ(console.user.name, "Joe");
  EXPECT_EQ(console.user.place, "Bonn");
  EXPECT_FALSE(console.user.unregistered);
  EXPECT_NE(Shown(console, channel::kStatus).find("CONNECTED to DL2XYZ"), std::string::npos) << Shown(console);
  EXPECT_NE(Shown(console, channel::kSent).find("Welcome back to ZZ0ZZZ, Joe!"), std::string::npos) << Shown(console);
  EXPECT_NE(Shown(s.historyLog).find("DL2XYZ"), std::string::npos) << Shown(s.historyLog);
  // A station without a user file gets the text newuse.ini names.
  tnc::ConnectConsole(console, {"DL9NEW", "DB0QX", channel::kIncoming});
  EXPECT_EQ(console.myCall, "DB0QX");
  EXPECT_NE(Shown(console, channel::kSent).find("Welcome to DB0QX, DL9NEW"), std::string::npos) << Shown(console);
}

TEST_F(Console, AnOutgoingConnectGreetsNobody) {
  tnc::ConnectConsole(console, {"DL2XYZ", "", channel::kOutgoing});
  EXPECT_TRUE(console.IsConnected());
  EXPECT_EQ(Shown(console, channel::kSent).find("Welcome"), std::string::npos) << Shown(console);
}

TEST_F(Console, ACommandTypedAfterTheLeadIsAnsweredInTheConsole) {
  tnc::ConnectConsole(console, {"DL2XYZ", "", channel::kIncoming});
  ShowConsole();
  TypeLine("//I");
  const std::string sent = Shown(console, channel::kSent);
  EXPECT_NE(sent.find("This is ZZ0ZZZ, a QX packet-radio station."), std::string::npos) << Shown(console);
  // The typed line stands in the window as the caller's.
  EXPECT_NE(Shown(console, channel::kReceived).find("//I"), std::string::npos);
  // A line without the lead is talk, no command.
  TypeLine("hello there");
  EXPECT_EQ(Shown(console, channel::kSent).find("Unknown command"), std::string::npos) << Shown(console);
}

TEST_F(Console, LinkedChannelsTalkThroughTheConsole) {
  channel::ChannelRecord& ch1 = *channel::TheChannelTable().Channel(1);
  ch1.commandLead = "//";
  tnc::ConnectConsole(console, {"DL2XYZ", "", channel::kIncoming});
  // The caller on channel 1 to the console: shown there as sent text.
  console.link = 1;
  ch1.Receive("hello console\r", channel::kReceived, 1);
  EXPECT_NE(Shown(console, channel::kSent).find("hello console"), std::string::npos) << Shown(console);
  // The operator's talk goes on to the channel that points at the console.
  ch1.link = 211;
  ShowConsole();
  TypeLine("hello caller");
  EXPECT_NE(Shown(ch1, channel::kSent).find("hello caller"), std::string::npos) << Shown(ch1);
}

TEST_F(Console, AltDShowsTheDisconnectAndBooksTheConnection) {
  const std::string before = Slurp(drive.Station() / "USERS" / "DL2XYZ.ini");
  ASSERT_NE(before.find("totalconn=12"), std::string::npos);
  tnc::ConnectConsole(console, {"DL2XYZ", "", channel::kIncoming});
  console.commandLead = "";  // as a script may leave it
  ShowConsole();
  Press(key::Alt('d'));
  EXPECT_FALSE(console.IsConnected());
  EXPECT_NE(Shown(console, channel::kStatus).find("DISCONNECTED fm DL2XYZ"), std::string::npos) << Shown(console);
  EXPECT_NE(Slurp(drive.Station() / "USERS" / "DL2XYZ.ini").find("totalconn=13"), std::string::npos);
  // Free again, as it started.
  EXPECT_EQ(console.commandLead, "//");
  EXPECT_EQ(console.user.name, "Nulmodem");
  EXPECT_EQ(console.direction, channel::kIncoming);
}

TEST_F(Console, TheInactivityTimerEndsTheConnection) {
  tnc::ConnectConsole(console, {"DL2XYZ", "", channel::kIncoming});
  console.user.INtimeout = 1;
  console.user.activityTime = platform::PackDateTime({1990, 1, 1, 0, 0, 0});
  channel::TheChannelTable().CheckTimers();
  // timeout.txt says goodbye and asks for the disconnect ("&TNC D").
  EXPECT_NE(Shown(console, channel::kSent).find("No activity for a while"), std::string::npos) << Shown(console);
  EXPECT_TRUE(console.DisconnectPending());
  station.run.PollConsole();
  EXPECT_FALSE(console.IsConnected());
  EXPECT_NE(Shown(console, channel::kStatus).find("DISCONNECTED fm DL2XYZ"), std::string::npos);
}

TEST_F(Console, AltCConnectsWithTheDialog) {
  ShowConsole();
  // Remote station, Tab, own call (replaced), Enter on the Connect button.
  Queue("dl2xyz\t");
  for (int i = 0; i < 6; ++i) station.tk.Input().Push(key::kBackspace);
  Queue("DB0QX");
  station.tk.Input().Push(key::Alt('c'));
  Press(key::Alt('c'));
  EXPECT_EQ(console.remoteCall, "DL2XYZ");
  EXPECT_EQ(console.myCall, "DB0QX");
  EXPECT_NE(Shown(console, channel::kSent).find("Welcome back to DB0QX, Joe!"), std::string::npos) << Shown(console);
}

}  // namespace
}  // namespace qx::core
