#include "toolkit/key_codes.h"
#include "toolkit/message_box.h"
#include "toolkit/role_glyphs.h"
#include "windows_fixture.h"

namespace qx::screen {
namespace {

TEST_F(WindowsTest, OwnerMapGivesEachCellToTheElementInFront) {
  LayoutValues v = TwoWindows();
  v.statusRow = 44;
  v.barRow = 47;
  v.inputX1 = 5, v.inputY1 = 41, v.inputX2 = 30, v.inputY2 = 42;
  v.clockColumn = 75, v.clockRow = 1;
  v.windows[1] = {30, 10, 80, 45};  // reaches over the status rows
  bool messageLine = true;
  layout.SetMessageLineActive([&] { return messageLine; });
  layout.Start(v);
  tk::Region box{15, {60, 30, 70, 35}};  // a message box over window 2
  tk.Register(&box);

  struct Case {
    int x, y;
    int owner;
    const char* why;
  } cases[] = {
      {10, 5, 41, "window 1 alone"},
      {40, 15, 41, "overlap: window 1 is in front"},
      {70, 15, 42, "window 2 alone"},
      {65, 32, 15, "the message box is in front of the window"},
      {20, 30, 255, "background"},
      {75, 1, 50, "clock glyphs"},
      {80, 6, 50, "clock time row"},
      {74, 1, 255, "left of the clock"},
      {5, 41, 65, "input area"},
      {29, 42, 65, "last input column is x2 - 1"},
      {30, 41, 42, "x2 itself is window 2's frame"},
      {10, 44, 60, "status row"},
      {10, 45, 60, "second status row"},
      {40, 45, 42, "a window covers the status line"},
      {10, 47, 60, "channel bar"},
      {10, 48, 255, "one bar row for four channels"},
      {10, 50, 1, "message line"},
  };
  for (const Case& c : cases) EXPECT_EQ(Owner(c.x, c.y), c.owner) << c.why;

  messageLine = false;
  layout.BuildOwnerMap();
  EXPECT_EQ(Owner(10, 50), 255);
  tk.Unregister(&box);
}

TEST_F(WindowsTest, MessageLineStaysOverABarMovedToTheBottomRow) {
  LayoutValues v = TwoWindows();
  v.barRow = 50;
  layout.SetMessageLineActive([] { return true; });
  layout.Start(v);
  EXPECT_EQ(Owner(10, 50), 1);
}

TEST_F(WindowsTest, ElevenChannelsTakeTwoBarRows) {
  contents.Resize(11, 1);
  LayoutValues v = TwoWindows();
  v.barRow = 48;
  layout.Start(v);
  EXPECT_EQ(Owner(10, 49), 60);
  EXPECT_EQ(Row(49, 1, 8), std::string(7, '\xFA') + "\xB3");  // channel 11
  EXPECT_EQ(Row(49, 9, 7), std::string(7, ' '));              // beyond the count
}

TEST_F(WindowsTest, FixedElementsDrawOnlyWhereTheyOwnTheCell) {
  LayoutValues v = TwoWindows();
  v.windows[1] = {30, 10, 80, 48};  // over the status rows and the bar
  v.statusRow = 44;
  v.barRow = 47;
  contents.Fill(2, 60);
  layout.Start(v);
  // The status row shows left of the window and the window's frame over it.
  EXPECT_EQ(At(6, 44).ch, 0xB3);
  EXPECT_EQ(Owner(30, 44), 42);
  EXPECT_EQ(At(30, 44).ch, 0xB3);  // window 2's left frame, not the status text
  layout.RedrawStatus();
  layout.RedrawChannelBar();
  EXPECT_EQ(At(30, 44).ch, 0xB3);
  EXPECT_EQ(Row(47, 31, 7), "line 60") << "the bar does not reach into the window";
  // The background fills only free cells.
  EXPECT_EQ(At(20, 30).ch, tk::kBackgroundGlyph);
  EXPECT_NE(At(40, 30).ch, tk::kBackgroundGlyph);
}

TEST_F(WindowsTest, FocusBringsAWindowToTheFrontWithoutCopyingText) {
  contents.Fill(1, 30);
  contents.Fill(2, 40);
  layout.Start(TwoWindows());
  const int x = 30, y = 15;  // window 2's left frame, inside window 1
  const tk::Cell front = At(x, y);
  EXPECT_EQ(front.ch, ' ');
  layout.FocusWindow(2);
  EXPECT_EQ(layout.Slot(2).Depth(), 41);
  EXPECT_EQ(layout.Slot(1).Depth(), 42);
  EXPECT_EQ(Owner(x, y), 41);
  EXPECT_EQ(At(x, y).ch, 0xBA);
  EXPECT_EQ(At(30, 10).ch, 0xC9) << "focused window has the double frame";
  EXPECT_EQ(At(1, 1).ch, 0xDA) << "the other a single one";
  EXPECT_TRUE(contents.Buffer(2)->focused);
  EXPECT_FALSE(contents.Buffer(1)->focused);
  layout.FocusWindow(1);
  EXPECT_EQ(At(x, y), front);
}

TEST_F(WindowsTest, FocusReordersDepthsAndTheFrontWindowKeepsThem) {
  LayoutValues v = TwoWindows();
  v.windowCount = 4;
  layout.Start(v);
  auto depths = [&] {
    std::vector<int> d;
    for (int i = 1; i <= 4; ++i) d.push_back(layout.Slot(i).Depth());
    return d;
  };
  layout.FocusWindow(3);
  EXPECT_EQ(depths(), (std::vector<int>{42, 43, 41, 44}));
  layout.FocusWindow(3);
  EXPECT_EQ(depths(), (std::vector<int>{42, 43, 41, 44}));
  layout.FocusWindow(4);
  EXPECT_EQ(depths(), (std::vector<int>{43, 44, 42, 41}));
  layout.FocusNext();  // wraps from the last window to window 1
  EXPECT_EQ(layout.FocusedWindow(), 1);
  EXPECT_EQ(depths(), (std::vector<int>{41, 44, 43, 42}));
  EXPECT_EQ(layout.WindowAt(40, 15), 1);
}

TEST_F(WindowsTest, AddAndRemoveWindowKeepTheLimitsAndTheFocus) {
  LayoutValues v = TwoWindows();
  v.windowCount = 1;
  layout.Start(v);
  EXPECT_FALSE(layout.RemoveWindow()) << "the last window stays";
  EXPECT_TRUE(layout.AddWindow());
  EXPECT_TRUE(layout.Slot(2).Registered());
  EXPECT_TRUE(contents.Buffer(2)->shown);
  EXPECT_EQ(Owner(70, 30), 42);
  layout.FocusWindow(2);
  EXPECT_TRUE(layout.RemoveWindow());
  EXPECT_EQ(layout.WindowCount(), 1);
  EXPECT_EQ(layout.FocusedWindow(), 1);
  EXPECT_EQ(layout.Slot(1).Depth(), 41);
  EXPECT_TRUE(contents.Buffer(1)->focused);
  EXPECT_FALSE(contents.Buffer(2)->shown) << "a removed window's buffer is not shown";
  EXPECT_FALSE(contents.Buffer(2)->focused);
  EXPECT_EQ(layout.Slot(2).Buffer(), contents.Buffer(2)) << "it keeps its buffer";
  EXPECT_EQ(Owner(70, 30), 255);
  EXPECT_TRUE(layout.AddWindow());
  EXPECT_TRUE(layout.AddWindow());
  EXPECT_TRUE(layout.AddWindow());
  EXPECT_FALSE(layout.AddWindow()) << "no fifth window";
}

TEST_F(WindowsTest, CentreBarCoversTheMiddleRowAndPutsItBack) {
  layout.Start(TwoWindows());
  const int row = CentreBar::Row(50);
  EXPECT_EQ(row, 26);
  EXPECT_EQ(CentreBar::Row(25), 14);
  const std::string before = Row(row);
  layout.ShowCentreBar("TNC 1 resynchronising");
  const std::string bar = Row(row);
  const std::string inner = "\xDC\xDF\xDC\xDF TNC 1 resynchronising \xDF\xDC\xDF\xDC";
  EXPECT_EQ(bar.find(inner), (80 - inner.size()) / 2);
  EXPECT_EQ(At(1, row).attr, 0x4F);
  layout.RedrawAll();  // it stays in front while the operator waits
  EXPECT_EQ(Row(row), bar);
  layout.HideCentreBar();
  EXPECT_EQ(Row(row), before);

  // What is drawn under the bar meanwhile is what shows when it goes.
  layout.ShowCentreBar("TNC 1 resynchronising");
  ASSERT_TRUE(layout.RemoveWindow());
  EXPECT_EQ(Row(row), bar);
  layout.HideCentreBar();
  const std::string uncovered = Row(row);
  layout.RedrawAll();
  EXPECT_EQ(uncovered, Row(row));
  EXPECT_NE(uncovered, before) << "the removed window covered the bar's row";
}

TEST_F(WindowsTest, ActivityGlyphSitsRightOfTheClockTime) {
  LayoutValues v = TwoWindows();
  v.clockColumn = 70, v.clockRow = 3;
  layout.Start(v);
  EXPECT_EQ(At(75, 8).ch, tk::kActivityBusy) << "a full redraw sets busy";
  layout.SetActivity(Activity::kKey);
  EXPECT_EQ(At(75, 8).ch, tk::kActivityKey);
  layout.SetActivity(Activity::kIdle);
  EXPECT_EQ(At(75, 8).ch, ' ');
  EXPECT_EQ(At(75, 8).attr, colours[24]);
}

}  // namespace
}  // namespace qx::screen
