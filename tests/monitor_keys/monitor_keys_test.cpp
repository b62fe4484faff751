// The operator's keys on a port buffer and on the heard list, in the
// running station: the display hold, the settings dialogs (their values
// reach the TNC and the settings file), the monitor log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/host_files.h"
#include "tests/core/key_script.h"
#include "tnc/host_mode.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/port_record.h"

namespace qx::core {
namespace {

namespace key = tk::key;
namespace fs = std::filesystem;

using qx::testing::Slurp;

// Runs one headless station through a scripted list of key steps, where the condition of a step
// looks for the effect of the keys given before it. Monitor and OwnLines read the port buffer for
// those conditions, while the identity and log path captured by the lambdas carry results out of
// the run. The order counts: the new call and repeat count must be in place before the test line
// is typed, and the log must be open before the beacon is looked for. Once the run is over, the
// log and the settings file are read from the drive.
tnc::PortBuffer& Monitor(Station& s) { return *s.portBuffers.at(0); }

// How many of the buffer's lines are its own transmission `text`.
int OwnLines(const channel::DisplayBuffer& b, const std::string& text) {
  // Compares the whole stored line, its leading kSent marker included, so a received line with the
  // same words is not counted.
  int n = 0;
  for (std::size_t i = 0; i < b.LineCount(); ++i) n += b.LineText(i) == static_cast<char>(channel::kSent) + text;
  return n;
}

TEST(MonitorKeys, HoldSettingsAndLogOfAPortBufferAndTheHeardListSettings) {
  TemplateDrive drive("monitorkeys");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the station is constructed.
  std::ofstream(drive.Station() / "STATIONS.SIM")
      << "channel bitrate 9600\r\nbeacon DL1BCN every 1 after 10 to CQ text hello from the beacon\r\n";
  HeadlessStation station;
  // Captures the text by value, because the returned condition runs long after the caller's
  // temporary string has gone.
  auto shows = [&](const std::string& text) {
    return [&station, text](Station&) { return ScreenText(station.display).find(text) != std::string::npos; };
  };
  std::string identity;
  const fs::path log = drive.Station() / "MON.LOG";
  RunKeySteps(
      station,
      {
          {"port buffer focused, hold on", nullptr, {key::F(11), key::Ctrl('w')}},
          {"hold off again", [](Station& s) { return Monitor(s).receiveHold; }, {key::Ctrl('w')}},
          {"settings dialog", [](Station& s) { return !Monitor(s).receiveHold; }, {key::Alt('o')}},
          {"new own call, path and repeat count",
           shows("Monitor of port 1"),
           Keys({{key::Ctrl('y')}, Typed("dl9mon"), {key::kTab, key::Ctrl('y')}, Typed("QST"),
                 {key::kTab, key::kBackspace, key::kBackspace, key::kBackspace}, Typed("3"), {key::kEnter}})},
          {"a line typed, own frames shown",
           [](Station& s) {
             // Typed in lower case, the call has to arrive in capitals. Own frames are switched on
             // here, before this step's keys send the line that OwnLines counts.
             if (Monitor(s).myCall != "DL9MON") return false;
             tnc::TheMonitorSettings().MonShowTX = true;
             return true;
           },
           Keys({Typed("cq test"), {key::kEnter}})},
          {"monitor log picked",
           [&](Station& s) {
             // The repeat count of the dialog: the line went out three times.
             if (OwnLines(Monitor(s), "cq test") < 3) return false;
             // Asks the TNC itself rather than the buffer, so the check after the run proves that
             // the dialog's call went all the way through.
             identity = tnc::Command(*tnc::ThePortTable().Port(1), 0, "I").text;
             return true;
           },
           {key::Alt('q')}},
          {"log file named", shows("Monitor log file"), Keys({{key::Ctrl('y')}, Typed("MON.LOG"), {key::kEnter}})},
          {"beacon in the log, log closed",
           [&](Station& s) { return Monitor(s).logOpen && Slurp(log).find("hello from the beacon") != std::string::npos; },
           {key::Alt('q')}},
          {"close confirmed", shows("Close the monitor log?"), {key::Alt('y')}},
          {"heard list settings",
           [](Station& s) { return !Monitor(s).logOpen; },
           {key::F(12), key::Alt('o')}},
          {"gone after 7 minutes", shows("Gone after"),
           Keys({{key::kTab, key::kBackspace, key::kBackspace, key::kBackspace}, Typed("7"), {key::kEnter}})},
          {"stored", [](Station& s) { return s.heard.Limit() == 7; }, {}},
      },
      60, [](Station& s) { EXPECT_EQ(OwnLines(Monitor(s), "cq test"), 3); });
  EXPECT_EQ(identity, "DL9MON");
  const std::string text = Slurp(log);
  EXPECT_NE(text.find("fm DL1BCN to CQ"), std::string::npos) << text;
  // What the dialogs changed is in the settings file after Alt-X.
  const std::string config = Slurp(drive.Station() / "CONFIG.INI");
  // The call and path end the port's own entry, whereas the repeat count is stored under a
  // separate key.
  EXPECT_NE(config.find("monitor1=500 20 0 1 0 DL9MON QST\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("MonRepeat=3\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("mheard_time=7\r\n"), std::string::npos) << config;
}

}  // namespace
}  // namespace qx::core
