// The channel's title and status rows in its window frame.
#include <map>
#include <memory>
#include <string>

#include "channel/frame_drawing.h"
#include "channel/operator_services.h"
#include "channel/transfer_progress.h"
#include "messages/message_catalog.h"
#include "screen/screen_colours.h"
#include "tests/operator/operator_fixture.h"
#include "toolkit/framed_window.h"

namespace qx::channel::testing {
namespace {

// Draws a channel's frame on the headless screen and compares characters and colours cell by cell.
// The figures come from a port in the global port table whose driver answers out of the `answers`
// map. Draw opens a window, has the channel read its figures and then calls DrawFrame, which shows
// what was last read. A test therefore fills `answers` before Draw, and a later change appears
// only after another ReadLinkFigures.
class FrameTest : public OperatorTest {
 protected:
  FrameTest() {
    // The driver keeps a pointer to the map, not a copy, so entries set later in a test still
    // reach the next read.
    auto port = std::make_unique<tnc::TfpcxPort>(std::make_unique<AnsweringDriver>(&answers));
    port->kind = tnc::kKindTfpcx;
    port->number = 1;
    port->name = "2m";
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(port));
    channel.ContentCode = 1;
    channel.port = 1;
    channel.tncChannel = 2;
    channel.myCall = "DL1ABC";
    // The link state as a number; the title tests look up its name with LinkStateName(4). The
    // answer to "L" is left to each test.
    answers["@S"] = "4";
  }
  // The port's driver points into `answers`, so the table is emptied before the members are
  // destroyed. The hint text is also kept outside the fixture and would show up in the next
  // focused window.
  ~FrameTest() override {
    tnc::ThePortTable().Clear();
    SetHintText("");
  }
  // Draws the channel into a window of frame `r`.
  void Draw(tk::Rect r, bool focused) {
    window = std::make_unique<tk::FramedWindow>(tk, 41, r, focused ? tk::FrameStyle::kDouble : tk::FrameStyle::kSingle);
    window->SetColours(kFrame, 0x0F, kFrame);
    window->Open();
    // What the idle pass reads before it draws.
    channel.ReadLinkFigures();
    DrawFrame(channel, *window, focused);
  }
  // Char and Attr take the column first, then the row. The screen's Text takes the row first, then
  // the column and the length.
  std::uint8_t Char(int x, int y) { return tk.Screen().At(x, y).ch; }
  std::uint8_t Attr(int x, int y) { return tk.Screen().At(x, y).attr; }
  static std::uint8_t Entry(int n) { return screen::TheScreenColours()[n]; }

  static constexpr std::uint8_t kFrame = 0x1B;
  std::map<std::string, std::string> answers;
  RecordingChannel channel;
  std::unique_ptr<tk::FramedWindow> window;
};

TEST_F(FrameTest, MarksFollowTheFocus) {
  // The marks have to join the frame around them: 0xB4 and 0xC3 end in a single line, 0xB5 and
  // 0xC6 in the double line of the focused window.
  struct Case {
    bool focused;
    std::uint8_t open, close, line;
  } cases[] = {{false, 0xB4, 0xC3, 0xC4}, {true, 0xB5, 0xC6, 0xCD}};
  answers["L"] = "0 0 0 0 0";
  for (const Case& c : cases) {
    Draw({1, 1, 80, 20}, c.focused);
    EXPECT_EQ(Char(2, 1), c.open) << c.focused;
    EXPECT_EQ(Char(79, 1), c.close) << c.focused;
    EXPECT_EQ(Attr(2, 1), kFrame);
    // Base column of the status row in a window 80 wide. The waiting count has the four cells from
    // b - 2, and the gauge and switches lie between the marks at b + 3 and b + 28.
    const int b = 50;
    EXPECT_EQ(Char(b + 3, 20), c.open);
    EXPECT_EQ(Char(b + 28, 20), c.close);
    // Nothing waiting: four frame-line cells.
    for (int x = b - 2; x <= b + 1; ++x) EXPECT_EQ(Char(x, 20), c.line) << x;
  }
}

TEST_F(FrameTest, StatusRowShowsTheCounters) {
  answers["L"] = "100 20 3 2 5";  // 120 waiting, 3 unsent, 2 unacknowledged, 5 tries
  Draw({1, 1, 80, 20}, false);
  const int b = 50;
  // The literal is split after \xB4 because a hex escape takes in every hex digit that follows,
  // and "12" would become part of it.
  EXPECT_EQ(tk.Screen().Text(20, b - 2, 4), "\xB4" "12\xC3");  // 120 cut to its first two digits
  // The ten gauge cells from left to right: 2 unacknowledged in entry 7, 3 unsent in entry 8, and
  // the remaining 5 in entry 4.
  const std::uint8_t gauge[10] = {7, 7, 8, 8, 8, 4, 4, 4, 4, 4};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Char(b + 4 + i, 20), 0xFE);
    EXPECT_EQ(Attr(b + 4 + i, 20), Entry(gauge[i])) << i;
  }
  EXPECT_EQ(tk.Screen().Text(20, b + 16, 2), " 5");
  EXPECT_EQ(Attr(b + 17, 20), Entry(9));
  // With nobody connected the first three cells are dots, while the letters after them stay in
  // place.
  EXPECT_EQ(tk.Screen().Text(20, b + 21, 7), "...C#MS");
}

