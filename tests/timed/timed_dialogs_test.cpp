// The operator's dialogs of the timed texts on the headless screen: the
// list with the start of the selected entry's text, adding each type,
// editing, deleting, the questions of an empty list and of a bad time, the
// test button and the text picked from the text directory.
#include <filesystem>

#include "channel/channel_table.h"
#include "tests/channel/test_channels.h"
#include "tests/layouts/layouts_fixture.h"
#include "tnc/timed/timed_dialogs.h"

namespace qx::tnc {
namespace {

using screen::Keys;
using screen::Type;
namespace key = tk::key;

class TimedDialogs : public screen::LayoutsTest {
 protected:
  void SetUp() override {
    LayoutsTest::SetUp();
    std::filesystem::create_directories(Host("QX/COMMAND"));
    list.Attach(&shown);
    list.SetRunner([this](channel::ChannelRecord&, const std::string& path) { runs.push_back(path); });
  }
  // A field emptied and typed anew.
  static std::vector<int> Field(const std::string& text) { return Keys({{key::Ctrl('y')}, Type(text)}); }

  channel::DisplayBuffer shown;
  TimedTexts list;
  std::vector<std::string> runs;
};

TEST_F(TimedDialogs, AnEmptyListAsksAndAnAddedIntervalIsShown) {
  // Edit and Delete of an empty list; then Add, the interval button of
  // question 2, and the interval dialog.
  Then("Timed texts", {key::Alt('e')});
  Then("The list is empty; nothing to edit.", {key::kEnter});
  Then("Timed texts", {key::Alt('d')});
  Then("The list is empty; nothing to delete.", {key::kEnter});
  Then("Timed texts", {key::Alt('a')});
  Then("When shall the new entry run?", {key::Alt('i')});
  Then("Timed text: interval",
       Keys({Field("30"), {key::kTab}, Field("2"), {key::kTab}, Field("101"), {key::kTab}, Field("beacon"), {key::kEnter}}));
  Then("I 30 min. (2)", {key::kEsc}, [this] { EXPECT_TRUE(OnScreen("ch 101 BEACON")); });
  TimedListDialog(tk, TheCatalog(), list);
  ASSERT_EQ(list.Entries().size(), 1u);
  const TimedEntry& e = list.Entries()[0];
  EXPECT_EQ(e.type, kTypeInterval);
  EXPECT_EQ(e.interval, 30);
  EXPECT_EQ(e.countdown, 2);
  EXPECT_EQ(e.channel, 101);
  EXPECT_EQ(e.name, "BEACON");
  EXPECT_EQ(shown.LineCount(), 1u) << "the list window shows the entry too";
}

TEST_F(TimedDialogs, ThePreviewShowsTheFirstNineLinesOfTheSelectedText) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "beacon line " + std::to_string(i) + "\r\n";
  Put("QX/COMMAND/BEACON.TXT", text);
  TimedEntry a;
  a.type = kTypeTime;
  a.time = "12:00";
  a.name = "NOON";
  TimedEntry b = a;
  b.name = "BEACON";
  list.SetEntries({a, b});
  Then("T 12:00", {key::kDown}, [this] { EXPECT_FALSE(OnScreen("beacon line 1")) << "NOON.TXT does not exist"; });
  Then("beacon line 9", {key::kEsc}, [this] { EXPECT_FALSE(OnScreen("beacon line 10")); });
  TimedListDialog(tk, TheCatalog(), list);
}

TEST_F(TimedDialogs, APairIsAddedBeforeTheSelectedEntryAndEditedAndDeleted) {
  TimedEntry a;
  a.type = kTypeTime;
  a.time = "12:00";
  a.name = "NOON";
  list.SetEntries({a});
  Then("Timed texts", {key::Alt('a')});
  Then("When shall the new entry run?", {key::Alt('p')});
  Then("Timed text: station pair",
       Keys({Field("db0abc"), {key::kTab}, {key::kTab}, Field("Weather"), {key::kTab}, {key::kTab}, Field("reply"),
             {key::kEnter}}));
  // The new entry is selected: Enter in the list edits it.
  Then("C DB0ABC", {key::kEnter}, [this] { ASSERT_EQ(list.Entries().size(), 2u); });
  Then("Timed text: station pair", Keys({{key::kTab}, Field("dl2bbb"), {key::kEnter}}));
  Then("DB0ABCDL2BBB", Keys({{key::kDown}, {key::Alt('d')}}));
  Then("Timed texts", {key::kEsc});
  TimedListDialog(tk, TheCatalog(), list);
  ASSERT_EQ(list.Entries().size(), 1u) << "the time entry after it was deleted";
  const TimedEntry& e = list.Entries()[0];
  EXPECT_EQ(e.type, kTypePair);
  EXPECT_EQ(e.firstCall, "DB0ABC");
  EXPECT_EQ(e.secondCall, "DL2BBB");
  EXPECT_EQ(e.content, "Weather");
  EXPECT_EQ(e.name, "REPLY");
  EXPECT_EQ(e.channel, 101) << "new entries go on the first monitor";
}

TEST_F(TimedDialogs, ATimeOfDayIsFourDigitsAndEscKeepsTheEntry) {
  TimedEntry e;
  e.type = kTypeTime;
  e.time = "07:30";
  e.name = "MORNING";
  e.channel = 1;
  Then("07:30", Keys({Type("2561"), {key::kEnter}}));
  Then("hours 00 to 23, then minutes 00 to 59.", {key::kEnter});
  Then("25:61", Keys({{key::kHome}, Type("1805"), {key::kEsc}}));
  EXPECT_FALSE(TimedEntryDialog(tk, TheCatalog(), list, e));
  EXPECT_EQ(e.time, "07:30");
  Then("07:30", Keys({{key::kHome}, Type("1805"), {key::kEnter}}));
  ASSERT_TRUE(TimedEntryDialog(tk, TheCatalog(), list, e));
  EXPECT_EQ(e.time, "18:05");
}

TEST_F(TimedDialogs, TestFiresTheFieldsAsShownAndTheTextIsPickedFromTheTextDirectory) {
  Put("QX/COMMAND/WXREPORT.TXT", "Weather: %4\r\n");
  channel::TheChannelTable().Clear();
  ASSERT_NE(qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "N0CALL")), nullptr);
  TimedEntry e;
  e.type = kTypePair;
  e.channel = 1;
  e.firstCall = "DB0ABC";
  e.content = "rain";
  // Text... opens the picker in the text directory; the chosen file names
  // the entry; Test runs it with the pair's calls and content.
  Then("Timed text: station pair", {key::Alt('t')});
  Then("WXREPORT.TXT", Keys({Field("WXREPORT.TXT"), {key::kEnter}}));
  Then("WXREPORT", {key::Alt('s')});
  Then("Timed text: station pair", {key::kEsc}, [this] {
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], "C:\\QX\\COMMAND\\WXREPORT.TXT");
    const auto& v = channel::TheChannelTable().Channel(1)->scriptVariables;
    EXPECT_EQ(v[2] + "|" + v[3] + "|" + v[4], "DB0ABC||rain");
  });
  EXPECT_FALSE(TimedEntryDialog(tk, TheCatalog(), list, e));
  EXPECT_EQ(e.count, 0) << "Esc leaves the entry, its count too";
  EXPECT_EQ(e.name, "");
  channel::TheChannelTable().Clear();
}

TEST_F(TimedDialogs, TheWindowKeysOpenTheListAndTheHelp) {
  Then("Scripts that run at intervals", {key::kEsc});
  EXPECT_TRUE(TimedWindowKey(list, key::Alt('h')));
  Then("Timed texts", {key::kEsc});
  EXPECT_TRUE(TimedWindowKey(list, key::kEnter));
  EXPECT_FALSE(TimedWindowKey(list, 'x'));
}

}  // namespace
}  // namespace qx::tnc
