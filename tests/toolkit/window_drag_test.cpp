// Dragging a framed window with the mouse, fed as the terminal's SGR bytes:
// the title row moves it, the bottom-right corner resizes it, within the
// screen and the minimum size; Esc puts it back; a click that never moved
// keeps its old meaning, and double clicks still come through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/window_drag.h"
#include "toolkit_fixture.h"

namespace qx::tk {
namespace {

std::string Press(int x, int y) { return "\x1b[<0;" + std::to_string(x) + ";" + std::to_string(y) + "M"; }
std::string Motion(int x, int y) { return "\x1b[<32;" + std::to_string(x) + ";" + std::to_string(y) + "M"; }
std::string Release(int x, int y) { return "\x1b[<0;" + std::to_string(x) + ";" + std::to_string(y) + "m"; }

constexpr Rect kStart{10, 5, 40, 15};

class WindowDragTest : public ToolkitTest {
 protected:
  WindowDragTest() {
    window.SetPlacer([this](const Rect& r) { placed.push_back(r); });
    window.Open();
  }
  // What the window makes of the next event of the key wait.
  int Next() { return window.Mouse(tk.Input().Read()); }

  FramedWindow window{tk, 41, kStart};
  std::vector<Rect> placed;
};

TEST_F(WindowDragTest, TheWindowFollowsThePointerThroughTheKeyWaitUntilTheRelease) {
  tk.Input().Feed(Press(20, 5) + Motion(22, 6) + Motion(25, 8));
  int idleCalls = 0;
  tk.Input().SetIdle([&] {
    // The drag waits for the rest of the pointer's path like any key wait:
    // the idle hook runs, and the window is drawn where the pointer has it.
    if (++idleCalls == 1) {
      EXPECT_EQ(window.Bounds(), (Rect{15, 8, 45, 18}));
      EXPECT_EQ(tk.Screen().At(15, 8).ch, 0xDA);
      EXPECT_EQ(tk.Screen().Owners().At(45, 18), 41);
      EXPECT_EQ(tk.Screen().Owners().At(10, 5), kFreeCell);
      tk.Input().Feed(Motion(26, 9) + Release(26, 9));
    }
    return false;
  });
  EXPECT_EQ(Next(), key::kWindowMoved);
  EXPECT_EQ(idleCalls, 1);
  EXPECT_EQ(window.Bounds(), (Rect{16, 9, 46, 19}));
  ASSERT_FALSE(placed.empty());
  EXPECT_EQ(placed.back(), window.Bounds());
  EXPECT_EQ(tk.Screen().At(16, 9).ch, 0xDA);
  EXPECT_EQ(tk.Screen().At(10, 5).ch, ' ');  // the old place is drawn again
  EXPECT_FALSE(tk.Input().KeyWaiting());
}

TEST_F(WindowDragTest, MovesAndResizesStayOnTheScreenAndAboveTheMinimumSize) {
  struct Case {
    const char* what;
    int pressX, pressY, toX, toY;
    Rect rect;
    int code;
  };
  const Case cases[] = {
      {"move right and down", 20, 5, 25, 8, {15, 8, 45, 18}, key::kWindowMoved},
      {"move past the top left", 20, 5, 1, 1, {1, 1, 31, 11}, key::kWindowMoved},
      {"move past the bottom right", 20, 5, 79, 50, {50, 40, 80, 50}, key::kWindowMoved},
      {"move pressed next to a corner", 39, 5, 49, 5, {20, 5, 50, 15}, key::kWindowMoved},
      {"resize larger", 40, 15, 60, 30, {10, 5, 60, 30}, key::kWindowResized},
      {"resize beyond the screen", 40, 15, 95, 70, {10, 5, 80, 50}, key::kWindowResized},
      {"resize below the minimum", 40, 15, 5, 2, {10, 5, 19, 7}, key::kWindowResized},
      {"a press on the top left corner drags nothing", 10, 5, 30, 20, kStart, key::kClickInside},
      {"a press on the top right corner drags nothing", 40, 5, 60, 20, kStart, key::kClickInside},
      {"a press inside drags nothing", 20, 10, 30, 20, kStart, key::kClickInside},
      {"a click on the title that never moved", 20, 5, 20, 5, kStart, key::kClickInside},
      {"a click on the corner that never moved", 40, 15, 40, 15, kStart, key::kClickInside},
  };
  for (const Case& c : cases) {
    window.Place(kStart);
    tk.BuildOwnerMap();
    clock.AdvanceMs(1000);  // no double click with the case before
    tk.Input().Feed(Press(c.pressX, c.pressY) + Motion((c.pressX + c.toX) / 2, (c.pressY + c.toY) / 2) +
                    Motion(c.toX, c.toY) + Release(c.toX, c.toY));
    EXPECT_EQ(Next(), c.code) << c.what;
    EXPECT_EQ(window.Bounds(), c.rect) << c.what;
    // What a drag did not read is no key for anybody else.
    EXPECT_FALSE(tk.Input().KeyWaiting()) << c.what;
  }
  // Pressed on the edge and pulled further out: nothing can change.
  window.Place({1, 1, 31, 11});
  clock.AdvanceMs(1000);
  tk.Input().Feed(Press(5, 1) + Motion(1, 1) + Release(1, 1));
  EXPECT_EQ(Next(), key::kClickInside);
  EXPECT_EQ(window.Bounds(), (Rect{1, 1, 31, 11}));
}

TEST_F(WindowDragTest, EscPutsTheWindowBackAndAnyOtherKeyEndsTheDragAndIsReadNext) {
  tk.Input().Feed(Press(20, 5) + Motion(30, 12));
  tk.Input().Push(key::kEsc);
  EXPECT_EQ(Next(), key::kClickInside);
  EXPECT_EQ(window.Bounds(), kStart);
  EXPECT_EQ(placed.back(), kStart);
  EXPECT_EQ(tk.Screen().At(10, 5).ch, 0xDA);
  EXPECT_EQ(tk.Screen().Owners().At(50, 20), kFreeCell);
  EXPECT_FALSE(tk.Input().KeyWaiting());  // Esc ended the drag and is gone

  tk.Input().Feed(Press(40, 15) + Motion(50, 20) + "a" + Motion(60, 25) + Release(60, 25));
  EXPECT_EQ(Next(), key::kWindowResized);
  EXPECT_EQ(window.Bounds(), (Rect{10, 5, 50, 20}));
  EXPECT_EQ(tk.Input().Read().code, 'a');
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_EQ(window.Bounds(), (Rect{10, 5, 50, 20}));  // the rest moved nothing
}

TEST_F(WindowDragTest, ClicksKeepTheirMeaningAndDoubleClicksStillCome) {
  // The scroll arrows of the right frame, as before.
  tk.Input().Feed(Press(40, 6) + Release(40, 6));
  EXPECT_EQ(Next(), key::kScrollArrowUp);
  tk.Input().Feed(Press(40, 14) + Release(40, 14));
  EXPECT_EQ(Next(), key::kScrollArrowDown);
  // A double click on the title: the first press is a drag that never
  // moved, the second arrives as a double click and drags nothing.
  clock.AdvanceMs(1000);
  tk.Input().Feed(Press(20, 5) + Release(20, 5));
  EXPECT_EQ(Next(), key::kClickInside);
  clock.AdvanceMs(100);
  tk.Input().Feed(Press(20, 5) + Release(20, 5));
  const KeyEvent second = tk.Input().Read();
  EXPECT_EQ(second, (KeyEvent{key::kDoubleLeft, 20, 5}));
  EXPECT_EQ(window.Mouse(second), key::kClickInside);
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_EQ(window.Bounds(), kStart);
  EXPECT_TRUE(placed.empty());
}

}  // namespace
}  // namespace qx::tk
