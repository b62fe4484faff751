// The heard list: stations by call and port, their counts and times, the
// notices, history events and signals of a station new, back and gone, and
// the lines the list shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "tests/messages/language_fixture.h"
#include "tnc/heard/heard_list.h"

namespace qx::tnc {
namespace {

// Stands in for the channel services and keeps what the list sends in order of arrival. The event
// number is put in front of the history text, so one string such as "4 DB0ABC-10 ()" checks both
// at once.
struct Recorder : channel::ChannelServices {
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
  void HistoryAdd(int event, std::string_view text) override { history.push_back(std::to_string(event) + " " + std::string(text)); }
  void SignalEvent(int n) override { signals.push_back(n); }
  std::vector<std::string> notices, history;
  std::vector<int> signals;
};

// Each test starts with an empty list, a stopped clock and a display of five lines. The limit of
// 10 is in minutes, as the ageing test shows: a station silent for 11 goes, one silent for 6
// stays.
class Heard : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::OpenEnglish();
    platform::SetClock(&clock_);
    channel::SetChannelServices(&recorder_);
    shown_.SetLimits(5, shown_.ByteBudget());
    list_.Attach(&shown_);
    list_.SetLimit(10);
    list_.SetSignals({true, true, true});
  }
  void TearDown() override {
    // The clock and the recorder are members of the fixture, so the global pointers to them must
    // be cleared before they are destroyed.
    channel::SetChannelServices(nullptr);
    platform::SetClock(nullptr);
    TheCatalog().Close();
  }
  // Puts the whole list in one string, oldest entry first: call, port and state letter, as in
  // "DL2BBB/2k ". The letter is k for a station that is active and l for one that is gone.
  std::string Calls() const {
    std::string s;
    for (const HeardList::Entry& e : list_.Entries()) s += e.call + "/" + std::to_string(e.port) + e.state + " ";
    return s;
  }

  platform::FakeClock clock_{platform::DateTime{2026, 12, 21, 14, 30, 10}};
  Recorder recorder_;
  channel::DisplayBuffer shown_;
  HeardList list_;
};

// The same call on another port is an entry of its own. The fourth update repeats DL2BBB on port
// 1, so that entry moves to the end with count 2 and gives no fourth signal.
TEST_F(Heard, StationsByCallAndPortMostRecentLast) {
  list_.HeardUpdate(1, "DL2BBB");
  list_.HeardUpdate(2, "DL2BBB");
  list_.HeardUpdate(1, "DB0ABC-10");
  list_.HeardUpdate(1, "DL2BBB");
  EXPECT_EQ(Calls(), "DL2BBB/2k DB0ABC-10/1k DL2BBB/1k ");
  EXPECT_EQ(list_.Entries().back().count, 2);
  EXPECT_EQ(list_.ActiveCount(), 3);
  EXPECT_EQ(recorder_.signals, (std::vector<int>{11, 11, 11}));
  ASSERT_EQ(recorder_.notices.size(), 3u);
  EXPECT_EQ(recorder_.notices[0], "DL2BBB heard first on  (port 1)");
  EXPECT_EQ(recorder_.history[2], "4 DB0ABC-10 ()");
  // Newest first for the scripts.
  EXPECT_EQ(list_.Stations().front().call, "DL2BBB");
  EXPECT_EQ(list_.Stations().front().port, 1);
}

// When the first pass runs, DL2BBB has been silent for 5 + 6 = 11 minutes and DK5AB for 6, so only
// the first is past the limit of 10.
TEST_F(Heard, AStationGoesAfterTheLimitAndComesBack) {
  list_.HeardUpdate(1, "DL2BBB");
  clock_.AdvanceMs(5 * 60000);
  list_.HeardUpdate(1, "DK5AB");
  clock_.AdvanceMs(6 * 60000);
  // Drops what the first hearings recorded. The object is assigned in place, so the pointer given
  // to SetChannelServices stays good.
  recorder_ = Recorder{};
  list_.HeardAging();
  EXPECT_EQ(Calls(), "DL2BBB/1l DK5AB/1k ");
  EXPECT_EQ(list_.ActiveCount(), 2);  // counted on the way, as the pass found them
  EXPECT_EQ(recorder_.signals, (std::vector<int>{12}));
  EXPECT_EQ(recorder_.history, (std::vector<std::string>{"6 DL2BBB ()"}));
  list_.HeardAging();
  EXPECT_EQ(list_.ActiveCount(), 1);
  list_.HeardUpdate(1, "DL2BBB");
  EXPECT_EQ(Calls(), "DK5AB/1k DL2BBB/1k ");
  // The entry was kept while the station was gone, so its count goes on from 1 to 2. Signal 10
  // marks the return, where 11 marks a new station and 12 one that goes.
  EXPECT_EQ(list_.Entries().back().count, 2);
  EXPECT_EQ(recorder_.signals.back(), 10);
  EXPECT_EQ(recorder_.history.back(), "5 DL2BBB ()");
}

