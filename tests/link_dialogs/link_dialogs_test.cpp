// The operator's connect, message and disconnect dialogs and the parameter
// and frequency dialogs of a channel, driven by keys in the running
// station on the template drive; what they did is looked at where it
// lands: the link, the scrollback, the files, the port and CONFIG.INI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/display_buffer.h"
#include "channel/link_dialogs/monitor_paths.h"
#include "screen/window_layout.h"
#include "screen/window_slot.h"
#include "tests/host_files.h"
#include "tests/core/key_script.h"
#include "tnc/port_record.h"

namespace qx::core {
namespace {

namespace key = tk::key;
namespace fs = std::filesystem;

using qx::testing::Slurp;

channel::ChannelRecord& Channel1() { return *channel::TheChannelTable().Channel(1); }

// The mailbox is first called from connect.lst; its answers put it into
// the heard list, from which it is called the second time.
TEST(LinkDialogs, ConnectFromTheListsThenMessageAndDisconnectTexts) {
  TemplateDrive drive("linkdialogs");
  std::ofstream(drive.Station() / "STATIONS.SIM")
      << "channel bitrate 9600\r\nmailbox DB0BOX text Welcome to the DB0BOX mailbox.\r\n";
  HeadlessStation station;
  auto shows = [&](const std::string& text) {
    return [&station, text](Station&) { return ScreenText(station.display).find(text) != std::string::npos; };
  };
  auto gone = [&](const std::string& text) {
    return [&station, text](Station&) { return ScreenText(station.display).find(text) == std::string::npos; };
  };
  auto connected = [](Station&) { return Channel1().remoteCall == "DB0BOX"; };
  auto disconnected = [](Station&) { return !Channel1().IsConnected(); };
  const fs::path messages = drive.Station() / "message.lst";
  bool sentAway = false, sentGoodbye = false;
  RunKeySteps(
      station,
      {
          {"connect dialog", nullptr, {key::F(1), key::Alt('c')}},
          {"first entry of connect.lst", shows("Connect ch 1, port 1"), {key::kShiftTab, key::kEnter}},
          {"connected from the list", connected, {key::Alt('d')}},
          {"disconnect dialog", shows("Text (disconn.lst)"), {key::kEnter}},
          {"goodbye sent, the link ended and the mailbox heard",
           [&](Station& s) {
             for (const channel::HeardStation& h : s.heard.Stations())
               if (h.call == "DB0BOX") return disconnected(s);
             return false;
           },
           {key::Alt('c')}},
          // From the target field back to the heard list; moving its
          // highlight away and back puts the call into the field.
          {"connect dialog with the heard call",
           shows("Connect ch 1, port 1"),
           {key::kShiftTab, key::kShiftTab, key::kDown, key::kUp, key::kEnter}},
          {"connected from the heard list", connected, {key::Alt('m')}},
          {"message dialog on channel 1", shows("Text (message.lst)"), {key::kEnter}},
          {"away text sent", shows("is away for a while"), {key::Alt('d')}},
          {"disconnect dialog again", shows("Text (disconn.lst)"), {key::kEnter}},
          {"ended again", disconnected, {key::Alt('d')}},
          {"nobody to disconnect", shows("No channel is connected."), {key::kEnter}},
          {"message list removed",
           [&](Station& s) {
             fs::remove(messages);
             return gone("No channel is connected.")(s);
           },
           {key::Alt('m')}},
          {"message list missing", shows("message.lst is missing or holds no entry"), {key::kEnter}},
          {"box closed", gone("message.lst is missing"), {}},
      },
      90, [&](Station&) {
        for (std::size_t n = 0; n < Channel1().LineCount(); ++n) {
          const std::string line = Channel1().LineText(n);
          sentAway = sentAway || line.find("is away for a while") != std::string::npos;
          sentGoodbye = sentGoodbye || line.find("the operator ends the link now") != std::string::npos;
        }
      });
  EXPECT_TRUE(sentAway);
  EXPECT_TRUE(sentGoodbye);
}

TEST(LinkDialogs, ParameterFilesAndFrequencyOfThePort) {
  TemplateDrive drive("paramdialogs");
  std::ofstream(drive.Station() / "TEST.PAR") << "Test values\r\n# timers\r\nT=77\r\n";
  std::ofstream(drive.Station() / "TWO.PAR") << "Two\r\nT=10\r\n";
  HeadlessStation station;
  auto shows = [&](const std::string& text) {
    return [&station, text](Station&) { return ScreenText(station.display).find(text) != std::string::npos; };
  };
  auto gone = [&](const std::string& text) {
    return [&station, text](Station&) { return ScreenText(station.display).find(text) == std::string::npos; };
  };
  auto port = [] { return tnc::ThePortTable().Port(1); };
  const fs::path two = drive.Station() / "TWO.PAR";
  const fs::path created = drive.Station() / "NEW.PAR";
  std::string createdText;
  RunKeySteps(
      station,
      {
          {"parameter dialog", nullptr, {key::F(1), key::Alt('p')}},
          // START STOP TEST TWO: TEST sent, then TWO read back from the TNC.
          {"files listed", shows("Parameters of port 1 2m (start START, stop STOP)"),
           {key::kDown, key::kDown, key::Alt('s'), key::kDown, key::Alt('r')}},
          {"read back asked", shows("with the TNC's current ones?"), {key::Alt('y')}},
          {"TWO holds the value TEST sent", [&](Station&) { return Slurp(two).find("T=77\r\n") != std::string::npos; },
           {key::Alt('c')}},
          {"name of the new file", shows("Save as"), Keys({{key::Ctrl('y')}, Typed("NEW.PAR"), {key::kEnter}})},
          // NEW START STOP TEST TWO: NEW becomes the start file, START the
          // stop file, which then cannot be deleted.
          {"file created",
           [&](Station& s) {
             createdText = Slurp(created);
             return createdText.find("T=77\r\n") != std::string::npos && shows("NEW      ")(s);
           },
           {key::kUp, key::kUp, key::kUp, key::Alt('i'), key::kDown, key::Alt('d'), key::Alt('l')}},
          {"START is in use", shows("START is the start or stop file of port 1."), {key::kEnter}},
          {"STOP deleted", gone("is the start or stop file"), {key::kDown, key::Alt('l')}},
          {"delete asked", shows("Delete this file?"), {key::Alt('y')}},
          {"TEST into the notepad",
           [&](Station& s) { return !fs::exists(drive.Station() / "STOP.PAR") && shows("(start NEW, stop START)")(s); },
           {key::Alt('n')}},
          {"notepad shown",
           [](Station& s) {
             return s.notepad.Line(1) == "Test values" &&
                    s.layout->Slot(s.layout->FocusedWindow()).Buffer() == &s.notepad;
           },
           {key::F(1), key::Alt('q')}},
          {"frequency list", shows("Frequency list, port 1 2m"), {key::F(2)}},
          {"second line's frequency", [&](Station&) { return port()->name == "144.925"; }, {key::Alt('q')}},
          {"a typed name", shows("Frequency list, port 1 144.925"),
           Keys({{key::kTab}, Typed("438 .1"), {key::kEnter}})},
          {"typed name taken", [&](Station&) { return port()->name == "438.1"; }, {}},
      },
      90);
  // The created file holds the TNC's settings and nothing it must not be
  // asked while it runs.
  EXPECT_EQ(createdText.rfind("Parameters read from the TNC\r\n", 0), 0u) << createdText;
  for (const char* query : {"G", "C", "D", "I", "J", "L", "Q", "@S", "@B"})
    EXPECT_EQ(createdText.find("\r\n" + std::string(query) + "="), std::string::npos) << query << "\n" << createdText;
  EXPECT_EQ(Slurp(two), "Two\r\nT=77\r\n");
  EXPECT_TRUE(fs::exists(drive.Station() / "START.PAR"));
  const std::string config = Slurp(drive.Station() / "CONFIG.INI");
  EXPECT_NE(config.find("tnc1=0 438.1 NEW START\r\n"), std::string::npos) << config;
}

// A path is its source and digipeaters, the repeat marks gone, listed once,
// newest first; headers without digipeaters and other lines give none.
TEST(LinkDialogs, PathsFromTheMonitor) {
  channel::DisplayBuffer monitor(300, 64 * 1024);
  const std::string header(1, static_cast<char>(channel::kMonitorHeader));
  const std::string info(1, static_cast<char>(channel::kMonitorInfo));
  monitor.AddLine(header + "fm DL1AB to CQ via DB0SIM* WIDE1-1 ctl UI^ pid F0\r");
  monitor.AddLine(info + "fm DL9XX to CQ via DB0XX ctl UI^");
  monitor.AddLine(header + "fm DK5AB to ID ctl UI^ pid F0");
  monitor.AddLine(header + "fm DL2XYZ-3 to DB0BOX via DB0SIM ctl I00");
  monitor.AddLine(header + "fm DL1AB to BEACON via DB0SIM WIDE1-1* ctl UI^");
  EXPECT_EQ(channel::MonitorPaths(monitor), (std::vector<std::string>{"DL1AB DB0SIM WIDE1-1", "DL2XYZ-3 DB0SIM"}));
  EXPECT_EQ(channel::HeardAndPaths({{"DB0BOX", 0, 1, 1, true}}, &monitor),
            (std::vector<std::string>{"DB0BOX", channel::kPathSeparator, "DL1AB DB0SIM WIDE1-1", "DL2XYZ-3 DB0SIM"}));
  // Only the last 200 lines count.
  for (int i = 0; i < 200; ++i) monitor.AddLine(header + "fm DK5AB to ID ctl UI^");
  EXPECT_TRUE(channel::MonitorPaths(monitor).empty());
}

}  // namespace
}  // namespace qx::core
