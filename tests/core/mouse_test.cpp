// Mouse events on the running station (headless screen): the window under
// the pointer is focused, its frame's scroll arrows become Home and End, a
// double click becomes Alt-C, a click on the channel bar attaches that
// channel to the focused window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "screen/window_layout.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "tests/core/template_drive.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;
namespace key = tk::key;

TEST(StationMouse, ClicksFocusScrollAndAttach) {
  TemplateDrive drive("mouse");

  {
    HeadlessStation station;
    StationRun& run = station.run;
    tk::Toolkit& tk = station.tk;
    screen::WindowLayout& layout = *run.TheStation().layout;
    ASSERT_EQ(layout.WindowCount(), 2);
    const tk::Rect w1 = layout.Slot(1).Window().Bounds();
    const tk::Rect w2 = layout.Slot(2).Window().Bounds();
    const int bar = layout.Current().barRow;
    auto click = [&](int code, int x, int y) {
      tk.Input().Push(tk::KeyEvent{code, x, y});
      return run.MouseHit(tk.Input().Read().code);
    };
    struct Case {
      const char* what;
      int code, x, y;
      int result, focused;
    };
    const Case cases[] = {
        {"inside window 2", key::kMouseLeft, w2.x1 + 2, w2.y1 + 2, 0, 2},
        {"up arrow of window 1", key::kMouseLeft, w1.x2, w1.y1 + 1, key::kHome, 1},
        {"down arrow of window 2", key::kMouseLeft, w2.x2, w2.y2 - 1, key::kEnd, 2},
        {"double click in window 1", key::kDoubleLeft, w1.x1 + 3, w1.y1 + 3, 302, 1},
        {"channel bar, channel 2", key::kMouseLeft, 10, bar, key::kMouseLeft, 1},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(click(c.code, c.x, c.y), c.result) << c.what;
      EXPECT_EQ(layout.FocusedWindow(), c.focused) << c.what;
    }
    EXPECT_EQ(layout.Slot(1).Buffer(), channel::TheChannelTable().Channel(2));

    // The wheel scrolls the window under the pointer; the arrow keys still
    // go to the focused window's typing line.
    tk::ListView& view2 = layout.Slot(2).View();
    ASSERT_NE(layout.Slot(2).Buffer(), nullptr);
    for (int i = 0; i < 100; ++i) layout.Slot(2).Buffer()->AddLine("\x6Dline " + std::to_string(i));
    view2.ScrollToEnd();
    const int end = view2.Top();
    ASSERT_GT(end, 1 + StationRun::kWheelLines) << "the monitor needs some lines";
    tk.Input().Push(tk::KeyEvent{key::kUp, w2.x1 + 2, w2.y1 + 2});
    EXPECT_TRUE(run.Dispatch(tk.Input().Read().code));
    EXPECT_EQ(view2.Top(), end - StationRun::kWheelLines);
    EXPECT_EQ(layout.FocusedWindow(), 1) << "the wheel moves no focus";
    tk.Input().Push(tk::KeyEvent{key::kDown, w2.x1 + 2, w2.y1 + 2});
    run.Dispatch(tk.Input().Read().code);
    EXPECT_EQ(view2.Top(), end);
    run.Shutdown(kExitNormal);
  }
}

}  // namespace
}  // namespace qx::core
