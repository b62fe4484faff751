// The timed texts in the running station: an interval entry on the monitor
// goes out as an unproto beacon, a pair entry answers a simulated beacon,
// and a listener on the simulated channel hears both. The minute jobs run
// as the idle scheduler runs them, only sooner.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/station_run.h"
#include "platform/clock.h"
#include "tests/host_files.h"
#include "tests/core/template_drive.h"
#include "tnc/timed/timed_texts.h"
#include "toolkit/key_codes.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(TimedStation, ABeaconAndAReplyGoOutOnTheAir) {
  TemplateDrive drive("timed");
  Put(drive.Station() / "COMMAND" / "REPLY.TXT", "Hello %2, your %4 came through\r\n");
  // The template's beacon text.
  ASSERT_TRUE(fs::exists(drive.Station() / "COMMAND" / "BEACON.TXT"));
  Put(drive.Station() / "STATIONS.SIM",
      "channel bitrate 9600 delay 10\r\n"
      "listener DL9EAR log HEARD.LOG\r\n"
      "beacon DB0ABC every 10 after 3 to ID text Weather: sunny\r\n");
  HeadlessStation station;
  tnc::TimedTexts& timed = station.run.TheStation().timed;
  tnc::TimedEntry beacon;
  beacon.type = tnc::kTypeInterval;
  beacon.name = "BEACON";
  beacon.channel = 101;
  tnc::TimedEntry reply;
  reply.type = tnc::kTypePair;
  reply.name = "REPLY";
  reply.channel = 101;
  reply.firstCall = "DB0ABC";
  reply.content = "WEATHER";
  // The station's own beacon must not answer itself.
  tnc::TimedEntry echo = reply;
  echo.firstCall = "N0CALL";
  echo.content.clear();
  timed.SetEntries({beacon, reply, echo});

  const fs::path heard = drive.Station() / "HEARD.LOG";
  auto done = [&] {
    const std::string log = Slurp(heard);
    return log.find("N0CALL>CQ: QX station N0CALL") != std::string::npos &&
           log.find("N0CALL>CQ: Hello DB0ABC, your WEATHER came through") != std::string::npos;
  };
  tk::KeyInput& input = station.tk.Input();
  const tk::KeyInput::IdleHook idle = input.Idle();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  auto next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  bool minuteRun = false;
  input.SetIdle([&]() {
    const auto now = std::chrono::steady_clock::now();
    if (now >= next) {
      next = now + std::chrono::milliseconds(250);
      // One minute job, once the link is up: the beacon goes out.
      if (!minuteRun && station.run.FirstCycleDone()) {
        minuteRun = true;
        station.run.MinuteJobs();
      }
      if (done() || now >= until) input.Push(tk::key::Alt('x'));
    }
    return idle();
  });
  const int wake = input.AddDeadline([] { return platform::TheClock().MonotonicMs() + 250; });
  station.run.Shutdown(station.run.MainLoop());
  input.RemoveDeadline(wake);

  const std::string log = Slurp(heard);
  EXPECT_TRUE(done()) << log;
  EXPECT_NE(log.find("N0CALL>CQ: QX station N0CALL in JO30AA (Nowhere), beacon 1."), std::string::npos) << log;
  EXPECT_NE(log.find("DB0ABC>ID: Weather: sunny"), std::string::npos) << log;
  // One beacon, one reply: the entry on the station's own call kept still.
  const auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("N0CALL>CQ:"), 2u) << log;
  EXPECT_EQ(timed.Entries()[0].count, 1);
  EXPECT_EQ(timed.Entries()[1].count, 1);
  EXPECT_EQ(timed.Entries()[2].count, 0);
}

}  // namespace
}  // namespace qx::core
