// The spy: a slot follows one pair in the monitor, keeps their text once and
// in order however often frames are sent again and however often the send
// sequence wraps, notes the link frames, ends by itself when told to, is
// opened by AutoSpy for a watched station, and writes its file only under
// names made of letters and digits.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tests/messages/language_fixture.h"
#include "tnc/spy/spy.h"
#include "tnc/spy/spy_pairs.h"

namespace qx::tnc {
namespace {

namespace fs = std::filesystem;

struct Recorder : channel::ChannelServices {
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
  void SignalEvent(int n) override { signals.push_back(n); }
  std::vector<std::string> notices;
  std::vector<int> signals;
};

// A frame of the monitor: header and the lines of its information part.
struct Heard {
  const char* from;
  const char* to;
  const char* control;
  std::vector<std::string> lines;
};

class SpyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::OpenEnglish();
    platform::SetClock(&clock_);
    channel::SetChannelServices(&recorder_);
    char pattern[] = "/tmp/qx-spy-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dos::MapDrive('C', root_);
    fs::create_directories(root_ + "/QX/SPY");
    spy_.SetDirectory("C:\\QX\\SPY");
    for (SpySlot& s : spy_.Slots()) s.SetLimits(10, s.ByteBudget());
  }
  void TearDown() override {
    spy_.CloseSpyFiles();
    dos::UnmapDrive('C');
    fs::remove_all(root_);
    channel::SetChannelServices(nullptr);
    platform::SetClock(nullptr);
    TheCatalog().Close();
  }

  void Hear(const Heard& f, int port = 1) {
    spy_.ClearCurrent();
    spy_.Monitored(port, f.from, f.to, f.control, !f.lines.empty());
    for (const std::string& line : f.lines) spy_.SpyInfo(line);
  }
  // The slot's lines as "kind digit text", notes left out.
  static std::vector<std::string> Said(const SpySlot& s) {
    std::vector<std::string> out;
    for (std::size_t n = 0; n < s.LineCount(); ++n) {
      const std::string line = s.LineText(n);
      if (static_cast<std::uint8_t>(line[0]) == 100 + kSpyNote) continue;
      out.push_back(std::to_string(line[0] - 100) + " " + std::to_string(s.Digit(n)) + " " + line.substr(1));
    }
    return out;
  }
  std::vector<std::string> Notes(const SpySlot& s) const {
    std::vector<std::string> out;
    for (std::size_t n = 0; n < s.LineCount(); ++n) {
      const std::string line = s.LineText(n);
      if (static_cast<std::uint8_t>(line[0]) == 100 + kSpyNote && line.size() > 1) out.push_back(line.substr(1));
    }
    return out;
  }
  std::string Host(const std::string& at) const { return root_ + "/" + at; }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The lines of a spy file without the spy's own notes.
  static std::vector<std::string> Conversation(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      const std::string line = text.substr(at, end - at);
      at = end == std::string::npos ? text.size() : end + 2;
      if (line.rfind("** ", 0) != 0) out.push_back(line);
    }
    return out;
  }
  void Follow(SpySlot& s, const char* a, const char* b, bool toFile = true, bool autoClose = false) {
    s.toFile = toFile;
    s.autoClose = autoClose;
    spy_.StartSpy(a, b, 1, s);
  }

  platform::FakeClock clock_{platform::DateTime{2026, 3, 14, 9, 5, 7}};
  Recorder recorder_;
  std::string root_;
  Spy spy_;
};

