// The history log's stamped lines and the traffic log's headers at each
// change of source.
#include <gtest/gtest.h>

#include <string>

#include "channel/channel_table.h"
#include "messages/message_catalog.h"
#include "tests/channel/test_channels.h"
#include "tests/messages/language_fixture.h"
#include "tnc/station_logs/history_log.h"
#include "tnc/station_logs/traffic_log.h"

namespace qx::tnc {
namespace {

// Both logs write into one display buffer under a fake clock set to 09:05:06 on 21.12.2026, so the
// tests can compare whole lines, stamps included. Channels 1 and 2 are rebuilt for each test with
// different remote calls, which the traffic headers then show.
class StationLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::OpenEnglish();
    platform::SetClock(&clock_);
    channel::TheChannelTable().Clear();
    for (int n = 1; n <= 2; ++n) {
      channel::ChannelRecord* c = testing::BuildChannel(testing::ChannelOn(n));
      ASSERT_NE(c, nullptr);
      c->remoteCall = n == 1 ? "DL2BBB" : "DB0XYZ";
    }
    shown_.SetLimits(50, shown_.ByteBudget());
    history_.Attach(&shown_);
    traffic_.Attach(&shown_);
  }
  void TearDown() override {
    channel::TheChannelTable().Clear();
    // The clock pointer must be taken back here, as clock_ is destroyed with the fixture.
    platform::SetClock(nullptr);
    TheCatalog().Close();
  }
  std::string Lines() const {
    std::string s;
    for (std::size_t i = 0; i < shown_.LineCount(); ++i) {
      // The first byte is a code, not text, so it is printed as a number: byte 101 before hello
      // gives 101:hello. A line holding the code alone gives 105:, while a wholly empty line would
      // make substr(1) throw.
      const std::string line = shown_.LineText(i);
      s += std::to_string(static_cast<unsigned char>(line[0])) + ":" + line.substr(1) + "\n";
    }
    return s;
  }
  static std::string Received(const std::string& text) { return std::string(1, static_cast<char>(channel::kReceived)) + text; }

  platform::FakeClock clock_{platform::DateTime{2026, 12, 21, 9, 5, 6}};
  // Declared before the logs that are attached to it, so it is destroyed after them.
  channel::DisplayBuffer shown_;
  HistoryLog history_;
  TrafficLog traffic_;
};

TEST_F(StationLogs, HistoryLinesCarryTimeDateAndTheEventLetter) {
  struct Case {
    int event;
    const char* text;
    const char* line;
  };
  // Event 9 has no letter of its own and gets the question mark that event 4 also uses.
  const Case cases[] = {
      {0, "DL2BBB (01)", "109:09:05:06 21.12.2026 > DL2BBB (01)\n"},
      {1, "DL2BBB (02)", "109:09:05:06 21.12.2026 < DL2BBB (02)\n"},
      {2, "DB0XYZ (03)", "109:09:05:06 21.12.2026 # DB0XYZ (03)\n"},
      {3, "DL2BBB (01)", "109:09:05:06 21.12.2026 D DL2BBB (01)\n"},
      {4, "DL3CCC (2m)", "109:09:05:06 21.12.2026 ? DL3CCC (2m)\n"},
      {5, "DL3CCC (2m)", "109:09:05:06 21.12.2026 A DL3CCC (2m)\n"},
      {6, "DL3CCC (2m)", "109:09:05:06 21.12.2026 I DL3CCC (2m)\n"},
      {9, "odd", "109:09:05:06 21.12.2026 ? odd\n"},
  };
  for (const Case& c : cases) {
    shown_.ClearLines();
    history_.HistoryAdd(c.event, c.text);
    EXPECT_EQ(Lines(), c.line) << c.event;
  }
}

TEST_F(StationLogs, TrafficHeaderAtEachChangeOfChannel) {
  traffic_.TrafficAdd(1, Received("hello"));
  traffic_.TrafficAdd(1, Received("again"));
  traffic_.TrafficAdd(2, Received("other"));
  EXPECT_EQ(Lines(),
            "105:\n105:09:05:06 1: DL1ABC>DL2BBB \n101:hello\n101:again\n"
            "105:\n105:09:05:06 2: DL1ABC>DB0XYZ \n101:other\n");
  EXPECT_EQ(traffic_.LastSource(), 2);
}

TEST_F(StationLogs, EveryConsoleLineHasItsOwnHeaderAndTheChannelAfterItOneAgain) {
  traffic_.TrafficAdd(1, Received("one"));
  traffic_.TrafficAdd(211, Received("sysop a"));
  // Source 211 repeats its header even without a change of source, and has no empty line before
  // it.
  traffic_.TrafficAdd(211, Received("sysop b"));
  traffic_.TrafficAdd(1, Received("two"));
  EXPECT_EQ(Lines(),
            "105:\n105:09:05:06 1: DL1ABC>DL2BBB \n101:one\n"
            "105:--- Console 09:05:06\n101:sysop a\n105:--- Console 09:05:06\n101:sysop b\n"
            "105:\n105:09:05:06 1: DL1ABC>DL2BBB \n101:two\n");
}

TEST_F(StationLogs, LatestLineIsTheStartOfTheLastLine) {
  // The text has 44 characters, so the cut at 27 drops the tail; the code byte in front is not
  // part of the answer.
  traffic_.TrafficAdd(1, Received(std::string(40, 'x') + "tail"));
  EXPECT_EQ(traffic_.LatestLine(), std::string(27, 'x'));
  traffic_.TrafficAdd(1, Received("short"));
  EXPECT_EQ(traffic_.LatestLine(), "short");
}

}  // namespace
}  // namespace qx::tnc
