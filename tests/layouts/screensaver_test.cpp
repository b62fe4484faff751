/*
 * Runs the screensaver against a fake clock and a headless display. Screensaver::Run() keeps
 * control until a key comes; while it waits, the idle routine moves the clock on, lets the station
 * draw, runs the checks of the test and pushes the keys at a set pass. The tests compare two
 * things that must differ meanwhile: what the display shows and what the station has drawn on its
 * own screen. Afterwards screen and palette must be back. The rule for when the box is due and the
 * key that asks for it are tested without running it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/poller.h"
#include "screen/palette_fades.h"
#include "screen/screensaver.h"
#include "screen/tick_service.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

TEST(ScreensaverTriggerTest, TheBoxIsDueOnlyAfterMoreWholeMinutesThanTheSetting) {
  // The last key came at 12:00:00, so minute and second in the cases are also the time gone by.
  const platform::DosDateTime key = platform::PackDateTime({2024, 5, 1, 12, 0, 0, 0, 3});
  struct Case {
    std::uint8_t setting;
    int minute, second;
    bool due;
  } cases[] = {
      {5, 5, 0, false}, {5, 5, 58, false}, {5, 6, 0, true}, {5, 7, 0, true},
      {0, 59, 0, false},  // off
      {1, 1, 58, false}, {1, 2, 0, true},
  };
  for (const Case& c : cases) {
    const platform::DosDateTime now = platform::PackDateTime({2024, 5, 1, 12, c.minute, c.second, 0, 3});
    EXPECT_EQ(ScreensaverDue(c.setting, key, now), c.due) << int(c.setting) << " at " << c.minute << ":" << c.second;
  }
}

// The station as the screensaver sees it: a screen with a line of its own
// drawn by its full redraw, an idle routine that lets time pass and draws a
// pass count, and keys pushed after a number of passes.
class ScreensaverTest : public ::testing::Test {
 protected:
  ScreensaverTest() {
    platform::SetClock(&clock);
    // Comes after SetClock(), so that the ticks start from the fake time.
    ticks.Resync();
    // A sleep moves the fake clock on and does not wait, so half a minute of screensaver passes at
    // once.
    ticks.SetSleeper([this](int ms) { clock.AdvanceMs(ms); });
    tk.SetRedrawAll([this] { DrawStation(); });
    tk.RedrawAll();
    tk.Input().SetIdle([this] { return StationIdle(); });
    // Gives one end of the range or the other, 0 or n - 1, which puts the box at its nearest or
    // farthest place.
    saver.SetRandom([this](int n) { return randomHigh ? n - 1 : 0; });
    // Values stay within 0 to 63, the range of a VGA palette. Red and blue vary with the entry,
    // for example 10, 63, 6 for entry 10 (70 % 64 = 6), so a faulty restore would be noticed.
    for (int i = 0; i < 256; ++i) {
      palette[static_cast<std::size_t>(3 * i)] = static_cast<std::uint8_t>(i % 64);
      palette[static_cast<std::size_t>(3 * i + 1)] = 63;
      palette[static_cast<std::size_t>(3 * i + 2)] = static_cast<std::uint8_t>((i * 7) % 64);
    }
    tk.Dac().Write(0, 256, palette.data());
  }
  // The clock is a member, so the global pointer must be cleared before it is destroyed.
  ~ScreensaverTest() override { platform::SetClock(nullptr); }

  void DrawStation() {
    tk::TextScreen& s = tk.Screen();
    s.Fill(s.Whole(), ' ', 0x07);
    s.Write(1, 1, "QX station screen", 0x1F);
    s.Write(1, 2, "passes " + std::to_string(passes), 0x07);
  }
  bool StationIdle() {
    ++passes;
    // A pass stands for 100 ms of idle time, so 400 passes are 40 seconds. The clock must move
    // before RunDue(), which works from the time reached.
    clock.AdvanceMs(100);
    ticks.RunDue();
    // What the station draws meanwhile must not reach the display.
    tk.Screen().Write(1, 2, "passes " + std::to_string(passes), 0x07);
    if (onPass) onPass();
    // Two keys: one ends the screensaver, the other is left waiting and must be dropped. The test
    // is for equality, so `passes` has to start below keyAt.
    if (passes == keyAt) {
      tk.Input().Push('x');
      tk.Input().Push('y');
    }
    return true;
  }
  // Reads what the display really shows, not the station's own screen. The row comes first here,
  // while display.Shown() takes the column first.
  std::string Shown(int y, int x, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(display.Shown(x + i, y).ch);
    return s;
  }

  platform::FakeClock clock{platform::DateTime{2024, 5, 1, 12, 0, 0, 0, 3}};
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  TickService ticks;
  Screensaver saver{tk, ticks};
  PaletteBytes palette{};
  int passes = 0;
  int keyAt = 30;
  bool randomHigh = false;
  std::function<void()> onPass;
};

TEST_F(ScreensaverTest, TheBoxReplacesTheScreenAndAKeyGivesItBackRestored) {
  std::vector<std::string> before;
  for (int y = 1; y <= 50; ++y) before.push_back(tk.Screen().Text(y));
  randomHigh = true;  // the box at its farthest place: column 50, row 40
  saver.SetFeeds({[] { return std::vector<TickerStation>{}; }, [] { return std::string("DL1ABC>DB0ABC: hello"); },
                  [] { return false; }});
  bool sawBox = false;
  onPass = [&] {
    // The checks run at one pass, well before the key at pass 30; sawBox proves afterwards that
    // they ran at all.
    if (passes != 20) return;
    sawBox = true;
    EXPECT_TRUE(saver.Running());
    EXPECT_EQ(saver.Column(), 50);
    EXPECT_EQ(saver.Row(), 40);
    // 8 + 14 + 9 = 31 characters, the full width of the box, which therefore covers columns 50 to
    // 80.
    EXPECT_EQ(Shown(40, 50, 31), std::string(8, '\x9E') + " QX V1.0      " + std::string(9, '\x9E'));
    EXPECT_EQ(Shown(41, 50, 31), "\x9E" + std::string(29, ' ') + "\x9E");
    // The bottom row: the count of stations, the time, inside the border.
    EXPECT_EQ(Shown(46, 54, 2), "0\x9E");
    EXPECT_EQ(Shown(46, 73, 5), "12:00");
    EXPECT_EQ(display.Shown(80, 46).ch, 0x9E) << "the box ends in the last column";
    EXPECT_EQ(Shown(44, 52, 20), "DL1ABC>DB0ABC: hello");
    EXPECT_NE(saver.Ticker().find(Screensaver::kNobodyText), std::string::npos);
    EXPECT_EQ(Shown(1, 1, 17), std::string(17, ' ')) << "the station's screen is not shown";
    EXPECT_EQ(tk.Screen().Text(1, 1, 17), "QX station screen") << "the station still draws on its own";
  };
  saver.Run();
  EXPECT_TRUE(sawBox);
  EXPECT_FALSE(saver.Running());
  EXPECT_FALSE(tk.Input().KeyWaiting()) << "the keys waiting at the end are dropped";
  // The station kept counting behind the box, so row 2 is expected with the final count, filled
  // with blanks to 80 columns.
  before[1] = "passes " + std::to_string(passes) + std::string(80 - 7 - std::to_string(passes).size(), ' ');
  for (int y = 1; y <= 50; ++y) EXPECT_EQ(tk.Screen().Text(y), before[static_cast<std::size_t>(y - 1)]) << "row " << y;
  // Shown() reads the display, so pending output has to reach it first.
  tk.Flush();
  EXPECT_EQ(Shown(1, 1, 17), "QX station screen");
  PaletteBytes now{};
  tk.Dac().Read(0, 256, now.data());
  EXPECT_EQ(now, palette) << "the palette is faded back in";
}

TEST_F(ScreensaverTest, TheTickerRunsOverTheConnectedStationsAndMarksUnseenText) {
  // The entry with an empty callsign must be left out, so the count shown below is 2, not 3.
  saver.SetFeeds({[] {
                    return std::vector<TickerStation>{{"DL1ABC", "Anna", false}, {"", "", false}, {"OE3XYZ", "Max", true}};
                  },
                  {}, [] { return true; }});
  std::vector<std::string> seen;
  onPass = [&] {
    if (passes == 1) {
      // The literal is split after \xFA because the A of Anna is a hex digit and would be taken
      // into the escape.
      EXPECT_NE(saver.Ticker().find("DL1ABC\xFA" "Anna"), std::string::npos);
      EXPECT_NE(saver.Ticker().find("\xFEOE3XYZ\xFA" "Max"), std::string::npos);
      EXPECT_EQ(saver.Ticker().find(Screensaver::kNobodyText), std::string::npos);
      // randomHigh is off, so the box sits at column 1, row 1 and its bottom row is 7.
      EXPECT_EQ(Shown(7, 5, 2), "2\x9E") << "two stations connected";
    }
    // Passes 2 to 12 give 11 samples of the 25 visible characters, spread over one second.
    if (passes >= 2 && passes <= 12) seen.push_back(Shown(3, 4, 25));
    if (passes == 12) {
      EXPECT_EQ(display.Shown(4, 7).ch, 0xF2) << "the busy mark";
    }
  };
  saver.Run();
  // About nine characters a second: a step every second tick.
  ASSERT_EQ(seen.size(), 11u);
  EXPECT_NE(seen.front(), seen.back());
  const std::string& t = saver.Ticker();
  // The last sample must occur in the ticker text as one unbroken piece.
  const std::size_t at = t.find(seen.back());
  ASSERT_NE(at, std::string::npos) << "the ticker shows 25 characters of its text";
}

TEST_F(ScreensaverTest, TheBoxMovesAfterHalfAMinuteAndStaysOnASmallScreen) {
  keyAt = 400;  // 40 s of passes
  std::vector<std::pair<int, int>> places;
  int calls = 0;
  saver.SetRandom([&](int n) {
    ++calls;
    // Spreads the places but keeps each result within 0 to n - 1: with n = 50, call 1 gives 1 and
    // call 3 gives 49.
    return (calls % 3 == 0) ? n - 1 : calls % n;
  });
  onPass = [&] {
    // A place is noted only when it differs from the last one, so the size of the list counts the
    // moves.
    if (places.empty() || places.back() != std::pair{saver.Column(), saver.Row()})
      places.emplace_back(saver.Column(), saver.Row());
  };
  saver.Run();
  EXPECT_GE(saver.Cycles(), 2) << "a new place after about 30 seconds";
  EXPECT_GE(places.size(), 2u);
  for (auto [x, y] : places) {
    EXPECT_GE(x, 1);
    EXPECT_LE(x + kBoxWidth - 1, 80);
    EXPECT_GE(y, 1);
    EXPECT_LE(y + kBoxHeight - 1, 46);
  }
}

TEST_F(ScreensaverTest, ATerminalResizedMeanwhileGetsTheBoxAndThenTheStationInItsNewSize) {
  // The resize reaches the station while it draws aside, or while the box
  // is shown (here: during the fade at the end of the first place).
  for (const bool whileBoxShown : {false, true}) {
    SCOPED_TRACE(whileBoxShown ? "while the box is shown" : "while the station draws");
    // The first round leaves a display of 25 rows, so the second has to start again from 50.
    display.Resize(50);
    tk.RedrawAll();
    passes = 0;
    keyAt = 400;
    randomHigh = true;  // the lowest place the box may take
    bool resizeInFade = false;
    ticks.SetSleeper([&](int ms) {
      // Resizes once, in the first sleep after the flag is set; the flag is then cleared.
      if (resizeInFade) display.Resize(25);
      resizeInFade = false;
      clock.AdvanceMs(ms);
    });
    onPass = [&] {
      // The comma expression gives Resize() a bool result, so both branches of the conditional
      // have the same type.
      if (passes == 5) (whileBoxShown ? resizeInFade = true : (display.Resize(25), true));
      // Pass 380 is at least 38 seconds in, past the first change of place and before the key at
      // pass 400.
      if (passes == 380) {
        EXPECT_LE(saver.Row() + kBoxHeight - 1, 25) << "the box on the smaller screen";
        EXPECT_EQ(display.Shown(80, saver.Row() + kBoxHeight - 1).ch, 0x9E);
        EXPECT_EQ(Shown(1, 1, 17), std::string(17, ' ')) << "the station's screen stays hidden";
      }
    };
    saver.Run();
    EXPECT_EQ(tk.Screen().Rows(), 25) << "the station's screen has the terminal's rows";
    tk.Flush();
    EXPECT_EQ(Shown(1, 1, 17), "QX station screen");
  }
}

TEST(ScreensaverSmallScreenTest, TheBoxStaysOnATwentyFiveRowScreen) {
  platform::FakeClock clock{platform::DateTime{2024, 5, 1, 12, 0, 0, 0, 3}};
  platform::SetClock(&clock);
  {
    platform::Poller poller;
    tk::HeadlessBackend display{25};
    tk::Toolkit tk{display, poller};
    TickService ticks;
    ticks.SetSleeper([&](int ms) { clock.AdvanceMs(ms); });
    Screensaver saver{tk, ticks};
    // The highest result asks for the lowest place; on 25 rows the box must then start no lower
    // than row 19.
    saver.SetRandom([](int n) { return n - 1; });
    int passes = 0;
    tk.Input().SetIdle([&] {
      clock.AdvanceMs(100);
      if (++passes == 3) {
        EXPECT_LE(saver.Row() + kBoxHeight - 1, 25);
        EXPECT_EQ(display.Shown(saver.Column(), saver.Row() + kBoxHeight - 1).ch, 0x9E);
        tk.Input().Push('q');
      }
      return true;
    });
    saver.Run();
  }
  platform::SetClock(nullptr);
}

TEST_F(ScreensaverTest, TheIdleCheckPutsCtrlOIntoTheQueueOnce) {
  const platform::DosDateTime key = clock.Now();
  EXPECT_FALSE(saver.CheckIdle(5, key));
  // Six whole minutes, one more than the setting of 5.
  clock.AdvanceMs(6 * 60 * 1000);
  EXPECT_TRUE(saver.CheckIdle(5, key));
  ASSERT_TRUE(tk.Input().KeyWaiting());
  // The check does not run the screensaver itself; it leaves this key for the input loop to find.
  EXPECT_EQ(tk.Input().GetKey(), kScreensaverKey);
  EXPECT_FALSE(saver.CheckIdle(0, key)) << "off";
}

}  // namespace
}  // namespace qx::screen