TEST_F(SpyTest, AFrameSentAgainIsKeptOnceAndTheFileHoldsTheConversation) {
  SpySlot& s = spy_[0];
  Follow(s, "dl1aaa", "DB0BOX-2");
  EXPECT_EQ(s.callA, "DL1AAA");
  EXPECT_EQ(recorder_.notices, (std::vector<std::string>{"Spy 1: following DL1AAA <> DB0BOX-2 on "}));
  const std::vector<Heard> air = {
      {"DL1AAA", "DB0BOX-2", "I00^", {"hello"}},
      {"DB0BOX-2", "DL1AAA", "I10^", {"Welcome", "", "", "DB0BOX> "}},  // two empty lines in one frame
      {"DB0BOX-2", "DL1AAA", "I10^", {"Welcome", "", "", "DB0BOX> "}},  // its acknowledgement was lost
      {"DL1AAA", "DB0BOX-2", "RR1v", {}},
      {"DL1AAA", "DB0BOX-2", "I11^", {"L"}},
      {"DL1AAA", "DB0BOX-2", "I12^", {"R 1"}},
      {"DB0BOX-2", "DL1AAA", "REJ1v", {}},
      {"DL1AAA", "DB0BOX-2", "I11^", {"L"}},  // back to the rejected frame
      {"DL1AAA", "DB0BOX-2", "I12^", {"R 1"}},
      {"DB0BOX-2", "DL1AAA", "I31^", {"1 list", "DB0BOX> "}},
  };
  for (const Heard& f : air) Hear(f);
  EXPECT_EQ(Said(s), (std::vector<std::string>{"1 0 hello", "2 0 Welcome", "2 0 ", "2 0 ", "2 0 DB0BOX> ", "1 1 L",
                                               "1 2 R 1", "2 1 1 list", "2 1 DB0BOX> "}))
      << "the slot keeps the last 10 lines";
  s.autoClose = true;
  spy_.StopSpy(s);
  EXPECT_FALSE(s.active);
  EXPECT_EQ(Conversation(Slurp(Host("QX/SPY/DL1AAA/DB0BOX.SPY"))),
            (std::vector<std::string>{"A: hello", "B: Welcome", "B: ", "B: ", "B: DB0BOX> ", "A: L", "A: R 1",
                                      "B: 1 list", "B: DB0BOX> "}));
  const std::string file = Slurp(Host("QX/SPY/DL1AAA/DB0BOX.SPY"));
  EXPECT_NE(file.find("** *** Spy 1 started: DL1AAA <> DB0BOX-2 on  at 09:05:07 14.03.2026"), std::string::npos) << file;
  EXPECT_NE(file.find("** *** Spy 1 ended: DL1AAA <> DB0BOX-2"), std::string::npos) << file;
  // Started, a line signal per stored line, ended.
  EXPECT_EQ(recorder_.signals.front(), 6);
  EXPECT_EQ(recorder_.signals.back(), 5);
  EXPECT_NE(std::find(recorder_.signals.begin(), recorder_.signals.end(), 7), recorder_.signals.end());

  // A second run appends to the same file.
  Follow(s, "DL1AAA", "DB0BOX-2");
  Hear({"DL1AAA", "DB0BOX-2", "I00^", {"again"}});
  spy_.CloseSpyFiles();
  EXPECT_EQ(Conversation(Slurp(Host("QX/SPY/DL1AAA/DB0BOX.SPY"))).back(), "A: again");
}

TEST_F(SpyTest, SequenceWrapsOverMoreThanTheSlotsLinesLoseNothing) {
  // A mailbox answers every one-line command with a long frame that fills
  // the 10-line slot; the commands repeat, the answers end in the same
  // prompt, and one frame in four is sent again (go-back included).
  SpySlot& s = spy_[3];
  Follow(s, "DL1AAA", "DB0BOX");
  std::vector<std::string> expected;
  int na = 0, nb = 0;
  auto command = [&](int i) {
    const Heard f{"DL1AAA", "DB0BOX", "", {i % 3 == 0 ? "L" : "R " + std::to_string(i % 5)}};
    const std::string control = "I" + std::to_string(nb) + std::to_string(na) + "^";
    Hear({f.from, f.to, control.c_str(), f.lines});
    if (i % 4 == 1) Hear({f.from, f.to, control.c_str(), f.lines});
    expected.push_back("A: " + f.lines[0]);
    na = (na + 1) % 8;
  };
  auto answer = [&](int i) {
    std::vector<std::string> lines;
    for (int k = 0; k < 11; ++k) lines.push_back(k == 10 ? "DB0BOX> " : "line " + std::to_string(k) + " of " + std::to_string(i % 2));
    const std::string control = "I" + std::to_string(na) + std::to_string(nb) + "^";
    Hear({"DB0BOX", "DL1AAA", control.c_str(), lines});
    for (const std::string& l : lines) expected.push_back("B: " + l);
    nb = (nb + 1) % 8;
    return control;
  };
  for (int i = 0; i < 40; ++i) {
    command(i);
    const std::string sent = answer(i);
    if (i % 4 == 3) {
      // The last two answers again, as after a reject.
      const std::string again = "I" + std::to_string(na) + std::to_string((nb + 6) % 8) + "^";
      std::vector<std::string> lines;
      for (int k = 0; k < 11; ++k) lines.push_back(k == 10 ? "DB0BOX> " : "line " + std::to_string(k) + " of " + std::to_string((i + 1) % 2));
      Hear({"DB0BOX", "DL1AAA", again.c_str(), lines});
      lines.clear();
      for (int k = 0; k < 11; ++k) lines.push_back(k == 10 ? "DB0BOX> " : "line " + std::to_string(k) + " of " + std::to_string(i % 2));
      Hear({"DB0BOX", "DL1AAA", sent.c_str(), lines});
    }
  }
  spy_.CloseSpyFiles();
  EXPECT_EQ(Conversation(Slurp(Host("QX/SPY/DL1AAA/DB0BOX.SPY"))), expected);
  ASSERT_EQ(s.LineCount(), 10u);
  EXPECT_EQ(Said(s).back(), "2 7 DB0BOX> ");  // 40 answers: the last one went with N(S) 7
}