TEST_F(FrameTest, ConnectedSwitches) {
  answers["L"] = "0 0 12 12 12";
  channel.remoteCall = "DL2BBB";
  channel.user.level = "5";
  channel.levelCap = '3';
  channel.user.mode = "P";
  channel.loginState = 1;
  channel.compress = true;
  channel.logOpen = true;
  Draw({1, 1, 80, 20}, true);
  const int b = 50;
  // The level cell shows the cap '3', not the user's own level "5". The letters C#MS read the same
  // as without a connection, so state shows in their colour: with compress on, the C at b + 24
  // takes entry 5, while the # beside it has entry 4.
  EXPECT_EQ(tk.Screen().Text(20, b + 21, 7), "3P*C#MS");
  EXPECT_EQ(Attr(b + 21, 20), Entry(10));  // capped below the user's level
  EXPECT_EQ(Attr(b + 22, 20), Entry(10));  // login running
  EXPECT_EQ(Attr(b + 24, 20), Entry(5));
  EXPECT_EQ(Attr(b + 25, 20), Entry(4));
  EXPECT_EQ(Attr(b + 27, 20), Entry(5));
  // Ten unacknowledged leave no room for unsent ones.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Attr(b + 4 + i, 20), Entry(7)) << i;
  // Twelve tries turn the counter to entry 10; five tries in the test above left it at entry 9.
  EXPECT_EQ(Attr(b + 16, 20), Entry(10));
}

TEST_F(FrameTest, NarrowWindowShowsOnlyTheWaitingFrames) {
  answers["L"] = "7 0 3 3 3";
  Draw({1, 1, 30, 10}, false);
  // In a window 30 wide the base moves to column 4. The count fills columns 2 to 5, and everything
  // right of it up to the corner must be plain frame line. A single digit gets a leading zero, so
  // 7 reads "07".
  const int b = 4;
  EXPECT_EQ(tk.Screen().Text(10, b - 2, 4), "\xB4" "07\xC3");
  for (int x = b + 2; x < 30; ++x) EXPECT_EQ(Char(x, 10), 0xC4) << x;
}

TEST_F(FrameTest, TitleFromTheChannelCutToTheFrame) {
  answers["L"] = "0";
  Draw({1, 1, 80, 20}, false);
  const std::string state = TheCatalog().LinkStateName(4);
  // The title begins at column 3, behind the opening mark, and has 76 cells before the closing
  // mark at column 79.
  const std::string title = tk.Screen().Text(1, 3, 76);
  EXPECT_EQ(title.find("2 " + state + " --:-- DL1ABC>"), 0u) << title;
  EXPECT_EQ(Attr(3, 1), Entry(15));

  // Name and call alone come to 45 characters, more than the 36 cells (columns 3 to 38) that a
  // frame 40 wide leaves between its marks.
  channel.user.name = std::string(15, 'N');
  channel.remoteCall = std::string(30, 'R');
  Draw({1, 1, 40, 10}, false);
  EXPECT_EQ(Char(39, 1), 0xC3);  // the cut title leaves the closing mark
  EXPECT_EQ(tk.Screen().Text(1, 3, 36), ChannelTitle(channel, false).substr(0, 36));
}

