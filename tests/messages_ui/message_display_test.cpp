#include <gtest/gtest.h>

#include <string>

#include "messages/message_catalog.h"
#include "messages/message_display.h"
#include "screen/message_line.h"
#include "tests/messages_ui/ui_fixture.h"

namespace qx {
namespace {

constexpr std::uint8_t kLineColour = 0x4F;

class NoticeDisplayTest : public testing::UiTest {
 protected:
  NoticeDisplayTest() {
    Open("message 202 = Station %1 gone\n");
    line.Reset();
  }

  // `ticks` timer ticks, each followed by an update pass.
  void Pass(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.AdvanceTicks(1);
      line.Tick(tk.Screen(), kLineColour);
      shown.AgeDisplay();
    }
  }
  // Until the message line has typed everything it was given.
  void TypeOut() {
    for (int i = 0; i < 200 && (line.Typing() || !shown.Queue().empty()); ++i) Pass(1);
  }
  std::string BottomRow() const { return screen().Text(screen().Rows()); }
  static std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

  screen::MessageLine line;
  NoticeDisplay shown{tk, line, catalog};
};

TEST_F(NoticeDisplayTest, MessageLineTypesNoticesOneAfterAnotherAndLingers) {
  {
    tk::WriteLevelScope level(tk.Screen(), 1);
    tk.Screen().Repeat(1, 50, 80, 'x', 0x07);
  }
  shown.Display("first notice");
  shown.Display("second");
  shown.Display("third one");
  EXPECT_TRUE(shown.LineActive());
  EXPECT_EQ(tk.Screen().Owners().At(40, 50), NoticeDisplay::kRegionId);
  EXPECT_EQ(shown.Queue().size(), 2u);  // the first is being typed

  Pass(5);
  EXPECT_EQ(BottomRow().substr(0, 6), "first_");
  EXPECT_EQ(tk.Screen().At(1, 50).attr, kLineColour);
  // The first notice blanks the row it takes over, up to column 80.
  Pass(74);
  EXPECT_EQ(BottomRow(), Padded("first notice"));
  // A shorter notice blanks the rest of the longer one; a longer one types over it.
  Pass(12);
  EXPECT_EQ(BottomRow(), Padded("second"));
  Pass(9);
  EXPECT_EQ(BottomRow(), Padded("third one"));
  EXPECT_FALSE(line.Typing());

  // The last one stays MsgWait ticks once the queue ran empty.
  Pass(NoticeDisplay::kDefaultWait);
  EXPECT_TRUE(shown.Shown());
  Pass(1);
  EXPECT_FALSE(shown.Shown());
  EXPECT_EQ(tk.Screen().Owners().At(40, 50), tk::kFreeCell);
}

TEST_F(NoticeDisplayTest, EveryNoticeRestartsTheLingerTime) {
  shown.SetWaitTicks(10);
  shown.Display("one");
  TypeOut();
  Pass(8);
  shown.Display("two");
  TypeOut();
  Pass(10);
  EXPECT_TRUE(shown.Shown());
  // The back-quote key starts the linger time again.
  shown.ResetTimer();
  Pass(10);
  EXPECT_TRUE(shown.Shown());
  Pass(2);
  EXPECT_FALSE(shown.Shown());
}

TEST_F(NoticeDisplayTest, QueueKeepsTheNewestTwenty) {
  for (std::uint8_t mode : {NoticeDisplay::kLineMode, std::uint8_t{2}}) {
    shown.SetDisplayMode(mode);
    for (int i = 1; i <= 25; ++i) shown.Display("n" + std::to_string(i));
    ASSERT_EQ(shown.Queue().size(), NoticeDisplay::kQueueLines) << int(mode);
    // The message line took the first notice out of the queue to type it.
    EXPECT_EQ(shown.Queue().front(), "n6") << int(mode);
    EXPECT_EQ(shown.Queue().back(), "n25") << int(mode);
  }
  // The popup shows its newest line last.
  EXPECT_NE(RowWith("n25"), 0);
  EXPECT_EQ(RowWith("n5 "), 0);
}

TEST_F(NoticeDisplayTest, PopupStaysItsLineCountTimesTheWaitFromWhenItOpened) {
  shown.SetDisplayMode(2);
  shown.SetWaitTicks(10);
  shown.Display("first");
  Pass(5);
  shown.Display("second");
  shown.Display("third");
  const tk::Rect r = shown.PopupBounds();
  EXPECT_EQ(tk.Screen().Owners().At((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2), NoticeDisplay::kRegionId);
  EXPECT_NE(screen().Text(r.y1).find("fixed 6"), std::string::npos);
  EXPECT_EQ(RowWith("third"), r.y2 - 1);
  Pass(25);
  EXPECT_TRUE(shown.Shown());
  Pass(1);
  EXPECT_FALSE(shown.Shown());
  EXPECT_EQ(RowWith("third"), 0);
  EXPECT_EQ(tk.Screen().Owners().At((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2), tk::kFreeCell);
}

TEST_F(NoticeDisplayTest, PopupIsLaidOutAroundItsLongestLine) {
  struct Case {
    int width, lines;
    tk::Rect expected;
  };
  const Case cases[] = {
      {1, 1, {30, 24, 50, 26}},   // the narrowest popup
      {10, 1, {25, 24, 55, 26}},
      {40, 3, {10, 23, 70, 27}},
      {70, 2, {1, 24, 80, 27}},   // clamped to the screen
  };
  shown.SetDisplayMode(2);
  for (const Case& c : cases) {
    for (int i = 0; i < c.lines; ++i) shown.Display(std::string(static_cast<std::size_t>(c.width), 'a' + i));
    EXPECT_EQ(shown.PopupBounds(), c.expected) << c.width;
    shown.SetDisplayMode(3);  // another popup mode: removes it
    shown.SetDisplayMode(2);
  }
}

TEST_F(NoticeDisplayTest, EmptyNoticeTakesBackThePopupsLastLine) {
  shown.SetDisplayMode(2);
  // Nothing to take back: no empty popup appears.
  shown.Display("");
  EXPECT_FALSE(shown.Shown());

  shown.Display("a long first line of the popup");
  shown.Display("progress");
  shown.Display("");
  EXPECT_EQ(shown.Queue().size(), 1u);
  EXPECT_EQ(RowWith("progress"), 0);
  EXPECT_NE(RowWith("a long first line"), 0);
  shown.Display("");
  EXPECT_FALSE(shown.Shown());
  EXPECT_EQ(RowWith("a long first line"), 0);
}

TEST_F(NoticeDisplayTest, ChangingTheModeRemovesWhatIsShownAtOnce) {
  // Message line to popup.
  shown.Display("typing this");
  Pass(3);
  shown.SetDisplayMode(2);
  EXPECT_FALSE(shown.Shown());
  EXPECT_FALSE(line.Typing());
  EXPECT_EQ(BottomRow().find("typ"), std::string::npos);
  EXPECT_EQ(tk.Screen().Owners().At(1, 50), tk::kFreeCell);

  // Popup to message line.
  shown.Display("in the popup");
  ASSERT_NE(RowWith("in the popup"), 0);
  shown.SetDisplayMode(NoticeDisplay::kLineMode);
  EXPECT_FALSE(shown.Shown());
  EXPECT_EQ(RowWith("in the popup"), 0);

  // The same mode again changes nothing.
  shown.Display("stays");
  shown.SetDisplayMode(NoticeDisplay::kLineMode);
  EXPECT_TRUE(shown.Shown());
}

TEST_F(NoticeDisplayTest, BackQuoteClosesThePopupAtTheNextPass) {
  shown.SetDisplayMode(2);
  shown.Display("closes early");
  Pass(1);
  EXPECT_TRUE(shown.Shown());
  shown.ResetTimer();
  Pass(1);
  EXPECT_FALSE(shown.Shown());
}

TEST_F(NoticeDisplayTest, PopupTimeRunsOnAcrossMidnight) {
  clock.Set({1995, 6, 1, 23, 59, 59, 80});
  shown.SetDisplayMode(2);
  shown.SetWaitTicks(10);
  shown.Display("over midnight");
  Pass(5);
  EXPECT_TRUE(shown.Shown());
  Pass(6);
  EXPECT_FALSE(shown.Shown());
}

TEST_F(NoticeDisplayTest, InstalledDisplayReceivesShownMessages) {
  Display("before the display");  // kept until one is installed
  shown.Install();
  ASSERT_TRUE(shown.Shown());
  TheCatalog().OpenBytes(testing::CompileOrFail("message 202 = Station %1 gone\n"));
  ShowMessage(202, "DL1ABC");
  EXPECT_EQ(shown.Queue().back(), "Station DL1ABC gone");
  TheCatalog().Close();
}

}  // namespace
}  // namespace qx
