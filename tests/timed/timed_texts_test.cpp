// The timed and event texts: when entries of each type fire, what a firing
// hands to the script, the station's own frames, the lines of the list and
// the stored form of the entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/channel_table.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "tests/channel/test_channels.h"
#include "tests/messages/language_fixture.h"
#include "tnc/timed/timed_record.h"
#include "tnc/timed/timed_texts.h"

namespace qx::tnc {
namespace {

// The monitor of port 1: counts its flushes.
struct Monitor : channel::ChannelRecord {
  void Flush() override { ++flushes; }
  int flushes = 0;
};

struct Fired {
  int channel;
  std::string path;
  std::string variables;  // 1..4 joined by "|"
};

// Entries fire into a runner that only records, so no script text has to exist on disk. Three own
// calls are set up: N0CALL-2 on channel 1, N0CALL-1 on the monitor and n0call for the station. The
// global clock and channel table are given pointers to members of the fixture, so TearDown has to
// take them back.
class Timed : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::testing::OpenEnglish();
    platform::SetClock(&clock_);
    channel::TheChannelTable().Clear();
    ASSERT_NE(qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "N0CALL-2")), nullptr);
    monitor_.ContentCode = 101;
    monitor_.myCall = "N0CALL-1";
    channel::TheChannelTable().SetPortBuffers({&monitor_});
    list_.Attach(&shown_);
    list_.SetRunner([this](channel::ChannelRecord& c, const std::string& path) {
      const auto& v = c.scriptVariables;
      runs_.push_back({c.ContentCode, path, v[1] + "|" + v[2] + "|" + v[3] + "|" + v[4]});
    });
    // The tests expect N0CALL to be known as the station's own call from this value, so only its
    // first word counts, and case does not.
    list_.SetStationCall([] { return std::string("n0call qth"); });
  }
  void TearDown() override {
    channel::TheChannelTable().SetPortBuffers({});
    channel::TheChannelTable().Clear();
    platform::SetClock(nullptr);
    TheCatalog().Close();
  }

  static TimedEntry Interval(int interval, int countdown) {
    TimedEntry e;
    e.type = kTypeInterval;
    e.name = "BEACON";
    e.channel = 101;
    e.interval = static_cast<std::uint16_t>(interval);
    e.countdown = static_cast<std::uint16_t>(countdown);
    return e;
  }
  static TimedEntry Pair(const std::string& first, const std::string& second, const std::string& content = {}) {
    TimedEntry e;
    e.type = kTypePair;
    e.name = "REPLY";
    e.channel = 101;
    e.firstCall = first;
    e.secondCall = second;
    e.content = content;
    return e;
  }
  // The minutes (1..n) in which the list fired, over n ticks a minute apart.
  std::vector<int> TickMinutes(int n) {
    // The clock moves before the tick, so minute 1 is one minute after the current time: from
    // 11:58 the first tick sees 11:59. Only growth of runs_ is looked at, so several runs in one
    // tick give one minute, and earlier runs do no harm.
    std::vector<int> fired;
    for (int m = 1; m <= n; ++m) {
      const std::size_t before = runs_.size();
      clock_.AdvanceMs(60000);
      list_.TimedTick();
      if (runs_.size() > before) fired.push_back(m);
    }
    return fired;
  }

  // Two minutes before noon and on a full minute: the minutes expected of the 12:00 entry and the
  // 59 second step of the pair test depend on this start.
  platform::FakeClock clock_{platform::DateTime{2026, 12, 21, 11, 58, 0}};
  Monitor monitor_;
  channel::DisplayBuffer shown_;
  TimedTexts list_;
  std::vector<Fired> runs_;
};

TEST_F(Timed, AnIntervalEntryFiresEveryIntervalPlusOneMinutes) {
  // A tick at countdown 0 fires and reloads the interval; other ticks count down. With {2, 0}
  // minute 1 fires and sets 2, minutes 2 and 3 bring it to 0, and minute 4 fires again. With {2,
  // 1} minute 1 only uses up the 1, so the firings are 2 and 5. With {6, 0} the next firing would
  // be minute 8, beyond the seven ticks.
  struct Case {
    int interval, countdown;
    std::vector<int> minutes;
  } cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6, 7}},
      {2, 0, {1, 4, 7}},
      {2, 1, {2, 5}},
      {6, 0, {1}},
  };
  for (const Case& c : cases) {
    list_.SetEntries({Interval(c.interval, c.countdown)});
    runs_.clear();
    EXPECT_EQ(TickMinutes(7), c.minutes) << c.interval << "/" << c.countdown;
  }
  // Variable 1 is the count after this firing, variable 2 the interval.
  list_.SetEntries({Interval(0, 0)});
  runs_.clear();
  TickMinutes(2);
  ASSERT_EQ(runs_.size(), 2u);
  EXPECT_EQ(runs_[1].variables, "2|0||");
  EXPECT_EQ(runs_[1].path, "C:\\QX\\COMMAND\\BEACON.TXT");
  EXPECT_EQ(runs_[1].channel, 101);
  EXPECT_EQ(list_.Entries()[0].count, 2);
}

