#include "screen/bar_string.h"
#include "screen/status_line.h"
#include "windows_fixture.h"

namespace qx::screen {
namespace {

class StatusTest : public WindowsTest {
 protected:
  StatusTest() {
    for (int n = 1; n <= ScreenColours::kEntries; ++n) colours.Set(n, static_cast<std::uint8_t>(0x10 + n));
    layout.SetLinkFigures(&link);
    layout.SetStatusFigures([this] { return figures; });
  }
  void Start() {
    LayoutValues v = TwoWindows();
    v.statusRow = 44;
    v.barRow = 47;
    layout.Start(v);
  }
  FakeLink link;
  StatusFigures figures;
};

TEST_F(StatusTest, PortsShowFreeBuffersAgainstTheirPeak) {
  struct Case {
    std::uint16_t peak;
    const char* reply;
    std::uint16_t peakAfter;
    const char* figure;
    int figureEntry;
    bool bar;
  } cases[] = {
      {1, "2", 2, "   2", 4, false},       // never three or more: no bar
      {40, "9", 40, "   9", 5, true},      // below a quarter of the peak
      {40, "10", 40, "  10", 4, true},     // exactly a quarter
      {10, "25", 25, "  25", 4, true},     // a new peak
      {30, "12345", 12345, "1234", 4, true},  // cut to four columns
      {40, "", 40, "   0", 5, true},       // no number in the reply
  };
  for (const Case& c : cases) {
    link.ports = {{"PORT1", c.reply, c.peak}};
    Start();
    EXPECT_EQ(link.ports[0].peak, c.peakAfter) << c.reply;
    EXPECT_EQ(Row(44, 7, 5), "PORT:");
    EXPECT_EQ(Row(44, 22, 4), c.figure);
    EXPECT_EQ(At(22, 44).attr, colours[c.figureEntry]) << c.reply;
    const std::uint16_t free = FreeBufferCount(c.reply);
    const std::string bar = c.bar ? BarString(10, c.peakAfter - free, c.peakAfter) : std::string(10, ' ');
    EXPECT_EQ(Row(44, 12, 10), bar) << c.reply;
    EXPECT_EQ(At(12, 44).attr, colours[6]);
  }
}

TEST_F(StatusTest, FourPortsSitInTwoColumnsOfTwoRows) {
  link.ports = {{"A", "5", 10}, {"LONGNAME", "5", 10}, {"C", "5", 10}, {"D", "5", 10}};
  Start();
  EXPECT_EQ(Row(44, 7, 5), "   A:");
  EXPECT_EQ(Row(44, 28, 5), "LONG:");
  EXPECT_EQ(Row(45, 7, 5), "   C:");
  EXPECT_EQ(Row(45, 28, 5), "   D:");
  EXPECT_EQ(link.asked, 4) << "one question per port and redraw";
}

TEST_F(StatusTest, FlagsQrlAndMemoryFigures) {
  figures.detectBin = true;
  figures.operatorAway = true;
  figures.freeHeapBytes = 3968u * 1024u + 1000u;
  figures.freeDiskKb = 123456789012;  // cut to its first seven digits
  Start();
  EXPECT_EQ(Row(44, 1, 6), " B 7 \xB3");
  EXPECT_EQ(At(2, 44).attr, colours[5]);
  EXPECT_EQ(At(4, 44).attr, colours[4]);
  EXPECT_EQ(At(6, 45).ch, 0xB3);
  EXPECT_EQ(Row(44, 60, 14), "mem:0003968 kB");
  EXPECT_EQ(At(60, 44).attr, colours[4]);
  EXPECT_EQ(Row(45, 60, 14), "dsk:1234567 kB");
  EXPECT_EQ(Row(45, 2, 3), "QRL");
  const std::uint8_t first = At(2, 45).attr;
  layout.SwitchQrl();
  layout.RedrawStatus();
  EXPECT_NE(At(2, 45).attr, first) << "QRL blinks";
  EXPECT_TRUE(At(2, 45).attr == colours[4] || At(2, 45).attr == colours[6]);
  figures.operatorAway = false;
  figures.memoryLow = true;
  layout.RedrawStatus();
  EXPECT_EQ(Row(45, 2, 3), "   ");
  EXPECT_EQ(At(60, 44).attr, colours[5]);
}

TEST_F(StatusTest, ChannelBarSlotsShowTheChannelState) {
  colours.Set(1, 0x70);
  colours.Set(2, 0x17);
  colours.Set(3, 0x1E);
  contents.Facts(2).remoteCall = "DL1ABC";
  contents.Facts(3).remoteCall = "DB0XYZ-15";
  contents.Facts(3).name = "Hans";
  contents.Facts(4).receiveHold = true;
  contents.Buffer(2)->newText = true;
  Start();  // channel 1 is in the focused window
  struct Slot {
    int k;
    std::string text;
    std::uint8_t attr;
  } slots[] = {
      {1, std::string(7, '\xFA'), 0x70},
      {2, "DL1ABC\xFA", 0x1E},
      {3, "DB0XYZ-1", 0x17},  // a call longer than the slot is cut
      {4, std::string(7, '\xFA'), 0x10},
      {5, std::string(7, ' '), 0x17},
  };
  for (const Slot& s : slots) {
    const int col = (s.k - 1) * 8 + 1;
    EXPECT_EQ(Row(47, col, static_cast<int>(s.text.size())), s.text) << s.k;
    EXPECT_EQ(At(col, 47).attr, s.attr) << s.k;
  }
  EXPECT_EQ(At(8, 47).ch, 0xB3);
  layout.SetBarNames(true);
  layout.RedrawChannelBar();
  EXPECT_EQ(Row(47, 17, 8), "Hans\xFA\xFA\xFA\xFA");
  EXPECT_EQ(At(25, 47).ch, 0xFA) << "the next slot covers the separator";
  EXPECT_EQ(Row(47, 9, 8), "DL1ABC\xFA\xB3") << "no name known: the call";
}

TEST_F(StatusTest, ARotatingStatusRedrawShowsALinkThatCameOrWent) {
  Start();
  contents.Facts(3).remoteCall = "DL2XYZ";  // a caller on a channel nobody watches
  channel::RedrawNeeded() = false;
  layout.RedrawStatus();
  EXPECT_EQ(Row(47, 17, 7), std::string(7, '\xFA')) << "nothing arrived yet";
  contents.Buffer(3)->MarkNewText(true);
  layout.RedrawStatus();
  EXPECT_EQ(Row(47, 17, 7), "DL2XYZ\xFA");
  EXPECT_EQ(At(17, 47).attr, colours[3]) << "its news shows";
  EXPECT_FALSE(channel::RedrawNeeded());
}

TEST_F(StatusTest, SpyDigitsOnTheStatusRow) {
  colours.Set(1, 0x70);
  colours.Set(2, 0x17);
  colours.Set(3, 0x1E);
  contents.spyActive[10] = true;
  contents.spyActive[2] = true;
  contents.Buffer(53)->newText = true;  // slot 3 has unseen text
  LayoutValues v = TwoWindows();
  v.statusRow = 44;
  v.contentCodes = {52, 2, 3, 4};
  layout.Start(v);
  EXPECT_EQ(Row(44, 49, 10), " 23      1");
  EXPECT_EQ(At(50, 44).attr, 0x70) << "shown in the focused window";
  EXPECT_EQ(At(51, 44).attr, 0x1E);
  EXPECT_EQ(At(58, 44).attr, 0x17);
  EXPECT_EQ(At(49, 44).attr, colours[5]);
}

}  // namespace
}  // namespace qx::screen
