/*
 * Checks which content a key or a saved layout code selects, and how the window layout carries out
 * keys, refreshes, reloads and terminal resizes. The first two tests call the selection functions
 * directly, with the channel and port counts as arguments. The others set up the fixture's
 * contents and a LayoutValues, call Start, then drive the layout and read the results from its
 * slots, the buffers' flags, the recorded calls and the screen cells. Changes to the set of
 * buffers come before Start, because they free the old buffers.
 */
#include "toolkit/key_codes.h"
#include "toolkit/role_glyphs.h"
#include "windows_fixture.h"

namespace qx::screen {
namespace {

namespace key = tk::key;

TEST(ContentSelection, KeysPickTheirContents) {
  struct Case {
    int key, shown, channels, ports;
    // Empty when the key selects nothing, which differs from selecting the content already shown.
    // Channel rows expect a repeated key to step by ten and wrap: with eleven channels F1 goes
    // from 1 to 11, and from 11 back to 1 because 21 does not exist. With 25 channels F2 goes from
    // 12 to 22.
    std::optional<int> picked;
    const char* why;
  } cases[] = {
      {key::F(3), 1, 2, 1, std::nullopt, "F3 with two channels"},
      {key::F(2), 1, 2, 1, 2, "F2"},
      {key::F(1), 1, 11, 1, 11, "F1 on channel 1 with eleven channels"},
      {key::F(1), 11, 11, 1, 1, "and back"},
      {key::F(1), 1, 10, 1, 1, "F1 on channel 1 with ten channels stays"},
      {key::F(10), 1, 10, 1, 10, "F10"},
      {key::F(2), 12, 25, 1, 22, "F2 while channel 12 is shown: same ten"},
      {key::F(4), 201, 4, 1, 4, "from the heard list"},
      {key::ShiftF(1), 1, 4, 1, 51, "spy 1"},
      {key::ShiftF(10), 1, 4, 1, 60, "spy 10"},
      {key::F(11), 1, 4, 3, 101, "port 1 first"},
      {key::F(11), 101, 4, 3, 102, "next port"},
      {key::F(11), 103, 4, 3, 101, "after the last port"},
      {key::F(11), 1, 4, 0, std::nullopt, "no ports"},
      {key::F(12), 1, 4, 1, 201, "heard list"},
      {key::AltF(1), 1, 4, 1, 202, "history"},
      {key::AltF(2), 1, 4, 1, 211, "console"},
      {key::AltF(3), 1, 4, 1, 250, "notepad"},
      {key::AltF(4), 1, 4, 1, 203, "timed texts"},
      {key::AltF(5), 1, 4, 1, 205, "traffic log"},
      {'a', 1, 4, 1, std::nullopt, "not a selection key"},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectedContent(c.key, c.shown, c.channels, c.ports), c.picked) << c.why;
}

TEST(ContentSelection, LayoutCodesNamingNothingFallBack) {
  // The fallback depends on the kind of code. A channel that is too high becomes channel 1
  // whatever the slot, and a port that is too high becomes 101. A code that names no content
  // becomes the slot's own number, so 255 in slot 2 gives 2.
  struct Case {
    int code, slot, channels, ports, result;
  } cases[] = {
      {7, 2, 4, 2, 1},      // channel 7 in a station of four
      {3, 2, 4, 2, 3},
      {103, 1, 4, 2, 101},  // port 3 of two
      {102, 1, 4, 2, 102},
      {0, 3, 4, 2, 3},      // names nothing: channel of the slot
      {204, 4, 4, 2, 4},
      {255, 2, 4, 2, 2},
      {55, 1, 4, 2, 55},
      {250, 1, 4, 2, 250},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayoutContent(c.code, c.slot, c.channels, c.ports), c.result) << "code " << c.code;
}

TEST_F(WindowsTest, LayoutWithAMissingChannelShowsChannelOne) {
  LayoutValues v = TwoWindows();
  // The fixture starts with four channels and two ports, so 7 and 103 both name missing contents.
  // With two windows the last two entries are not shown.
  v.contentCodes = {7, 103, 1, 1};
  layout.Start(v);
  EXPECT_EQ(layout.Slot(1).Code(), 1);
  EXPECT_EQ(layout.Slot(2).Code(), 101);
  EXPECT_TRUE(contents.Buffer(1)->shown);
  EXPECT_TRUE(contents.Buffer(1)->focused);
  EXPECT_FALSE(contents.Buffer(101)->focused);
}

TEST_F(WindowsTest, AttachMovesTheFlagsAndShowsTheEnd) {
  contents.Fill(3, 100);
  layout.Start(TwoWindows());
  // Moves the view off column 1, so that the check for column 1 below proves the attach put it
  // back.
  layout.Slot(1).View().SetColumn(11);
  // Cleared after Start, so that a true value below can only come from the key.
  layout.channelBarDirty = false;
  layout.WindowKey(1, key::F(3));
  WindowSlot& s = layout.Slot(1);
  EXPECT_EQ(s.Code(), 3);
  EXPECT_FALSE(contents.Buffer(1)->shown);
  EXPECT_FALSE(contents.Buffer(1)->focused);
  EXPECT_TRUE(contents.Buffer(3)->shown);
  EXPECT_TRUE(contents.Buffer(3)->focused);
  EXPECT_EQ(s.View().Column(), 1);
  EXPECT_EQ(s.View().Top(), 100 - s.View().Height() + 1);
  EXPECT_TRUE(layout.channelBarDirty);
  EXPECT_EQ(contents.activated.back(), 3);
  EXPECT_EQ(Row(19, 2, 8), "line 100");

  // A buffer shown by both windows stays shown when one lets it go.
  layout.Attach(2, contents.Buffer(3));
  EXPECT_FALSE(contents.Buffer(2)->shown);
  // Window 1 leaves buffer 3 while window 2 still shows it, so the shown flag must survive and
  // only the focus flag may drop.
  layout.WindowKey(1, key::F(4));
  EXPECT_TRUE(contents.Buffer(3)->shown);
  EXPECT_FALSE(contents.Buffer(3)->focused);
  EXPECT_FALSE(contents.Buffer(2)->focused) << "only the focused window's buffer is focused";
}

TEST_F(WindowsTest, ASelectionKeyThatNamesNothingDoesNothing) {
  // Must come before Start: Resize destroys every buffer, and pointers taken earlier would dangle.
  contents.Resize(2, 0);
  layout.Start(TwoWindows());
  // With two channels and no ports, none of these codes has a content to select. They must still
  // be swallowed rather than passed on as typing.
  for (int k : {key::F(3), key::F(10), key::F(10) + 1, key::F(11)}) {
    layout.WindowKey(1, k);
    EXPECT_EQ(layout.Slot(1).Code(), 1) << "key " << k;
  }
  EXPECT_TRUE(contents.keys.empty()) << "no selection key reaches the channel's typing line";
  layout.WindowKey(1, key::F(2));
  EXPECT_EQ(layout.Slot(1).Code(), 2);
}

TEST_F(WindowsTest, ReloadedLayoutFocusesOnlyTheFocusedWindowsBuffer) {
  layout.Start(TwoWindows());
  LayoutValues v = TwoWindows();
  v.windowCount = 3;
  // The fourth code belongs to a slot beyond the three windows. Buffer 1 was on the screen before
  // this load, so its shown flag must be cleared although its code is still in the list, and
  // Values must still return that code.
  v.contentCodes = {2, 3, 4, 1};
  layout.Load(v);
  EXPECT_EQ(layout.WindowCount(), 3);
  EXPECT_TRUE(contents.Buffer(2)->focused);
  EXPECT_FALSE(contents.Buffer(3)->focused);
  EXPECT_FALSE(contents.Buffer(4)->focused);
  EXPECT_TRUE(contents.Buffer(4)->shown);
  EXPECT_FALSE(contents.Buffer(1)->shown) << "slot 4 is not shown";
  EXPECT_EQ(layout.Values().contentCodes, (std::array<std::uint8_t, 4>{2, 3, 4, 1}));
}

TEST_F(WindowsTest, ScrollKeysMoveTheViewWithinItsLines) {
  contents.Fill(1, 50);
  layout.Start(TwoWindows());
  tk::ListView& view = layout.Slot(1).View();
  const int h = view.Height();  // 18
  // The highest top line that still fills the window: 50 - 18 + 1 = 33.
  const int end = 50 - h + 1;
  // Each step starts from the top line the previous one left, so the order matters. Home and End
  // move one line, the page keys a window's height. From 33 the tops are 32, 33, 33, 15, 1, 1, 19,
  // 33: the second PgUp would reach -3 and stops at 1, the last PgDn would reach 37 and stops at
  // 33.
  struct Step {
    int key;
    int top;
  } steps[] = {
      {key::kHome, end - 1}, {key::kEnd, end}, {key::kEnd, end}, {key::kPgUp, end - h},
      {key::kPgUp, 1},       {key::kHome, 1},  {key::kPgDn, 1 + h}, {key::kPgDn, end},
  };
  for (const Step& s : steps) {
    layout.WindowKey(1, s.key);
    EXPECT_EQ(view.Top(), s.top) << "key " << s.key;
  }
  EXPECT_TRUE(contents.keys.empty());
  EXPECT_EQ(Row(19, 2, 8), "line 50 ");
  layout.WindowKey(1, key::kCtrlRight);
  EXPECT_EQ(view.Column(), 11);
  EXPECT_EQ(Row(19, 2, 8), std::string(8, ' ')) << "the view shows from column 11";
}

TEST_F(WindowsTest, RefreshKeepsTheDistanceFromTheEnd) {
  contents.Fill(1, 50);
  contents.Fill(2, 50);
  layout.Start(TwoWindows());
  tk::ListView& atEnd = layout.Slot(1).View();
  tk::ListView& back = layout.Slot(2).View();
  // Window 2 now stands five lines above its end, and that distance has to survive the refresh.
  back.SetTop(back.Top() - 5);
  contents.Fill(1, 7);
  contents.Fill(2, 7);
  contents.Buffer(1)->MarkNewText(true);
  layout.RefreshIfNew(1);
  layout.RefreshIfNew(2);  // no new-text flag: nothing moves yet
  EXPECT_EQ(atEnd.Top(), 57 - atEnd.Height() + 1);
  EXPECT_EQ(back.Top(), 50 - back.Height() + 1 - 5);
  layout.RefreshWindow(2);
  EXPECT_EQ(back.Top(), 57 - back.Height() + 1 - 5);
}

TEST_F(WindowsTest, NewTextRedrawsItsWindowsTitleAtTheNextRotationStep) {
  layout.Start(TwoWindows());
  // Drops the frames recorded so far, so that the checks count only what is drawn from here on.
  contents.frames.clear();
  layout.RedrawStatus();
  layout.RefreshWindow(1);
  EXPECT_TRUE(contents.frames.empty()) << "nothing came in";
  contents.Buffer(2)->MarkNewText(true);
  layout.RefreshIfNew(1);
  layout.RefreshIfNew(2);  // also where a poll hands its text over: no title yet
  EXPECT_TRUE(contents.frames.empty());
  // The call names window 1, yet the frame drawn is that of buffer 2: RefreshIfNew left a title
  // redraw owed for window 2, and this step carries it out. The RedrawStatus after it must not
  // draw it again.
  layout.RefreshWindow(1);
  EXPECT_EQ(contents.frames, std::vector<int>{2}) << "the link that came or went shows in its title";
  layout.RedrawStatus();
  EXPECT_EQ(contents.frames, std::vector<int>{2}) << "once";
}

TEST_F(WindowsTest, ATerminalThatShrinksGetsAGeometryThatFits) {
  LayoutValues v = TwoWindows();
  v.contentCodes = {3, 201, 1, 1};
  layout.Start(v);
  layout.FocusWindow(2);
  display.Resize(25);
  const LayoutValues& now = layout.Current();
  EXPECT_EQ(now.statusRow, DefaultLayout(25).statusRow);
  EXPECT_EQ(now.barRow, DefaultLayout(25).barRow);
  for (int i = 1; i <= 2; ++i) EXPECT_LE(layout.Slot(i).Window().Bounds().y2, 25) << "window " << i;
  EXPECT_EQ(layout.Slot(1).Code(), 3) << "the windows keep what they show";
  EXPECT_EQ(layout.Slot(2).Code(), 201);
  EXPECT_EQ(layout.FocusedWindow(), 2);
  EXPECT_EQ(At(1, now.barRow).ch, 0xFA) << "the channel bar is on the screen";
  // Changes window 2 while the small geometry is in force, so that growing back must combine the
  // old geometry with the present contents.
  layout.WindowKey(2, key::F(4));
  display.Resize(50);
  EXPECT_EQ(layout.Current().statusRow, v.statusRow) << "the layout comes back when it fits again";
  EXPECT_EQ(layout.Slot(1).Window().Bounds().y2, v.windows[0].y2);
  EXPECT_EQ(layout.Slot(2).Code(), 4) << "with what the windows show now";
  // Repeating the same size must leave the restored layout as it is.
  display.Resize(50);
  EXPECT_EQ(layout.Current().statusRow, v.statusRow);
}

TEST_F(WindowsTest, EveryResizeFitsTheLayoutAsTheStartDoes) {
  // A 50-row layout on a terminal that shrinks, grows to a size between,
  // and grows back: each size shows what a start at that size shows.
  LayoutValues v = TwoWindows();
  layout.Start(v);
  layout.FocusWindow(2);
  // Going from 30 to 40 rows checks a growth that still falls short of the layout's 50 rows: the
  // result must be the default for 40, neither the 30-row geometry nor the full one.
  for (int rows : {25, 40, 30, 40, 50}) {
    display.Resize(rows);
    const LayoutValues want = rows == 50 ? v : DefaultLayout(rows);
    const LayoutValues& now = layout.Current();
    EXPECT_EQ(now.statusRow, want.statusRow) << rows << " rows";
    EXPECT_EQ(now.barRow, want.barRow) << rows << " rows";
    EXPECT_EQ(now.inputY2, want.inputY2) << rows << " rows";
    EXPECT_EQ(layout.Slot(2).Window().Bounds(), want.windows[1]) << rows << " rows";
    EXPECT_EQ(At(1, want.barRow).ch, 0xFA) << "the channel bar on its row at " << rows << " rows";
    EXPECT_NE(At(1, rows - 2).ch, tk::kBackgroundGlyph) << "no background rows at the bottom at " << rows;
    EXPECT_EQ(layout.FocusedWindow(), 2);
    // Values keeps the 50-row geometry at every size, while Current follows the terminal.
    EXPECT_EQ(layout.Values().statusRow, v.statusRow) << "a save keeps the layout's own geometry";
  }
  // A geometry the operator arranged at one size stays while the size does.
  display.Resize(40);
  tk::Rect moved = layout.Slot(1).Window().Bounds();
  moved.x1 += 2;
  layout.Slot(1).Window().Move(moved);
  // Move changes only the window itself; this call tells the layout about it. The full redraw that
  // follows must not fit the geometry to the terminal again.
  layout.WindowDragged(1);
  tk.RedrawAll();
  EXPECT_EQ(layout.Slot(1).Window().Bounds(), moved);
}

TEST_F(WindowsTest, NotepadGetsItsOwnCursorKeys) {
  LayoutValues v = TwoWindows();
  v.contentCodes = {250, 2, 3, 4};
  layout.Start(v);
  // Home and PgDn scroll a channel's view, but with the notepad in the window they must reach its
  // contents, in the order typed.
  layout.WindowKey(1, key::kHome);
  layout.WindowKey(1, key::kPgDn);
  layout.WindowKey(1, 'x');
  EXPECT_EQ(contents.keys, (std::vector<std::pair<int, int>>{{250, key::kHome}, {250, key::kPgDn}, {250, 'x'}}));
}

TEST_F(WindowsTest, CtrlCClearsAfterTheOperatorSaysYes) {
  // Answer 9 confirms and 10 declines. Content 201 is never asked about and keeps its lines even
  // though the answer would have been 9.
  struct Case {
    int code;
    int answer;
    bool asked, cleared;
  } cases[] = {
      {1, 9, true, true}, {1, 10, true, false}, {101, 9, true, true}, {201, 9, false, false},
  };
  for (const Case& c : cases) {
    LayoutValues v = TwoWindows();
    v.contentCodes = {static_cast<std::uint8_t>(c.code), 2, 3, 4};
    contents.Fill(c.code, 3);
    layout.Start(v);
    int asked = 0;
    layout.SetAsk([&](int q, std::string_view) {
      EXPECT_EQ(q, 3);
      ++asked;
      return c.answer;
    });
    layout.WindowKey(1, key::Ctrl('c'));
    EXPECT_EQ(asked > 0, c.asked) << c.code;
    EXPECT_EQ(contents.Buffer(c.code)->LineCount() == 0, c.cleared) << c.code;
    // Empties the buffer also where the case left its three lines, so nothing carries over into a
    // later case.
    contents.Buffer(c.code)->ClearLines();
  }
}

TEST_F(WindowsTest, LayoutElementKeysStopAtTheScreenEdge) {
  LayoutValues v = TwoWindows();
  // The starting values leave one step to each limit. The bar goes from 49 to 50 and back to 49,
  // and the two status rows from 48 to 49, where they fill rows 49 and 50. The clock can go
  // neither above row 1 nor right of column 75, and ends at column 74, row 2.
  v.barRow = 49, v.statusRow = 48;
  v.clockColumn = 75, v.clockRow = 1;
  layout.Start(v);
  struct Step {
    int key;
    bool moved;
  } steps[] = {
      {key::kCtrlEnd, true},                     // bar to row 50
      {key::kCtrlEnd, false},                    // the last row
      {key::kCtrlHome, true},
      {key::kCtrlPgDn, true},                    // status rows 49, 50
      {key::kCtrlPgDn, false},
      {key::kUp + key::kShiftOffset, false},     // clock at row 1
      {key::kRight + key::kShiftOffset, false},  // clock at column 75
      {key::kLeft + key::kShiftOffset, true},
      {key::kDown + key::kShiftOffset, true},
      {'x', false},
  };
  for (const Step& s : steps) EXPECT_EQ(layout.MoveLayoutElement(s.key), s.moved) << s.key;
  EXPECT_EQ(layout.Current().barRow, 49);
  EXPECT_EQ(layout.Current().statusRow, 49);
  EXPECT_EQ(layout.Current().clockColumn, 74);
  EXPECT_EQ(layout.Current().clockRow, 2);
  EXPECT_EQ(Owner(74, 2), 50);
  // Neither window covers this cell, so once the clock has left it no owner remains.
  EXPECT_EQ(Owner(80, 1), 255) << "the clock's old cells are free";
}

}  // namespace
}  // namespace qx::screen