TEST_F(FrameTest, DrawingShowsWhatTheLastReadFound) {
  answers["L"] = "7 0 0 0 0";
  Draw({1, 1, 80, 20}, false);
  // The TNC's figures change; drawing again asks nothing and shows the old.
  answers["L"] = "9 0 0 0 0";
  answers["@S"] = "2";
  DrawFrame(channel, *window, false);
  const std::string before = TheCatalog().LinkStateName(4);
  EXPECT_EQ(tk.Screen().Text(1, 3, 76).find("2 " + before + " "), 0u);
  EXPECT_EQ(tk.Screen().Text(20, 48, 4), "\xB4" "07\xC3");
  channel.ReadLinkFigures();
  DrawFrame(channel, *window, false);
  EXPECT_EQ(tk.Screen().Text(1, 3, 76).find("2 " + TheCatalog().LinkStateName(2) + " "), 0u);
  EXPECT_EQ(tk.Screen().Text(20, 48, 4), "\xB4" "09\xC3");
}

TEST_F(FrameTest, HintReplacesTheFocusedTitleOnly) {
  answers["L"] = "0";
  SetHintText("pick a line");
  Draw({1, 1, 80, 20}, true);
  EXPECT_EQ(tk.Screen().Text(1, 3, 12), "pick a line ");
  // The hint is still set here; only the missing focus brings the channel's own title back.
  Draw({1, 1, 80, 20}, false);
  EXPECT_NE(tk.Screen().Text(1, 3, 12), "pick a line ");
}

TEST_F(FrameTest, TransferProgressTakesTheStatusRow) {
  answers["L"] = "9 0 0 0 0";
  channel.user.fileactive = 2;
  channel.user.filetype = 0;
  channel.user.filepos = 1234;
  Draw({1, 1, 80, 20}, false);
  const int b = 50;
  EXPECT_EQ(Char(b - 42, 20), 0xB4);
  // The progress text takes 42 cells: four digits of the position, then 38 of the fill character
  // 0xFA. It covers the place where the waiting count would stand, so the 9 frames do not show.
  EXPECT_EQ(tk.Screen().Text(20, b - 41, 42), "1234" + std::string(38, '\xFA'));
  EXPECT_EQ(Char(b + 1, 20), 0xC3);
}

TEST(TransferProgress, Kinds) {
  UserRecord u;
  u.filetype = 3;
  u.filepos = 3000;
  u.Filesize = 12000;
  u.transferStart = platform::PackDateTime({2024, 5, 1, 12, 0, 0});
  const platform::DosDateTime oneMinute = platform::PackDateTime({2024, 5, 1, 12, 1, 0});
  // 3000 of 12000 is 25%. One minute has passed, so the speed is 3000 per minute, and the 9000
  // left need 3 more minutes, shown as " 0: 3".
  EXPECT_EQ(TransferProgress(u, oneMinute), "    3000/   12000" "25% \xB3 " " 3000cpm \xB3 " " 0: 3");
  // The first second has no speed to divide by.
  EXPECT_EQ(TransferProgress(u, u.transferStart), "    3000/   12000" "25% \xB3 " "    0cpm \xB3 " " 0: 0");
  // This kind counts lines. A size of zero gives 0% instead of a division by zero, and ten blanks
  // stand where the speed was.
  u.filetype = 6;
  u.Filesize = 0;
  EXPECT_EQ(TransferProgress(u, oneMinute), "    3000/       0 lines" " 0% \xB3 " + std::string(10, ' '));
  // Too many digits are cut from the right, as with the 120 that the status row shows as "12". The
  // third argument pads with zeros on the left.
  EXPECT_EQ(Digits(123456, 2), "12");
  EXPECT_EQ(Digits(7, 3, true), "007");
}

}  // namespace
}  // namespace qx::channel::testing