TEST_F(SpyTest, LinkFramesAreNotedAndEndTheSlotOnlyWhenItEndsByItself) {
  struct Case {
    const char* control;
    const char* note;
    bool ends;
  } cases[] = {
      {"SABM+", "DB0BOX: connect request", false},
      {"UA-", "DB0BOX: link acknowledged", false},
      {"DISC+", "DB0BOX: disconnect request", true},
      {"DM-", "DB0BOX: disconnected mode", true},
      {"RR3v", nullptr, false},
  };
  spy_[1].SetLimits(200, spy_[1].ByteBudget());
  for (const bool autoClose : {false, true}) {
    for (const Case& c : cases) {
      SpySlot& s = spy_[1];
      if (s.active) {
        s.autoClose = true;
        spy_.StopSpy(s);
      }
      Follow(s, "DL1AAA", "DB0BOX", false, autoClose);
      const std::size_t before = Notes(s).size();
      Hear({"DB0BOX", "DL1AAA", c.control, {}});
      const std::vector<std::string> notes = Notes(s);
      if (c.note == nullptr) {
        EXPECT_EQ(notes.size(), before) << c.control;
      } else {
        ASSERT_GT(notes.size(), before) << c.control;
        EXPECT_EQ(notes[before], c.note);
      }
      EXPECT_EQ(s.active, !(c.ends && autoClose)) << c.control << " autoClose " << autoClose;
    }
  }
  // The silence time-out ends only a slot that ends by itself.
  spy_.SetTimeout(15);
  SpySlot& keep = spy_[4];
  SpySlot& go = spy_[5];
  Follow(keep, "DL1AAA", "DL2BBB", false, false);
  Follow(go, "DL3CCC", "DL4DDD", false, true);
  clock_.AdvanceMs(14 * 60000 + 57000);  // packed times go in two seconds
  spy_.SpyTimeoutChecks();
  EXPECT_TRUE(go.active) << "a quarter of an hour is not over";
  clock_.AdvanceMs(3000);
  spy_.SpyTimeoutChecks();
  EXPECT_FALSE(go.active);
  EXPECT_TRUE(keep.active);
  const std::vector<std::string> notes = Notes(go);
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[notes.size() - 2], "*** No traffic for too long, spy ends");
}

TEST_F(SpyTest, AutoSpyOpensASlotForAWatchedSourceWithoutItsSsid) {
  spy_.SetAutoSpy({"dl2xyz-3", "DB0ABC"});
  EXPECT_EQ(spy_.AutoSpyList(), (std::vector<std::string>{"DL2XYZ", "DB0ABC"}));
  // Follows the first free slot; the watched call as destination, a UI
  // frame, a longer call do not start one.
  spy_[0].active = true;
  spy_[0].callA = "X";
  spy_[0].callB = "Y";
  Hear({"DB0BOX", "DL2XYZ", "I00^", {"to him"}});
  Hear({"DL2XYZ", "CQ", "UI^", {"beacon"}});
  Hear({"DL2XYZ9", "DB0BOX", "I00^", {"other"}});
  EXPECT_FALSE(spy_[1].active);
  Hear({"DL2XYZ-7", "DB0BOX", "I00^", {"hello"}});
  SpySlot& s = spy_[1];
  ASSERT_TRUE(s.active);
  EXPECT_EQ(s.callA, "DL2XYZ-7");
  EXPECT_EQ(s.callB, "DB0BOX");
  EXPECT_TRUE(s.toFile);
  EXPECT_TRUE(s.autoClose);
  EXPECT_EQ(Said(s), (std::vector<std::string>{"1 0 hello"})) << "the frame that opened the slot is its first line";
  EXPECT_TRUE(fs::exists(Host("QX/SPY/DL2XYZ/DB0BOX.SPY")));
  // No free slot: nothing.
  for (SpySlot& t : spy_.Slots()) {
    if (t.active) continue;
    t.active = true;
    t.callA = "X";
  }
  EXPECT_FALSE(spy_.AutoSpy("DB0ABC", "DL5EEE", 1));
}