TEST_F(Timed, ATimeOfDayEntryFiresOnceADay) {
  TimedEntry e;
  e.type = kTypeTime;
  e.name = "NOON";
  e.channel = 1;
  e.time = "12:00";
  list_.SetEntries({e});
  EXPECT_EQ(TickMinutes(3), (std::vector<int>{2})) << "11:59, 12:00, 12:01";
  // Variable 1 is 0 here although the entry has just fired, unlike an interval entry, which hands
  // over its count. Variable 2 is the set time.
  EXPECT_EQ(runs_[0].variables, "0|12:00||");
  EXPECT_EQ(runs_[0].channel, 1);
  // The clock set back over noon: not a second time today.
  clock_.Set({2026, 12, 21, 11, 59, 0});
  // These ticks see 12:00 and 12:01 on a date that has had its firing, so comparing the time alone
  // would not be enough.
  EXPECT_EQ(TickMinutes(2), std::vector<int>{});
  // The next day it fires again.
  clock_.Set({2026, 12, 22, 11, 59, 0});
  EXPECT_EQ(TickMinutes(1), (std::vector<int>{1}));
  // A tick that comes late skips the minute, and the entry that day.
  clock_.Set({2026, 12, 23, 11, 59, 30});
  list_.TimedTick();
  // The two ticks see 11:59:30 and 12:01:10 but not 12:00, and the missed minute is not made up.
  // The two runs counted below are those of the 21st and the 22nd.
  clock_.AdvanceMs(100000);  // 12:01:10
  list_.TimedTick();
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(Timed, APairMatchesItsCallsAndContent) {
  struct Case {
    TimedEntry entry;
    const char* source;
    const char* destination;
    std::optional<std::string_view> content;
    bool fires;
  } cases[] = {
      // An empty second call: every frame the first call sends.
      {Pair("DB0ABC", ""), "DB0ABC", "BEACON", std::nullopt, true},
      {Pair("DB0ABC", ""), "DB0ABC", "DL2BBB", "hello", true},
      {Pair("DB0ABC", ""), "DL2BBB", "DB0ABC", std::nullopt, false},
      // Both calls: the pair in either direction, no one else.
      {Pair("DB0ABC", "DL2BBB"), "DB0ABC", "DL2BBB", std::nullopt, true},
      {Pair("DB0ABC", "DL2BBB"), "DL2BBB", "DB0ABC", std::nullopt, true},
      {Pair("DB0ABC", "DL2BBB"), "DB0ABC", "DL3CCC", std::nullopt, false},
      {Pair("db0abc", ""), "DB0ABC", "X", std::nullopt, true},
      // A content: only information that holds it, in any case.
      {Pair("DB0ABC", "", "weather"), "DB0ABC", "BEACON", "Today's WEATHER: rain", true},
      {Pair("DB0ABC", "", "weather"), "DB0ABC", "BEACON", "nothing of interest", false},
      {Pair("DB0ABC", "", "weather"), "DB0ABC", "BEACON", std::nullopt, false},
      // A first call alone that is empty matches nothing.
      {Pair("", "DL2BBB"), "DL2BBB", "DB0ABC", std::nullopt, false},
  };
  for (const Case& c : cases) {
    // The clock stands still through the whole table, so setting the entry afresh is what keeps a
    // firing in an earlier case from blocking this one by the limit of once a minute.
    list_.SetEntries({c.entry});
    runs_.clear();
    list_.PairHeard(c.source, c.destination, c.content);
    EXPECT_EQ(runs_.size(), c.fires ? 1u : 0u)
        << c.entry.firstCall << ">" << c.entry.secondCall << " \"" << c.entry.content << "\" heard " << c.source << ">"
        << c.destination;
  }
  list_.SetEntries({Pair("DB0ABC", "", "rain")});
  runs_.clear();
  monitor_.flushes = 0;
  list_.PairHeard("DB0ABC", "BEACON", "rain");
  ASSERT_EQ(runs_.size(), 1u);
  // The entry has no second call, so BEACON in variable 3 can only come from the heard frame.
  EXPECT_EQ(runs_[0].variables, "0|DB0ABC|BEACON|rain");
  EXPECT_EQ(monitor_.flushes, 1) << "the channel is flushed after the reply";
}

TEST_F(Timed, ThePairFiresAtMostOnceAMinute) {
  list_.SetEntries({Pair("DB0ABC", "")});
  list_.PairHeard("DB0ABC", "BEACON", std::nullopt);
  list_.PairHeard("DB0ABC", "BEACON", "text");
  // At 11:58:59 the pair is still held back; one second later, at 11:59:00, it fires again. Frames
  // that were held back do not raise the count.
  clock_.AdvanceMs(59000);
  list_.PairHeard("DB0ABC", "BEACON", std::nullopt);
  EXPECT_EQ(runs_.size(), 1u);
  clock_.AdvanceMs(1000);
  list_.PairHeard("DB0ABC", "BEACON", std::nullopt);
  EXPECT_EQ(runs_.size(), 2u);
  EXPECT_EQ(list_.Entries()[0].count, 2);
}

TEST_F(Timed, TheStationsOwnFramesNeverFire) {
  // The calls of a channel, of the monitor and of the station, with and
  // without "-0"; the own beacon as a digipeater repeats it.
  for (const char* own : {"N0CALL-2", "N0CALL-1", "N0CALL", "N0CALL-0", "n0call-1"}) {
    // The second entry matches the same frame in the reverse direction, so an own call has to be
    // kept out in either place of a pair.
    list_.SetEntries({Pair(own, ""), Pair("BEACON", own)});
    list_.PairHeard(own, "BEACON", std::nullopt);
    list_.PairHeard(own, "BEACON", "N0CALL digipeated");
  }
  EXPECT_TRUE(runs_.empty());
  // N0CALL-3 is none of the three own calls. Its firing shows that the silence above comes from
  // the rule on own calls and not from the set-up.
  list_.SetEntries({Pair("N0CALL-3", "")});
  list_.PairHeard("N0CALL-3", "BEACON", std::nullopt);
  EXPECT_EQ(runs_.size(), 1u) << "another SSID is another station";
}

TEST_F(Timed, AnEntryWithoutChannelOrWithABadNameCountsButRunsNothing) {
  TimedEntry noChannel = Interval(0, 0);
  noChannel.channel = 3;
  TimedEntry climbing = Interval(0, 0);
  // The name becomes part of a path under the text directory, so a step up or a drive letter must
  // not get through; TextPath answers the step up with an empty string.
  climbing.name = "..\\X";
  TimedEntry drive = Interval(0, 0);
  drive.name = "C:X";
  list_.SetEntries({noChannel, climbing, drive});
  list_.TimedTick();
  EXPECT_TRUE(runs_.empty());
  for (const TimedEntry& e : list_.Entries()) EXPECT_EQ(e.count, 1) << e.name;
  EXPECT_EQ(list_.TextPath(climbing), "");
}

TEST_F(Timed, TheListShowsEachEntryOnALine) {
  TimedEntry unset;
  unset.name = "OLD";
  TimedEntry time;
  time.type = kTypeTime;
  time.time = "07:30";
  time.name = "MORNING";
  time.channel = 2;
  TimedEntry pair = Pair("DB0ABC", "DL2B", "wx");
  pair.count = 12;
  list_.SetEntries({Pair("DB0ABC", ""), pair, Interval(30, 4), time, unset});
  ASSERT_EQ(shown_.LineCount(), 5u);
  // The middle column is 43 wide: adding 43 blanks and cutting at 43 brings a text of any length
  // to that width. Count and channel are passed in already padded to 5 and 3.
  const std::string pad(43, ' ');
  auto line = [&](char letter, const std::string& what, const std::string& count, const std::string& ch,
                  const std::string& name) {
    return std::string(1, letter) + " " + (what + pad).substr(0, 43) + " " + count + " ch " + ch + " " + name;
  };
  // The byte \xFA fills the second call to six places: six of them for an empty call, two after
  // DL2B in the next line.
  EXPECT_EQ(shown_.LineText(0), line('C', "DB0ABC\xFA\xFA\xFA\xFA\xFA\xFA \"\"", "0    ", "101", "REPLY"));
  EXPECT_EQ(shown_.LineText(1), line('C', "DB0ABCDL2B\xFA\xFA \"wx\"", "12   ", "101", "REPLY"));
  EXPECT_EQ(shown_.LineText(2), line('I', "30 min. (4)", "0    ", "101", "BEACON"));
  EXPECT_EQ(shown_.LineText(3), line('T', "07:30", "0    ", "2  ", "MORNING"));
  EXPECT_EQ(shown_.LineText(4), line('\xFE', "", "0    ", "0  ", "OLD"));
  list_.Remove(0);
  list_.Insert(9, Interval(1, 1));
  EXPECT_EQ(shown_.LineCount(), 5u);
  EXPECT_EQ(list_.Entries().back().interval, 1);
}

TEST(TimedRecord, TheListGoesIntoItsRecordsAndBack) {
  TimedEntry pair;
  pair.type = kTypePair;
  pair.name = "REPLY";
  pair.count = 0x1234;
  pair.channel = 101;
  pair.firstCall = "DB0ABC";
  pair.secondCall = "DL2B";
  pair.content = std::string(28, 'x');
  TimedEntry interval;
  interval.type = kTypeInterval;
  interval.name = "BEACON";
  interval.interval = 600;
  interval.countdown = 0xABCD;
  TimedEntry time;
  time.type = kTypeTime;
  time.name = "NOON";
  time.time = "12:00";
  TimedEntry unset;
  unset.name = "12345678";
  const std::vector<TimedEntry> list{pair, interval, time, unset};
  const std::string bytes = SerialiseTimedTexts(list);
  // A length byte stands before each record, so four records of 56 bytes after the 4-byte count
  // make 4 + 4 * 57 = 232 bytes.
  ASSERT_EQ(bytes.size(), 4 + list.size() * (1 + kTimedRecordSize));
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x00\x00\x00", 4));
  // The first record: length byte, name, count, channel, type, the calls.
  const std::string r = bytes.substr(5, kTimedRecordSize);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), kTimedRecordSize);
  EXPECT_EQ(r.substr(0, 6), "\x05REPLY");
  EXPECT_EQ(r.substr(9, 4), std::string("\x34\x12\x65\x01", 4));
  // The literal is split because D, B, 0, A and C are hex digits and would otherwise be read as
  // part of the \x06 escape.
  EXPECT_EQ(r.substr(13, 7), "\x06" "DB0ABC");
  EXPECT_EQ(r.substr(20, 5), "\x04" "DL2B");
  EXPECT_EQ(r[27], '\x1C');
  // The interval's numbers where the pair has its first call.
  EXPECT_EQ(bytes.substr(5 + 57 + 13, 4), std::string("\x58\x02\xCD\xAB", 4));

  std::vector<TimedEntry> back;
  std::size_t used = 0;
  // Bytes after the last record are no error: used tells the caller where the list ended, so other
  // data can follow it.
  ASSERT_TRUE(DeserialiseTimedTexts(bytes + "rest", &back, &used));
  EXPECT_EQ(used, bytes.size());
  ASSERT_EQ(back.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(EncodeTimedEntry(back[i]), EncodeTimedEntry(list[i])) << i;
    EXPECT_EQ(back[i].name, list[i].name);
  }
  EXPECT_EQ(back[0].content, pair.content);
  EXPECT_EQ(back[1].countdown, 0xABCD);
  EXPECT_EQ(back[2].time, "12:00");

  // A damaged file: cut short, or a count far beyond its bytes.
  EXPECT_FALSE(DeserialiseTimedTexts(bytes.substr(0, bytes.size() - 1), &back));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(DeserialiseTimedTexts(std::string("\xFF\xFF\xFF\x7F", 4), &back));
  EXPECT_FALSE(DeserialiseTimedTexts("", &back));
  // Lengths beyond a field's width are held to it.
  std::string wide = EncodeTimedEntry(pair);
  // Byte 0 is the length of the name. Taken as it stands, 255 would run through the count and the
  // calls and past the record's end.
  wide[0] = '\xFF';
  EXPECT_EQ(DecodeTimedEntry(wide).name.size(), TimedEntry::kNameWidth);
}

TEST(TimedTime, TheOperatorTypesFourDigits) {
  // An empty result means the input was refused. The colon is optional, but both hour digits are
  // needed, so 9:30 fails; 1 :30 has a blank for a digit, and 24:00 and 12:60 are out of range.
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"0930", "09:30"}, {"09:30", "09:30"}, {"23:59", "23:59"}, {"24:00", ""},
               {"12:60", ""},     {"9:30", ""},       {"1 :30", ""},     {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(TimeOfDay(c.typed), c.stored) << c.typed;
}

}  // namespace
}  // namespace qx::tnc
