/*
 * Runs questions, help texts and dialogs from a small language source on the toolkit's screen and
 * checks what they show and answer. Ask, Help and a dialog's Run wait for keys, so a test either
 * queues the keys beforehand or registers steps with WhenWaiting, which look at the screen during
 * the wait and then send the next key. Region ids in the screen's owner map show that a window is
 * up and that its cells are free again afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages/language_ui.h"
#include "screen/screen_colours.h"
#include "tests/messages_ui/ui_fixture.h"
#include "toolkit/button.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/help_viewer.h"
#include "toolkit/list_control.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/template_field.h"
#include "toolkit/text_field.h"

namespace qx {
namespace {

namespace key = tk::key;

std::string NineButtons() {
  std::string s = "question 4 = Many\n  text = Nine buttons\n";
  for (int i = 1; i <= 9; ++i) s += "  button F" + std::to_string(i) + " = B" + std::to_string(i) + "\n";
  return s;
}

// The line of 90 digits is longer than a question box shows. Helps 10 and 11 link to each other,
// so a reader can go round. In dialog 17 the focus line counts controls from 1, so 3 is the text
// field.
const std::string kSource =
    "question 3 = Clear %1?\n"
    "  text = Really clear the buffer of %1?\n"
    "  text = " + [] { std::string d; for (int i = 0; i < 9; ++i) d += "0123456789"; return d; }() + "\n"
    "  button Alt-Y = ~Yes\n"
    "  button Alt-N = ~No\n" +
    NineButtons() +
    "help 10 = First help\n"
    "  text = line one\n"
    "  text = the second line\n"
    "  link F2 = 11\n"
    "  link Alt-B = 0\n"
    "help 11 = Second help\n"
    "  text = other text\n"
    "  link F3 = 10\n"
    "dialog 17 = Settings %1\n"
    "  window 5 3 75 21\n"
    "  focus 3\n"
    "  check-boxes at 2 1 width 30 height 3 = Options\n"
    "    item Alt-M = ~Message line\n"
    "    item Alt-B = ~Beep\n"
    "  number-field at 2 5 width 5 range 1 255 = Interval:\n"
    "  text-field at 2 7 width 20 max 8 = Name:\n"
    "  template-field at 2 9 mask \"##:##\" = Time:\n"
    "  radio-buttons at 40 1 width 20 height 3 = Mode\n"
    "    item Alt-1 = ~One\n"
    "    item Alt-2 = ~Two\n"
    "  list at 40 5 width 30 height 5 = Colours\n"
    "    item = Background\n"
    "    item = Frame\n"
    "  other 9 at 1 1 data 1 2 3\n"
    "  button at 10 16 key Alt-O = ~OK\n"
    "  button at 20 16 key Alt-C = ~Cancel\n";

class LanguageUiTest : public testing::UiTest {
 protected:
  LanguageUiTest() { Open(kSource); }
};

TEST_F(LanguageUiTest, AskAnswersWithTheChosenButtonsCode) {
  struct Case {
    int question;
    std::initializer_list<int> keys;
    int expected;
  };
  // Codes run from 9 for the first button to 15 for the seventh, and Esc gives 0. In the last case
  // F8 and F9 leave the box open and F7 ends it.
  const Case cases[] = {
      {3, {key::kEnter}, 9},
      {3, {key::kTab, key::kEnter}, 10},
      {3, {key::Alt('N')}, 10},          // hot key
      {3, {'y'}, 9},                     // hot letter
      {3, {key::kEsc}, 0},
      {4, {key::F(1)}, 9},
      {4, {key::F(8), key::F(9), key::F(7)}, 15},  // buttons 8 and 9 answer nothing
  };
  for (const Case& c : cases) {
    // Queued first, because Ask does not return before it has an answer; the check after it shows
    // that no key was left over.
    Keys(c.keys);
    EXPECT_EQ(Ask(tk, catalog, c.question, "X"), c.expected) << c.question << " " << *c.keys.begin();
    EXPECT_FALSE(tk.Input().KeyWaiting());
  }
}

TEST_F(LanguageUiTest, AskFillsCutsAndPadsWhatTheBoxShows) {
  // The step runs while Ask waits, so it sees the box on the screen; the Alt-N it sends ends the
  // wait.
  WhenWaiting([this] {
    EXPECT_EQ(tk.Screen().Owners().At(40, 25), kQuestionRegionId);
    EXPECT_NE(RowWith("Clear DL1ABC?"), 0);
    EXPECT_NE(RowWith(" Really clear the buffer of DL1ABC?"), 0);
    const std::string digits = screen().Text(RowWith("0123456789"));
    // Counts digits because the row may hold more than the text; 70 of the 90 are left.
    EXPECT_EQ(std::count_if(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }), 70);
    // Labels between blanks, padded to the longest, without their "~".
    EXPECT_NE(RowWith(" Yes    No  "), 0);
    Keys({key::Alt('N')});
  });
  EXPECT_EQ(Ask(tk, catalog, 3, "DL1ABC"), 10);
  EXPECT_EQ(tk.Screen().Owners().At(40, 25), tk::kFreeCell);
  EXPECT_EQ(QuestionLabel(std::string(40, 'a')).size(), 25u);
}

TEST_F(LanguageUiTest, HelpFollowsLinksUntilClosed) {
  const tk::Rect first = tk::HelpRect(2, 15, 50);
  WhenWaiting([&] {
    EXPECT_EQ(RowWith("First help"), first.y1);
    EXPECT_NE(screen().Text(first.y1 + 1).find("line one"), std::string::npos);
    // A link is shown as its key and the title of the text it leads to, so help 11 is needed
    // before the link is followed.
    EXPECT_NE(screen().Text(first.y2).find("F2 Second help"), std::string::npos);
    EXPECT_EQ(tk.Screen().Owners().At(first.x1, first.y1), kHelpRegionId);
    EXPECT_EQ(tk.Screen().At(first.x1, first.y1).attr, screen::TheScreenColours()[31]);
    Keys({key::F(2)});
  });
  WhenWaiting([&] {
    EXPECT_NE(RowWith("Second help"), 0);
    EXPECT_NE(RowWith("other text"), 0);
    EXPECT_EQ(RowWith("line one"), 0);
    Keys({key::kDown});  // no link: the same text stays
  });
  WhenWaiting([&] {
    EXPECT_NE(RowWith("other text"), 0);
    Keys({key::F(3)});
  });
  WhenWaiting([&] {
    EXPECT_NE(RowWith("line one"), 0);
    Keys({key::Alt('B')});  // a link to no text ends the help
  });
  Help(tk, catalog, 10);
  // A step that never ran would check nothing, and the test could pass without it.
  EXPECT_FALSE(StepsLeft());
  EXPECT_EQ(RowWith("line one"), 0);

  Keys({key::kEsc});
  Help(tk, catalog, 11);
  EXPECT_EQ(RowWith("other text"), 0);
}

TEST_F(LanguageUiTest, BuildDialogMakesEveryControlKindInOrder) {
  auto d = BuildDialog(tk, catalog, 17, 30, "DL1ABC");
  EXPECT_EQ(d->Window().Bounds(), (tk::Rect{5, 3, 75, 21}));
  EXPECT_EQ(d->Window().Title(), "Settings DL1ABC");
  EXPECT_EQ(d->Window().Style(), tk::FrameStyle::kSingle);
  ASSERT_EQ(d->ControlCount(), 9);

  auto* boxes = d->As<tk::CheckBoxGroup>(1);
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->Count(), 2);
  auto* number = d->As<tk::NumberField>(2);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Lowest(), 1);
  EXPECT_EQ(number->Highest(), 255);
  auto* text = d->As<tk::TextField>(3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->MaxLength(), 8);
  auto* templ = d->As<tk::TemplateField>(4);
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->Value(), "  :  ");
  auto* radio = d->As<tk::RadioGroup>(5);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->Count(), 2);
  auto* list = d->As<tk::ListControl>(6);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->List().Items(), (std::vector<std::string>{"Background", "Frame"}));
  // A kind the station does not build keeps its place but takes no focus.
  EXPECT_FALSE(d->At(7).Focusable());
  // The control that is not built still takes number 7, so the buttons are 8 and 9. Their exit
  // codes count buttons alone and stay 9 and 10.
  auto* ok = d->As<tk::Button>(8);
  auto* cancel = d->As<tk::Button>(9);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(ok->ExitCode(), 9);
  EXPECT_EQ(cancel->ExitCode(), 10);

  // The control the header names has the focus first; the window is the
  // caller's region.
  d->Open();
  EXPECT_EQ(d->Focus(), 3);
  EXPECT_EQ(tk.Screen().Owners().At(40, 10), 30);
  // The letters go to control 3. Two Tabs pass the template field and reach the radio group, where
  // Down and the blank choose the second item; Alt-M and Alt-O work from there, and OK answers 9.
  Keys({'a', 'b', 'c', key::kTab, key::kTab, key::kDown, ' ', key::Alt('M'), key::Alt('O')});
  EXPECT_EQ(d->Run(), 9);
  EXPECT_EQ(text->Value(), "abc");
  EXPECT_EQ(radio->Selected(), 2);
  EXPECT_TRUE(boxes->Checked(1));
  d->Close();
  EXPECT_EQ(tk.Screen().Owners().At(40, 10), tk::kFreeCell);
}

TEST_F(LanguageUiTest, DamagedDialogWindowStaysOnTheScreen) {
  Dialog layout;
  // The values are focus, left, top, right and bottom, so the right edge 10 lies before the left
  // edge 70. The window keeps its top left corner and gets its far one two cells on: 70 + 2 = 72
  // and 45 + 2 = 47.
  layout.header = {1, 70, 45, 10, 5, "Damaged"};
  auto d = BuildDialog(tk, layout, 30);
  EXPECT_EQ(d->Window().Bounds(), (tk::Rect{70, 45, 72, 47}));
  EXPECT_EQ(d->ControlCount(), 0);
  // A number with no dialog behind it gives an empty dialog, not a crash.
  auto missing = BuildDialog(tk, catalog, 99, 30);
  EXPECT_EQ(missing->ControlCount(), 0);
  Keys({key::kEsc});
  EXPECT_EQ(missing->Run(), 0);
}

}  // namespace
}  // namespace qx
