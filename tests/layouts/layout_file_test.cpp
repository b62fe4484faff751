/*
 * Checks the bytes of a saved screen layout and its path from file to screen and back. The first
 * tests work in memory: a StoredLayout is encoded to a string, compared at fixed offsets and
 * decoded again. The store tests go through ScreenLayouts on a temporary drive C, where a load
 * sets the colours and fills in the window values, and a save turns the older file into the
 * backup. A 50-row layout is also started on a 25-row terminal, and the shipped template is
 * measured against a 50-row screen.
 */
#include <cstdlib>
#include <numeric>

#include "layouts_fixture.h"
#include "screen/layout_file.h"

namespace qx::screen {
namespace {

// A layout in which every byte of the file differs from its neighbours.
StoredLayout Distinct() {
  StoredLayout l;
  l.description = "Evening layout";
  // The two colour tables get runs that do not overlap, 0x10 to 0x30 here and 0xA0 to 0xB3 below,
  // so a byte that lands in the wrong table shows by its value.
  for (std::size_t i = 0; i < l.screenColours.size(); ++i) l.screenColours[i] = static_cast<std::uint8_t>(0x10 + i);
  for (std::size_t i = 0; i < l.toolkitColours.size(); ++i) l.toolkitColours[i] = static_cast<std::uint8_t>(0xA0 + i);
  l.values.contentCodes = {3, 101, 205, 51};
  l.values.inputX1 = 2, l.values.inputY1 = 40, l.values.inputX2 = 79, l.values.inputY2 = 42;
  l.values.statusRow = 44;
  l.values.barRow = 47;
  l.values.windows = {tk::Rect{1, 2, 60, 20}, tk::Rect{3, 21, 80, 39}, tk::Rect{5, 6, 70, 30}, tk::Rect{7, 8, 71, 33}};
  // Fewer than the four rectangles above: the fourth one still has its place in the file and must
  // survive the round trip.
  l.values.windowCount = 3;
  l.values.clockColumn = 74, l.values.clockRow = 2;
  return l;
}

TEST(LayoutFileTest, TheBytesStandWhereTheFileKeepsThemAndComeBackTheSame) {
  const StoredLayout l = Distinct();
  const std::string b = EncodeLayout(l);
  ASSERT_EQ(b.size(), kLayoutFileSize);
  EXPECT_EQ(b[0], ' ') << "the file begins with a readable line";
  EXPECT_EQ(b.substr(1, 40), "Evening layout" + std::string(26, ' '));
  // The cast is needed because char may be signed: 0xA0 would otherwise compare as -96. The
  // colours start at 41, after the mark byte and 40 bytes of description.
  EXPECT_EQ(static_cast<std::uint8_t>(b[41]), 0x10);
  EXPECT_EQ(static_cast<std::uint8_t>(b[73]), 0x10 + 32);
  EXPECT_EQ(static_cast<std::uint8_t>(b[74]), 0xA0);
  EXPECT_EQ(static_cast<std::uint8_t>(b[93]), 0xA0 + 19);
  // The codes 3, 101, 205 and 51 in hex. With the length given, the expected text would keep its
  // four bytes even if one of them were zero.
  EXPECT_EQ(b.substr(94, 4), std::string("\x03\x65\xCD\x33", 4));
  // The input area 2, 40, 79, 42, then status row 44 and bar row 47, one byte each.
  EXPECT_EQ(b.substr(98, 6), std::string("\x02\x28\x4F\x2A\x2C\x2F", 6));
  // A window takes four bytes, x1 y1 x2 y2, so the fourth one stands at 104 + 3 * 4 = 116.
  EXPECT_EQ(b.substr(104, 4), std::string("\x01\x02\x3C\x14", 4));
  EXPECT_EQ(b.substr(116, 4), std::string("\x07\x08\x47\x21", 4));
  EXPECT_EQ(b.substr(120, 3), std::string("\x03\x4A\x02", 3));

  StoredLayout back;
  ASSERT_TRUE(DecodeLayout(b, &back));
  // Encoding the decoded layout again also covers the stored fields that have no check of their
  // own here.
  EXPECT_EQ(EncodeLayout(back), b);
  EXPECT_EQ(back.description, "Evening layout");
  EXPECT_EQ(back.values.windows[3], (tk::Rect{7, 8, 71, 33}));
  EXPECT_EQ(back.values.windowCount, 3);
}

TEST(LayoutFileTest, TheDescriptionIsPaddedInTheFileAndTrimmedWhenRead) {
  struct Case {
    // `given` is set in the layout, `stored` is its 40 bytes in the file, `read` is what decoding
    // returns. 45 characters are cut to 40. Blanks at the end are lost, as they look like padding;
    // blanks inside stay.
    std::string given, stored, read;
  } cases[] = {
      {std::string(40, 'D'), std::string(40, 'D'), std::string(40, 'D')},
      {"short", "short" + std::string(35, ' '), "short"},
      {"", std::string(40, ' '), ""},
      {std::string(45, 'L'), std::string(40, 'L'), std::string(40, 'L')},
      {"inner  blanks   ", "inner  blanks" + std::string(27, ' '), "inner  blanks"},
  };
  for (const Case& c : cases) {
    StoredLayout l = Distinct();
    l.description = c.given;
    const std::string b = EncodeLayout(l);
    EXPECT_EQ(b.substr(1, 40), c.stored) << c.given;
    StoredLayout back;
    ASSERT_TRUE(DecodeLayout(b, &back));
    EXPECT_EQ(back.description, c.read) << c.given;
  }
}

TEST(LayoutFileTest, AShortBufferIsRefusedAndLeavesTheLayoutAlone) {
  const std::string b = EncodeLayout(Distinct());
  StoredLayout out;
  out.description = "untouched";
  // 41 bytes hold the mark and the whole description, so this length catches a decoder that fills
  // in the description before it has checked the size.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{41}, kLayoutFileSize - 1}) {
    EXPECT_FALSE(DecodeLayout(b.substr(0, n), &out)) << n << " bytes";
    EXPECT_EQ(out.description, "untouched");
  }
  EXPECT_TRUE(DecodeLayout(b + "trailing", &out)) << "bytes after the layout are not its business";
  // A file of the right size that is no layout (a settings file chosen in
  // the dialog) is refused too.
  std::string text = b;
  // The first byte must be the blank that starts a layout. The description is set again below
  // because the successful decode has overwritten it.
  text[0] = '#';
  out.description = "untouched";
  EXPECT_FALSE(DecodeLayout(text, &out));
  EXPECT_EQ(out.description, "untouched");
}

// The extension is sought in the last part of the path: the dot in the directory Q.X does not
// count, so NOEXT gets .bak added. A root directory already ends in a backslash and gets no second
// one.
TEST(LayoutFileTest, BackupNamesReplaceTheExtension) {
  EXPECT_EQ(LayoutFilePath("C:\\QX", "EVENING"), "C:\\QX\\EVENING.scr");
  EXPECT_EQ(LayoutFilePath("C:\\", "A"), "C:\\A.scr");
  EXPECT_EQ(LayoutBackupPath("C:\\QX\\EVENING.scr"), "C:\\QX\\EVENING.bak");
  EXPECT_EQ(LayoutBackupPath("C:\\Q.X\\NOEXT"), "C:\\Q.X\\NOEXT.bak");
}

using LayoutStoreTest = LayoutsTest;

// From the second save on, the backup must hold the exact bytes the main file had before that
// save.
TEST_F(LayoutStoreTest, SavingTwiceKeepsTheLayoutBeforeTheLastSaveAsBackup) {
  windows.Start(DefaultLayout(50));
  layouts.SetDescription("first");
  ASSERT_TRUE(layouts.SaveLayout());
  const std::string first = Get("QX/QX.scr");
  ASSERT_EQ(first.size(), kLayoutFileSize);
  EXPECT_FALSE(fs::exists(Host("QX/QX.bak"))) << "no older file, no backup";

  layouts.SetDescription("second");
  // Colour numbers count from 1 and file entries from 0, so colour 14 is found below at byte 41 +
  // 13 = 54.
  colours.Set(14, 0x4E);
  ASSERT_TRUE(layouts.SaveLayout());
  EXPECT_EQ(Get("QX/QX.bak"), first);
  const std::string second = Get("QX/QX.scr");

  layouts.SetDescription("third");
  ASSERT_TRUE(layouts.SaveLayout());
  EXPECT_EQ(Get("QX/QX.bak"), second);
  EXPECT_EQ(static_cast<std::uint8_t>(second[41 + 13]), 0x4E);
}

TEST_F(LayoutStoreTest, ALoadedLayoutIsWhatWasSavedByteForByte) {
  StoredLayout l = Distinct();
  l.values.windowCount = 2;
  Put("QX/QX.scr", EncodeLayout(l));
  LayoutValues v;
  ASSERT_EQ(layouts.LoadLayout(&v), LayoutRead::kRead);
  EXPECT_EQ(layouts.Description(), "Evening layout");
  // Both checks look at the first entry of a table: screen colours are indexed from 1, toolkit
  // colours from 0.
  EXPECT_EQ(colours[1], 0x10);
  EXPECT_EQ(tk.Colours()[0], 0xA0);
  windows.Start(v);
  // The save takes the look as the screen has it: the dialog entries of the
  // toolkit's look follow the screen colours.
  l.toolkitColours = tk.Colours();
  ASSERT_TRUE(layouts.SaveLayout());
  EXPECT_EQ(Get("QX/QX.scr"), EncodeLayout(l));
}

TEST_F(LayoutStoreTest, AMissingOrShortFileChangesNothing) {
  LayoutValues v = DefaultLayout(50);
  const LayoutValues before = v;
  const auto colourBefore = colours.Entries();
  EXPECT_EQ(layouts.LoadLayout(&v), LayoutRead::kMissing);
  // 122 bytes reach up to the clock column; the clock row at offset 122 is cut off.
  Put("QX/QX.scr", EncodeLayout(Distinct()).substr(0, 122));
  EXPECT_EQ(layouts.LoadLayout(&v), LayoutRead::kShort);
  EXPECT_EQ(v.windowCount, before.windowCount);
  EXPECT_EQ(v.windows, before.windows);
  EXPECT_EQ(colours.Entries(), colourBefore);
  EXPECT_NE(LayoutErrorText(LayoutRead::kShort, "C:\\QX\\QX.scr").find("C:\\QX\\QX.scr"), std::string::npos);
  // Long enough for a layout, so the refusal comes from the first byte and has a result of its
  // own.
  Put("QX/QX.scr", std::string(200, '#'));
  EXPECT_EQ(layouts.LoadLayout(&v), LayoutRead::kNotLayout);
  EXPECT_EQ(colours.Entries(), colourBefore);
  EXPECT_NE(LayoutErrorText(LayoutRead::kNotLayout, "C:\\QX\\QX.scr").find("no layout file"), std::string::npos);
}

TEST(LayoutFitTest, AFiftyRowLayoutOnATwentyFiveRowTerminalGetsTheGeometryOfTheseRows) {
  platform::Poller poller;
  // Builds its own objects because the display of the fixture has 50 rows.
  tk::HeadlessBackend display{25};
  tk::Toolkit tk{display, poller};
  StationBuffers buffers;
  ScreenColours colours;
  WindowLayout windows{tk, buffers, colours};
  windows.SetClock(nullptr);
  ScreenLayouts layouts{tk, windows, colours};
  char pattern[] = "/tmp/qx-layouts-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::create_directories(std::string(pattern) + "/QX");
  dos::MapDrive('C', pattern);
  StoredLayout l;
  l.screenColours = colours.Entries();
  l.screenColours[13] = 0x1E;
  l.values = DefaultLayout(50);
  l.values.windowCount = 3;
  l.values.contentCodes = {2, 101, 201, 1};
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // StartScreen() reads it.
  std::ofstream(std::string(pattern) + "/QX/QX.scr", std::ios::binary) << EncodeLayout(l);
  layouts.SetName("QX");
  layouts.StartScreen();
  const LayoutValues& v = windows.Current();
  EXPECT_EQ(v.statusRow, DefaultLayout(25).statusRow);
  EXPECT_TRUE(InputAreaFits(v, 25));
  EXPECT_EQ(v.windowCount, 3);
  // Slots count from 1, so slot 1 shows contentCodes[0], which is 2.
  EXPECT_EQ(windows.Slot(1).Code(), 2);
  EXPECT_EQ(colours[14], 0x1E);
  // The fit is for this screen only: the file keeps the layout's own geometry.
  ASSERT_TRUE(layouts.SaveLayout());
  StoredLayout saved;
  ASSERT_EQ(ReadLayoutFile(layouts.FilePath(), &saved), LayoutRead::kRead);
  EXPECT_EQ(saved.values.statusRow, DefaultLayout(50).statusRow);
  EXPECT_EQ(saved.values.windows[0].y2, DefaultLayout(50).windows[0].y2);
  EXPECT_EQ(saved.values.contentCodes[0], 2);
  dos::UnmapDrive('C');
  fs::remove_all(pattern);
}

TEST_F(LayoutStoreTest, AMissingLayoutAtStartEndsTheStationWithItsPath) {
  // The call ends the process, so it runs in a child process whose error output is matched. The
  // dots match any character, which spares escaping the backslashes.
  EXPECT_EXIT(layouts.StartScreen(), ::testing::ExitedWithCode(1), "C:.QX.QX.scr");
}

TEST_F(LayoutStoreTest, ALayoutThatCannotBeCreatedIsAFailure) {
  // SetUp() makes QX and TEMP but not this directory, so the file has nowhere to go.
  layouts.SetDirectory("C:\\MISSING");
  EXPECT_FALSE(layouts.SaveLayout());
}

TEST(StationTemplateTest, TheShippedLayoutLoadsAndFitsAFiftyRowScreen) {
  const char* build = std::getenv("QX_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  const std::string bytes = ReadHost(std::string(build) + "/data/station/DEFAULT.scr");
  ASSERT_EQ(bytes.size(), kLayoutFileSize);
  StoredLayout l;
  ASSERT_TRUE(DecodeLayout(bytes, &l));
  EXPECT_GE(l.values.windowCount, 1);
  EXPECT_LE(l.values.windowCount, 4);
  EXPECT_TRUE(InputAreaFits(l.values, 50));
  EXPECT_TRUE(StatusRowFits(l.values.statusRow, 50));
  EXPECT_TRUE(BarRowFits(l.values.barRow, 50, 4));
  EXPECT_TRUE(ClockFits(l.values.clockColumn, l.values.clockRow, 50));
  // Goes over the rectangles whatever windowCount says, so unused windows must fit as well.
  for (const tk::Rect& r : l.values.windows) {
    EXPECT_GE(r.x1, 1);
    EXPECT_LE(r.x2, 80);
    EXPECT_LT(r.y2, l.values.inputY1) << "windows stay above the input area";
  }
}

}  // namespace
}  // namespace qx::screen
