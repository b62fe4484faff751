#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/framed_window.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/text_screen.h"
#include "toolkit_fixture.h"

namespace qx::tk {
namespace {

// The note of a terminal that is too small is told whole, broken between
// words, however narrow the terminal.
TEST(TerminalNote, TooSmallNoteFitsTheWidth) {
  for (int columns : {79, 70, 40, 12, 2}) {
    const std::vector<std::string> lines = TooSmallNote(columns, 20);
    std::string joined;
    for (const std::string& l : lines) {
      EXPECT_LE(static_cast<int>(l.size()), std::max(1, columns - 1)) << columns << ": " << l;
      joined += l;
    }
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, "QXneedsaterminalofatleast80columnsand25rows;thisonehas" + std::to_string(columns) + "x20.")
        << columns;
  }
  EXPECT_EQ(TooSmallNote(70, 20).back(), "70 x 20.");
}

TEST(TextScreen, WritesLeaveOutCellsOwnedByElementsInFront) {
  TextScreen s;
  s.Owners().Mark({1, 1, 80, 50}, 60);
  s.Owners().Mark({3, 1, 4, 1}, 41);  // a window over two cells of the row
  struct Case {
    std::uint8_t level;
    const char* row;  // what row 1 shows afterwards
  } cases[] = {
      {60, "ab  ef"},   // cells owned by 41 are left out, the position still advances
      {41, "abcdef"},   // 60 >= 41: the window's level reaches every cell
      {65, "      "},   // nothing is owned by 65 or above
      {1, "abcdef"},    // the message line writes everywhere
  };
  for (const Case& c : cases) {
    s.SetWriteLevel(1);
    s.Write(1, 1, "      ", 0x07);
    s.SetWriteLevel(c.level);
    s.Write(1, 1, "abcdef", 0x1F);
    EXPECT_EQ(s.Text(1, 1, 6), c.row) << "level " << int(c.level);
  }
}

TEST(TextScreen, AttributeAndCharacterOnlyWritesKeepTheOtherHalf) {
  TextScreen s;
  s.SetWriteLevel(1);
  s.Write(1, 2, "xyz", 0x17);
  s.FillAttr(1, 2, 2, 0x4E);
  s.WriteChars(2, 2, "QR");
  EXPECT_EQ(s.At(1, 2), (Cell{'x', 0x4E}));
  EXPECT_EQ(s.At(2, 2), (Cell{'Q', 0x4E}));
  EXPECT_EQ(s.At(3, 2), (Cell{'R', 0x17}));
}

TEST(TextScreen, ClipWindowAndScreenEdgesDropWrites) {
  TextScreen s;
  s.SetRows(25);
  s.SetWriteLevel(1);
  s.SetClip({5, 1, 7, 25});
  s.Write(3, 1, "abcdefg", 0x07);
  EXPECT_EQ(s.Text(1, 1, 9), "    cde  ");
  s.ResetClip();
  s.Write(78, 25, "12345", 0x07);  // runs off the right edge
  s.Write(1, 26, "below", 0x07);   // below the 25 rows in use
  s.Write(-2, 3, "left", 0x07);
  EXPECT_EQ(s.Text(25, 78, 3), "123");
  EXPECT_EQ(s.At(1, 26).ch, ' ');
  EXPECT_EQ(s.Text(3, 1, 2), "t ");  // "lef" fell off the left edge
  s.SetRows(99);
  EXPECT_EQ(s.Rows(), 50);
}

class RegionTest : public ToolkitTest {};

TEST_F(RegionTest, WindowInFrontShowsInTheOverlapUntilDepthsSwap) {
  FramedWindow a(tk, 41, {1, 1, 20, 10}, FrameStyle::kSingle, "A");
  FramedWindow b(tk, 42, {10, 5, 30, 15}, FrameStyle::kSingle, "B");
  a.SetColours(0x11, 0x11, 0x11);
  b.SetColours(0x22, 0x22, 0x22);
  a.Open();
  b.Open();
  tk.RedrawAll();
  EXPECT_EQ(tk.Screen().Owners().At(15, 8), 41);
  EXPECT_EQ(tk.Screen().At(15, 8).attr, 0x11);  // A in front
  EXPECT_EQ(tk.Screen().At(25, 8).attr, 0x22);
  // Focusing B: it takes depth 41, A moves behind; only the map changes.
  a.Key().id = 42;
  b.Key().id = 41;
  tk.BuildOwnerMap();
  tk.RedrawAll();
  EXPECT_EQ(tk.Screen().At(15, 8).attr, 0x22);
  EXPECT_EQ(tk.Screen().At(5, 3).attr, 0x11);
  b.Close();
  EXPECT_EQ(tk.Screen().Owners().At(25, 8), kFreeCell);
  EXPECT_EQ(tk.Screen().At(15, 8).attr, 0x11);  // A drawn again behind where B was
  EXPECT_EQ(tk.Screen().At(25, 8), (Cell{' ', 0x07}));
}

TEST_F(RegionTest, OwnerMapBuilderReplacesTheDefaultAndRunsOnEveryChange) {
  int builds = 0;
  tk.SetOwnerMapBuilder([&] {
    ++builds;
    tk.MarkRegions();
    tk.Screen().Owners().Lower({1, 49, 80, 50}, 60);  // a status line
  });
  FramedWindow w(tk, 15, {1, 45, 10, 50});
  w.Open();
  EXPECT_EQ(tk.Screen().Owners().At(5, 49), 15);
  EXPECT_EQ(tk.Screen().Owners().At(50, 49), 60);
  w.Hide();
  EXPECT_EQ(tk.Screen().Owners().At(5, 49), 60);
  EXPECT_EQ(builds, 2);
}

TEST_F(RegionTest, OnlyChangedCellsReachTheDisplay) {
  tk.Flush();
  tk.Screen().Write(1, 1, "abc", 0x07);
  tk.Flush();
  EXPECT_EQ(display.ChangedCells(), 3);
  tk.Flush();
  EXPECT_EQ(display.ChangedCells(), 0);
  EXPECT_EQ(display.Shown(2, 1).ch, 'b');
}

TEST_F(RegionTest, ResizeChangesRowsAndRedraws) {
  int redraws = 0;
  tk.SetRedrawAll([&] { ++redraws; });
  display.Resize(25);
  EXPECT_EQ(tk.Screen().Rows(), 25);
  EXPECT_EQ(redraws, 1);
}

}  // namespace
}  // namespace qx::tk