TEST_F(Heard, TheListShowsItsTemplateAndKeepsToItsLines) {
  list_.HeardUpdate(1, "DL2BBB");
  list_.HeardUpdate(1, "DL2BBB");
  list_.HeardUpdate(3, "DL2BBB-15");
  ASSERT_EQ(shown_.LineCount(), 2u);
  EXPECT_EQ(shown_.LineText(0).substr(1), "21.12.2026 14:30:10  DL2BBB        2  1           ");
  // Plain fields at their length, runs of # as wide as they are; the
  // template's last character is not shown.
  EXPECT_EQ(HeardList::Line("%1-%2 #####7|x%8#", list_.Entries()[1]), "2026-12     1|xDL2BBB-15");
  // A field wider than its run of # is not cut: two columns still show all four digits of the
  // year.
  EXPECT_EQ(HeardList::Line("##|", list_.Entries()[1]), "2026");
  // Eight stations have now been heard and the display holds five lines, so the three oldest
  // entries go: DL2BBB, DL2BBB-15 and A1.
  for (const char* call : {"A1", "A2", "A3", "A4", "A5", "A6"}) list_.HeardUpdate(1, call);
  EXPECT_EQ(shown_.LineCount(), 5u);
  EXPECT_EQ(list_.Entries().size(), 5u);
  EXPECT_EQ(list_.Entries().front().call, "A2");
}

}  // namespace
}  // namespace qx::tnc

namespace qx::tnc {
namespace {

TEST_F(Heard, RecordsBringTheEntriesBackAndBadOnesAreLeftOut) {
  list_.HeardUpdate(1, "DL2BBB");
  list_.HeardUpdate(2, "DB0ABC-10");
  list_.HeardUpdate(1, "DL2BBB");
  clock_.AdvanceMs(11 * 60 * 1000);
  // Both stations are past the limit here and become l; DL3CCC is heard afterwards, so the records
  // hold both states.
  list_.HeardAging();
  list_.HeardUpdate(2, "DL3CCC");
  std::vector<std::string> records = list_.Records();
  ASSERT_EQ(records.size(), 3u);
  for (const std::string& r : records) EXPECT_EQ(r.size(), HeardList::kRecordBytes);
  const std::vector<HeardList::Entry> before = list_.Entries();
  const std::string calls = Calls();
  // The first of these two is one byte short. The second has the full length, so only its first
  // character, where the state belongs, can rule it out.
  records.push_back(records.front().substr(1));        // too short
  records.push_back("x" + records.front().substr(1));  // no state
  HeardList again;
  channel::DisplayBuffer shown;
  shown.SetLimits(5, shown.ByteBudget());
  again.Attach(&shown);
  again.Restore(records);
  ASSERT_EQ(again.Entries().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(again.Entries()[i].call, before[i].call);
    EXPECT_EQ(again.Entries()[i].port, before[i].port);
    EXPECT_EQ(again.Entries()[i].count, before[i].count);
    EXPECT_EQ(again.Entries()[i].state, before[i].state);
    EXPECT_EQ(again.Entries()[i].time, before[i].time);
  }
  // The active count is worked out again from the restored states: only DL3CCC is k.
  EXPECT_EQ(again.ActiveCount(), 1);
  EXPECT_EQ(shown.LineCount(), 3u);
  // An empty list of records leaves the entries alone.
  again.Restore({});
  EXPECT_EQ(again.Entries().size(), 3u);
}

}  // namespace
}  // namespace qx::tnc
