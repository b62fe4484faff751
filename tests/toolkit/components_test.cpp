#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/check_box_group.h"
#include "toolkit/choice_list.h"
#include "toolkit/dialog.h"
#include "toolkit/framed_window.h"
#include "toolkit/help_viewer.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_control.h"
#include "toolkit/list_view.h"
#include "toolkit/message_box.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/template_field.h"
#include "toolkit/text_field.h"
#include "toolkit_fixture.h"

namespace qx::tk {
namespace {

class ComponentTest : public ToolkitTest {
 protected:
  // Finds `text` on the screen; {0, 0} when it is not there.
  std::pair<int, int> Find(const std::string& text) {
    for (int y = 1; y <= tk.Screen().Rows(); ++y) {
      const auto x = tk.Screen().Text(y).find(text);
      if (x != std::string::npos) return {static_cast<int>(x) + 1, y};
    }
    return {0, 0};
  }
};

TEST(HotText, MarkersHighlightALetterOrASpan) {
  EXPECT_EQ(ParseHot("~Y~es").shown, "Yes");
  EXPECT_EQ(ParseHot("~Yes").letter, 'Y');
  EXPECT_EQ(ParseHot("~Yes").hot, std::string("\1\0\0", 3));
  const HotText f = ParseHot("~F1~=Home");
  EXPECT_EQ(f.shown, "F1=Home");
  EXPECT_EQ(f.hot, std::string("\1\1\0\0\0\0\0", 7));
  EXPECT_EQ(ParseHot("no").letter, 0);
  EXPECT_EQ(ParseHot("end~").shown, "end");
}

TEST_F(ComponentTest, MessageBoxAnswersByHotLetterHotKeyEnterAndEsc) {
  struct Case {
    std::vector<KeyEvent> keys;
    int expected;
  } cases[] = {
      {{{'n'}}, 10},                       // hot letter, either case
      {{{key::F(2)}}, 11},                 // the button's hot key
      {{{key::kRight}, {key::kEnter}}, 10},
      {{{key::kEsc}}, 0},
      {{{'x'}, {'Y'}}, 9},                 // a key of no button changes nothing
      {{{'z'}, {key::kEnter}}, 9},         // a button without exit code cannot end the box
  };
  for (const Case& c : cases) {
    MessageBox box(tk);
    box.SetTitle("Question");
    box.AddLine("  Clear the buffer?");
    box.AddButton(" ~Yes ", 0, 9);
    box.AddButton(" ~No  ", 0, 10);
    box.AddButton(" Later", key::F(2), 11);
    box.AddButton(" ~Zz  ", 0, 0);
    for (const KeyEvent& k : c.keys) tk.Input().Push(k);
    if (c.keys.front().code == 'z') tk.Input().Push(key::kLeft), tk.Input().Push(key::kLeft),
        tk.Input().Push(key::kLeft), tk.Input().Push(key::kEnter);
    EXPECT_EQ(box.Run(), c.expected);
    EXPECT_FALSE(tk.Regions().IsRegistered(nullptr));
    EXPECT_TRUE(tk.Regions().Nodes().empty());
  }
}

TEST_F(ComponentTest, MessageBoxIsRegion15WhileOpenAndAClickPicksAButton) {
  MessageBox box(tk);
  box.AddLine("Overwrite?");
  box.AddButton(" ~Yes ", 0, 9);
  box.AddButton(" ~No ", 0, 10);
  // The idle hook looks at the screen while the box waits, then clicks "No".
  tk.Input().SetIdle([&] {
    const auto [x, y] = Find(" No ");
    EXPECT_EQ(tk.Screen().Owners().At(x, y), 15);
    tk.Input().Push({key::kMouseLeft, x + 1, y});
    return false;
  });
  EXPECT_EQ(box.Run(), 10);
  EXPECT_EQ(Find("Overwrite?").first, 0);  // gone after the full redraw
}

TEST_F(ComponentTest, DialogFieldsEditAndKeepLimits) {
  Dialog d(tk, 30, {5, 5, 60, 20}, "Settings");
  auto& call = d.Add<TextField>(2, 1, 10, 6, "Call: ");
  auto& num = d.Add<NumberField>(2, 2, 5, 1, 255, "Max: ");
  auto& time = d.Add<TemplateField>(2, 3, "##:##", "At: ");
  auto& ok = d.Add<Button>(2, 10, " ~OK ", 0, 9);
  d.Add<Button>(10, 10, " Cancel ", key::kEsc, 10);
  (void)ok;
  num.SetNumber(7);
  for (int c : {'d', 'l', '1', 'a', 'b', 'c', 'x', 'y'}) tk.Input().Push(c);  // x, y beyond 6 characters
  Keys({key::kBackspace, key::kTab});
  Keys({key::kBackspace, '9', '9', '9', 'q', key::kTab});  // 7 -> 999, letters refused
  Keys({'1', '2', 'x', '3', '0', key::kTab});               // the colon is skipped
  Keys({key::kEnter});
  EXPECT_EQ(d.Run(), 9);
  EXPECT_EQ(call.Value(), "dl1ab");
  EXPECT_EQ(num.Number(), 255);  // brought to the highest value when the focus left
  EXPECT_EQ(num.Value(), "255");
  EXPECT_EQ(time.Value(), "12:30");
  Keys({key::kEsc});
  EXPECT_EQ(d.Run(), 10);  // the dialog runs again where it stopped
  d.Close();
  EXPECT_TRUE(tk.Regions().Nodes().empty());
}

// A value as long as its field, or longer, is shown from its start while
// the field has no focus; with the focus a full field stays whole with the
// cursor just after it.
TEST_F(ComponentTest, FieldsShowTheStartOfTheirValue) {
  Dialog d(tk, 30, {5, 5, 60, 20}, "Fields");
  auto& hour = d.Add<NumberField>(2, 1, 2, 0, 23, "Hour: ");
  auto& descr = d.Add<TextField>(2, 2, 8, 40, "Descr: ");
  d.Add<Button>(2, 10, " ~OK ", 0, 9);
  hour.SetNumber(22);
  descr.SetValue("Default layout, 50 rows");
  d.Open();
  d.Draw();
  EXPECT_NE(Find("Hour: 22").first, 0);
  EXPECT_NE(Find("Descr: Default ").first, 0);
  // The focus on the number field: both digits stay, the cursor after them.
  tk.Input().SetIdle([&] {
    EXPECT_NE(Find("Hour: 22").first, 0);
    EXPECT_EQ(tk.Screen().CursorX(), Find("Hour: 22").first + 8);
    tk.Input().Push(key::kEsc);
    return false;
  });
  d.Run();
  d.Close();
}

TEST_F(ComponentTest, NumberFieldsBelowTheLowestAndNegativeLimits) {
  NumberField a(1, 1, 4, 10, 20, "");
  a.SetValue("3");
  a.Commit();
  EXPECT_EQ(a.Number(), 10);
  NumberField b(1, 1, 11, -5, 5, "");
  b.SetValue("-99999999999999999");
  EXPECT_EQ(b.Number(), -5);
  b.SetValue("");
  EXPECT_EQ(b.Number(), 0);
}

TEST_F(ComponentTest, GroupsTakeSpaceHotKeysAndArrows) {
  Dialog d(tk, 30, {1, 1, 60, 20}, "Groups");
  auto& checks = d.Add<CheckBoxGroup>(2, 1, 4, 20, "Detect",
                                      std::vector<GroupItem>{{key::Alt('b'), "~Bin"}, {0, "~7plus"}, {0, "Log"}});
  auto& radio = d.Add<RadioGroup>(25, 1, 4, 20, "Mode", std::vector<GroupItem>{{0, "~Off"}, {0, "O~n"}, {0, "~Auto"}});
  d.Add<Button>(2, 10, " OK ", 0, 9);
  Keys({' ', key::kDown, key::kDown, ' ', '7', key::kTab, key::kDown, ' ', 'a', key::Alt('b'), key::kTab});
  Keys({key::kTab, key::kEnter});
  EXPECT_EQ(d.Run(), 9);
  EXPECT_FALSE(checks.Checked(1));  // Space on, Alt-B off again
  EXPECT_TRUE(checks.Checked(2));   // its hot letter
  EXPECT_TRUE(checks.Checked(3));
  EXPECT_EQ(radio.Selected(), 3);   // Down, Space picked 2, then the hot letter A
  // The mark of the chosen item is no glyph the clock may redefine.
  d.Draw();
  std::string mark;
  for (int y = 1; y <= 50 && mark.empty(); ++y) {
    const std::string row = tk.Screen().Text(y, 1, 80);
    if (const std::size_t at = row.find(") Auto"); at != std::string::npos && at >= 2) mark = row.substr(at - 2, 3);
  }
  ASSERT_EQ(mark.size(), 3u);
  EXPECT_GE(static_cast<unsigned char>(mark[1]), GlyphMemory::kRasterCodes) << mark;

  // In a radio group the choice follows the arrows: Enter takes the item
  // moved to; a check box is changed only by Space.
  Dialog e(tk, 31, {1, 1, 60, 20}, "Arrows");
  auto& mode = e.Add<RadioGroup>(2, 1, 4, 20, "Mode", std::vector<GroupItem>{{0, "Binary"}, {0, "Text"}});
  auto& boxes = e.Add<CheckBoxGroup>(25, 1, 4, 20, "Detect", std::vector<GroupItem>{{0, "Bin"}, {0, "7plus"}});
  e.Add<Button>(2, 10, " OK ", 0, 9);
  Keys({key::kDown, key::kTab, key::kDown, key::kTab, key::kEnter});
  EXPECT_EQ(e.Run(), 9);
  EXPECT_EQ(mode.Selected(), 2);
  EXPECT_FALSE(boxes.Checked(1));
  EXPECT_FALSE(boxes.Checked(2));
}

TEST_F(ComponentTest, ListControlEndsWithItsCodes) {
  Dialog d(tk, 21, {10, 3, 70, 40}, "Pick");
  auto& files = d.Add<ListControl>(d, 3, 4, 12, 13, "Files", std::vector<std::string>{"A.TXT", "B.TXT", "BB.TXT"});
  files.SetAcceptCode(3);
  files.SetMoveCode(19);
  Keys({key::kDown});
  EXPECT_EQ(d.Run(), 19);
  EXPECT_EQ(files.List().Highlight(), 2);
  Keys({'b', 'b'});  // type-ahead
  EXPECT_EQ(d.Run(), 19);
  EXPECT_EQ(d.Run(), 19);
  EXPECT_EQ(files.List().Highlight(), 3);
  // A double click on the first entry: row 1 of the list lies below the title row.
  tk.Input().Push({key::kDoubleLeft, d.X(4), d.Y(5)});
  EXPECT_EQ(d.Run(), 3);
  EXPECT_EQ(files.List().Highlight(), 1);
}

TEST_F(ComponentTest, ChoiceListMarksAndStaysReadableUntilClosed) {
  NewChoiceList();
  for (const char* l : {"DL1ABC", "DB0XYZ", "OE3QRS", "G4TUV"}) ASSERT_TRUE(AddChoice(l));
  Keys({' ', ' ', key::kEnd, key::kEnter});
  EXPECT_EQ(RunChoiceList(20, std::string_view("Calls"), 10, 10, 40, 20, 2, true), kChoiceAccepted);
  EXPECT_EQ(ChoiceHighlight(), 4);
  EXPECT_EQ(ChoiceMarks(), (std::vector<int>{1, 2}));
  EXPECT_EQ(tk.Screen().Owners().At(20, 15), 30);
  Keys({'+', key::kEsc});
  EXPECT_EQ(RunChoiceList(20, std::string_view("Calls"), 10, 10, 40, 20, 2, true), kChoiceCancelled);
  EXPECT_EQ(ChoiceMarks().size(), 4u);
  CloseChoiceList();
  EXPECT_TRUE(tk.Regions().Nodes().empty());
  EXPECT_EQ(ChoiceHighlight(), 0);
  // Without marking, Space is a type-ahead letter, not a mark.
  NewChoiceList();
  std::vector<std::string> mine = {"one", "two"};
  UseChoiceList(&mine);
  tk.SetMessageLookup([](int n) { return "message " + std::to_string(n); });
  Keys({' ', key::kDown, key::kEnter});
  EXPECT_EQ(RunChoiceList(10, 28, 5, 10, 75, 30, 1, false), kChoiceAccepted);
  EXPECT_TRUE(ChoiceMarks().empty());
  EXPECT_EQ(ChoiceHighlight(), 2);
  EXPECT_NE(Find("message 28").first, 0);
  CloseChoiceList();
  for (int i = 0; i < kChoiceCapacity; ++i) AddChoice("x");
  EXPECT_FALSE(AddChoice("one too many"));
  NewChoiceList();
}

TEST_F(ComponentTest, ListViewScrollsWithinItsLinesAndPaintsThroughThePainter) {
  FramedWindow w(tk, 41, {1, 1, 40, 12}, FrameStyle::kDouble, "Chan 1");
  std::vector<std::string> lines;
  for (int i = 1; i <= 25; ++i) lines.push_back((i % 2 ? "e" : "f") + std::string("line ") + std::to_string(i));
  VectorLines source(&lines);
  ListView view(tk, w);
  view.Bind(&source);
  view.SetPainter([](std::string_view line, std::string_view& shown) {
    shown = line.substr(1);  // the first character picks the colour
    return static_cast<std::uint8_t>(line[0] == 'e' ? 0x1E : 0x1A);
  });
  w.Open();
  tk.Regions().Attach(&w.Key(), PartSlot::kListView, &view);
  view.ScrollToEnd();
  view.Draw();
  EXPECT_EQ(view.Top(), 16);  // 25 lines, 10 visible
  EXPECT_EQ(tk.Screen().Text(11, 2, 7), "line 25");
  EXPECT_EQ(tk.Screen().At(2, 11).attr, 0x1E);
  EXPECT_EQ(tk.Screen().At(2, 10).attr, 0x1A);
  view.HandleKey(key::kPgDn);
  EXPECT_EQ(view.Top(), 16);  // never beyond the end
  view.SetTop(-3);
  EXPECT_EQ(view.Top(), 1);
  view.HandleKey(key::kCtrlRight);
  EXPECT_EQ(view.Column(), 11);
  view.Mouse({key::kMouseLeft, 40, 11});  // the down arrow on the right frame
  EXPECT_EQ(view.Top(), 2);
  EXPECT_EQ(w.Mouse({key::kMouseLeft, 40, 2}), key::kScrollArrowUp);
  EXPECT_EQ(w.Mouse({key::kMouseLeft, 5, 5}), key::kClickInside);
  // A full redraw paints the view again from the registry.
  tk.Screen().SetWriteLevel(1);
  tk.Screen().Fill({1, 1, 80, 50}, '#', 0x07);
  view.SetColumn(3);
  tk.RedrawAll();
  EXPECT_EQ(tk.Screen().Text(2, 2, 4), "ne 2");
  EXPECT_EQ(tk.Screen().At(1, 1).ch, 0xC9);  // the frame came back too
  tk.Regions().Detach(&view);
}

TEST_F(ComponentTest, HelpViewerEndsWithALinkKeyOrZero) {
  const Rect r = HelpRect(3, 30, tk.Screen().Rows());
  EXPECT_EQ(r, (Rect{24, 23, 56, 27}));
  for (auto [pressed, expected] : std::vector<std::pair<int, int>>{{key::F(2), key::F(2)}, {key::kEsc, 0}}) {
    HelpViewer help(tk, r, "Help", {"first", "second", "third"}, {{key::F(2), "~F2~ Keys"}});
    Keys({key::kDown, 'q', pressed});
    EXPECT_EQ(help.Run(), expected);
    EXPECT_TRUE(tk.Regions().Nodes().empty());
  }
  HelpViewer help(tk, r, "Help", {"text"}, {{key::F(3), "~F3~ More"}});
  tk.Input().SetIdle([&] {
    const auto [x, y] = Find("F3 More");
    EXPECT_NE(x, 0);
    EXPECT_EQ(tk.Screen().Owners().At(x, y), HelpViewer::kRegionId);
    tk.Input().Push({key::kMouseLeft, x, y});
    return false;
  });
  EXPECT_EQ(help.Run(), key::F(3));
}

}  // namespace
}  // namespace qx::tk
