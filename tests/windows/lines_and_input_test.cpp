#include "screen/input_area.h"
#include "screen/line_colours.h"
#include "toolkit/key_codes.h"
#include "toolkit/role_glyphs.h"
#include "windows_fixture.h"

namespace qx::screen {
namespace {

namespace key = tk::key;

TEST(LineColours, TheKindByteSelectsTheColour) {
  ScreenColours c;
  for (int n = 1; n <= ScreenColours::kEntries; ++n) c.Set(n, static_cast<std::uint8_t>(n));
  LineColourTable t;
  t.TakeFrom(c);
  const std::uint8_t text = 0x07;
  struct Case {
    std::string line;
    bool selector;
    std::uint8_t attr;
    std::string shown;
  } cases[] = {
      {"eReceived", true, 17, "Received"},    // 101: entry 1 from screen colour 17
      {"fSent", true, 16, "Sent"},            // 102
      {"gStatus", true, 18, "Status"},
      {"hMon", true, 22, "Mon"},
      {"iHeader", true, 21, "Header"},
      {"jDecoded", true, 20, "Decoded"},
      {"mHistory", true, 11, "History"},      // 109: entry 9
      {"nTenth", true, 0, "Tenth"},           // entries 10..20 are 0 after a load
      {"dBelow", true, 16, "Below"},          // |100 - 101| + 1 = 2
      {"AFar", true, text, "Far"},            // beyond entry 20: the text colour
      {"", true, text, ""},
      {"eAs stored", false, text, "eAs stored"},
  };
  for (const Case& k : cases) {
    std::string_view shown;
    EXPECT_EQ(LineAttribute(k.line, k.selector, t, text, shown), k.attr) << k.line;
    EXPECT_EQ(shown, k.shown);
  }
}

TEST_F(WindowsTest, WindowLinesShowInTheirKindsColours) {
  for (int n = 1; n <= ScreenColours::kEntries; ++n) colours.Set(n, static_cast<std::uint8_t>(0x20 + n));
  contents.Buffer(1)->AddLine("eFrom DL1ABC");
  contents.Buffer(1)->AddLine("fTo DL1ABC");
  contents.Buffer(1)->AddLine("g*** connected");
  LayoutValues v = TwoWindows();
  v.contentCodes = {1, 203, 3, 4};
  v.windows[1] = {51, 10, 80, 40};
  contents.Buffer(203)->AddLine("e10:00 BEACON");
  layout.Start(v);
  EXPECT_EQ(Row(2, 2, 12), "From DL1ABC ");
  EXPECT_EQ(At(2, 2).attr, colours[17]);
  EXPECT_EQ(At(2, 3).attr, colours[16]);
  EXPECT_EQ(At(2, 4).attr, colours[18]);
  EXPECT_EQ(At(2, 5).attr, colours[14]) << "below the last line: empty, window text colour";
  EXPECT_EQ(At(49, 2).ch, ' ') << "lines are padded to the view";
  // Timed texts are shown as stored.
  EXPECT_EQ(Row(11, 52, 13), "e10:00 BEACON");
  EXPECT_EQ(At(52, 11).attr, colours[14]);
}

TEST(InputArea, EditingKeysKeepTheLimits) {
  struct Case {
    int x1, y1, x2, y2;
    int key;
    bool changed;
    int ex1, ey1, ex2, ey2;
  } cases[] = {
      {1, 44, 81, 46, key::kCtrlLeft, false, 1, 44, 81, 46},              // at column 1
      {1, 44, 81, 46, key::kCtrlRight, false, 1, 44, 81, 46},             // x2 would pass 81
      {2, 44, 80, 46, key::kCtrlRight, true, 3, 44, 81, 46},
      {1, 44, 81, 46, key::kRight + key::kAltOffset, false, 1, 44, 81, 46},
      {1, 44, 81, 46, key::kLeft + key::kAltOffset, true, 1, 44, 80, 46},
      {10, 44, 16, 46, key::kLeft + key::kAltOffset, false, 10, 44, 16, 46},  // six columns at least
      {1, 1, 81, 2, key::kCtrlUp, false, 1, 1, 81, 2},
      {1, 48, 81, 50, key::kCtrlDown, false, 1, 48, 81, 50},
      {1, 47, 81, 49, key::kCtrlDown, true, 1, 48, 81, 50},
      {1, 44, 81, 44, key::kUp + key::kAltOffset, false, 1, 44, 81, 44},   // one row at least
      {1, 44, 81, 45, key::kUp + key::kAltOffset, true, 1, 44, 81, 44},
      {1, 44, 81, 50, key::kDown + key::kAltOffset, false, 1, 44, 81, 50},
      {1, 44, 81, 46, 'a', false, 1, 44, 81, 46},
  };
  for (const Case& c : cases) {
    LayoutValues v;
    v.inputX1 = c.x1, v.inputY1 = c.y1, v.inputX2 = c.x2, v.inputY2 = c.y2;
    EXPECT_EQ(InputAreaKey(v, c.key, 50), c.changed) << c.key;
    EXPECT_EQ((std::array<int, 4>{v.inputX1, v.inputY1, v.inputX2, v.inputY2}),
              (std::array<int, 4>{c.ex1, c.ey1, c.ex2, c.ey2}))
        << c.key;
  }
}

TEST_F(WindowsTest, CtrlTModeEditsTheAreaUntilEsc) {
  LayoutValues v = TwoWindows();
  v.inputX1 = 1, v.inputY1 = 44, v.inputX2 = 81, v.inputY2 = 45;
  layout.Start(v);
  std::vector<std::string> hints;
  layout.SetHint([&](const std::string& h) { hints.push_back(h); });
  for (int k : std::initializer_list<int>{key::kLeft + key::kAltOffset, key::kCtrlUp, 'z', key::kEsc, key::kCtrlUp}) tk.Input().Push(k);
  layout.EditInputArea();
  EXPECT_EQ(layout.Current().inputX2, 80);
  EXPECT_EQ(layout.Current().inputY1, 43);
  EXPECT_EQ(Owner(79, 43), 65);
  EXPECT_EQ(Owner(80, 43), 255) << "the right column left the area";
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_TRUE(hints[1].empty()) << "Esc clears the hint";
  EXPECT_EQ(tk.Input().GetKey(), key::kCtrlUp) << "keys after Esc are left alone";
}

TEST_F(WindowsTest, TypedLinesFillTheAreaFromTheBottom) {
  LayoutValues v = TwoWindows();
  v.windows[1] = {30, 10, 80, 30};
  v.inputX1 = 11, v.inputY1 = 41, v.inputX2 = 21, v.inputY2 = 43;  // ten columns
  layout.Start(v);
  channel::DisplayBuffer lines(10);
  lines.AddLine("first");
  lines.AddLine("second line long");
  lines.AddLine("third");
  struct Case {
    int row, column;
    const char* top;
    const char* middle;
    const char* bottom;
    int cursor;
  } cases[] = {
      {3, 6, "first     ", "second lin", "third     ", 16},
      {2, 17, "          ", "          ", "line long ", 20},  // h = 17 + 11 - 21 = 7
      {5, 1, "third     ", "          ", "          ", 11},   // a row beyond the lines
  };
  for (const Case& c : cases) {
    DrawInputLines(tk.Screen(), layout.Current(), lines, c.row, c.column, 0x1F);
    EXPECT_EQ(Row(41, 11, 10), c.top);
    EXPECT_EQ(Row(42, 11, 10), c.middle);
    EXPECT_EQ(Row(43, 11, 10), c.bottom);
    EXPECT_EQ(tk.Screen().CursorX(), c.cursor);
    EXPECT_EQ(tk.Screen().CursorY(), 43);
  }
  EXPECT_EQ(At(21, 43).ch, tk::kBackgroundGlyph) << "x2 is outside the area";
}

}  // namespace
}  // namespace qx::screen