TEST_F(SpyTest, ThePairIsKnownInEitherOrderOnAnyPort) {
  SpySlot& s = spy_[2];
  Follow(s, "DL1AAA", "DB0BOX", false);
  Hear({"DB0BOX", "DL1AAA", "I00^", {"from B"}}, 2);
  Hear({"DL1AAA", "DB0BOX", "I00^", {"from A"}}, 3);
  Hear({"DL1AAA", "DL9ZZZ", "I00^", {"not the pair"}});
  EXPECT_EQ(Said(s), (std::vector<std::string>{"2 0 from B", "1 0 from A"}));
  EXPECT_EQ(s.frameDirection, 1);
  EXPECT_TRUE(spy_.Followed("db0box", "dl1aaa", 1));
  EXPECT_FALSE(spy_.Followed("DB0BOX", "DL1AAA", 2));
  EXPECT_FALSE(spy_.Followed("DB0BOX", "DL1AAA", 1, &s));
  // An information part after a header the slot does not follow is not its.
  spy_.ClearCurrent();
  spy_.Monitored(1, "DL7XXX", "DL8YYY", "I00^", true);
  spy_.SpyInfo("stray");
  EXPECT_EQ(Said(s).size(), 2u);
}

TEST_F(SpyTest, CallsThatAreNoPlainNameGiveNoFile) {
  for (const char* b : {"..", "..\\QX", "A/B", "C:X", "-5", "DL1*", "AB CD", "\xE4X"}) {
    SpySlot& s = spy_[7];
    Follow(s, "DL1AAA", b);
    EXPECT_TRUE(s.active) << b;
    EXPECT_FALSE(s.toFile) << b;
    EXPECT_FALSE(s.spyFile.IsOpen()) << b;
    Hear({"DL1AAA", b, "I00^", {"text"}});
    EXPECT_EQ(Said(s).back(), "1 0 text") << "the slot runs without its file";
    s.autoClose = true;
    spy_.StopSpy(s);
    Follow(s, b, "DL1AAA", true, true);
    EXPECT_FALSE(s.toFile) << b;
    spy_.StopSpy(s);
  }
  EXPECT_TRUE(fs::is_empty(Host("QX/SPY")));
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), fs::recursive_directory_iterator()), 2)
      << "QX and QX/SPY, nothing else";
}

TEST_F(SpyTest, TitleShowsThePairPortQuietMinutesAndFlags) {
  SpySlot& s = spy_[9];
  Spy::Title t = spy_.MakeTitle(s);
  EXPECT_EQ(t.text, "Spy 10:  <>   ?  quiet ?? min  0 lines");
  Follow(s, "DL1AAA", "DB0BOX", false, true);
  clock_.AdvanceMs(3 * 60000 + 30000);
  t = spy_.MakeTitle(s);
  EXPECT_EQ(t.text, "Spy 10: DL1AAA <> DB0BOX    quiet 3 min  3 lines");
  EXPECT_FALSE(t.toFile);
  EXPECT_TRUE(t.autoClose);
}

TEST(SpyPairs, HeardPairsNewestFirstOncePerPortWithoutUnprotoOrSelf) {
  auto lines = [](std::initializer_list<const char*> texts) {
    auto b = std::make_unique<channel::DisplayBuffer>(50);
    for (const char* t : texts) {
      const bool header = std::string(t).rfind("fm", 0) == 0 || t[0] == ' ';
      b->AddLine(std::string(1, static_cast<char>(header ? channel::kMonitorHeader : channel::kMonitorInfo)) + t);
    }
    return b;
  };
  auto one = lines({"fm DL1AAA to DB0BOX ctl SABM+", "fm DB0BOX to DL1AAA ctl UA-", "fm DL2XYZ to CQ ctl UI^ pid F0",
                    "fm DL2XYZ to DL2XYZ ctl I00^ pid F0", " COMP:40%", "fm DL3CCC-1 to DL4DDD via DB0XYZ* ctl I00^ pid F0",
                    "fm DL1AAA to DB0BOX ctl I00^ pid F0", "fm to me"});
  auto two = lines({"fm DB0BOX to DL1AAA ctl RR1v"});
  const std::vector<SpyPair> pairs = HeardPairs({{1, one.get()}, {2, two.get()}, {3, nullptr}});
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].first, "DL1AAA");
  EXPECT_EQ(pairs[0].second, "DB0BOX");
  EXPECT_EQ(pairs[1].first, "DL3CCC-1");
  EXPECT_EQ(pairs[2].port, 2) << "the same pair on another port is listed again";
  EXPECT_EQ(PairLine(pairs[1], "2m"), "DL3CCC-1\xFA <-> DL4DDD\xFA\xFA\xFA 2m");
}

}  // namespace
}  // namespace qx::tnc
