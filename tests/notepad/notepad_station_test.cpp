// The notepad in the station started on the template: its window follows
// the cursor, and Alt-X asks before unsaved text goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/station_run.h"
#include "screen/window_layout.h"
#include "tests/core/template_drive.h"
#include "toolkit/key_codes.h"

namespace qx::core {
namespace {

namespace key = tk::key;

class NotepadStation : public ::testing::Test {
 protected:
  NotepadStation() { Press(key::AltF(3)); }
  ~NotepadStation() override { station.run.Shutdown(kExitNormal); }

  bool Press(int code) { return station.run.Dispatch(code); }
  void Type(std::string_view text) {
    for (char c : text) Press(static_cast<unsigned char>(c));
  }
  void Queue(std::string_view text) {
    for (char c : text) station.tk.Input().Push(static_cast<unsigned char>(c));
  }

  TemplateDrive drive{"notepad"};
  HeadlessStation station;
  Station& s = station.run.TheStation();
  tk::TextScreen& screen = station.tk.Screen();
};

TEST_F(NotepadStation, TheWindowFollowsTheCursor) {
  screen::WindowSlot& slot = s.layout->Slot(s.layout->FocusedWindow());
  ASSERT_EQ(slot.Buffer(), &s.notepad);
  const int height = slot.View().Height();
  const tk::Rect area = slot.View().Area();
  for (int i = 1; i <= height + 5; ++i) {
    Type("line " + std::to_string(i));
    Press(key::kEnter);
  }
  Type("last");
  // The last line is at the bottom of the window, the cursor behind it.
  EXPECT_EQ(slot.View().Top(), height + 7 - height);
  EXPECT_EQ(screen.Text(area.y2, area.x1, 4), "last");
  EXPECT_EQ(screen.CursorY(), area.y2);
  EXPECT_EQ(screen.CursorX(), area.x1 + 4);
  // Up to the first line: the view goes back with it.
  for (int i = 0; i < height + 6; ++i) Press(key::kUp);
  EXPECT_EQ(slot.View().Top(), 1);
  EXPECT_EQ(screen.CursorY(), area.y1);
  EXPECT_NE(screen.Text(slot.Window().Bounds().y1).find("reg:001 S"), std::string::npos)
      << screen.Text(slot.Window().Bounds().y1);
}

TEST_F(NotepadStation, ALongLineScrollsToItsEndAndComesBackMarked) {
  screen::WindowSlot& slot = s.layout->Slot(s.layout->FocusedWindow());
  const tk::Rect area = slot.View().Area();
  s.notepad.ClearLines();
  ASSERT_TRUE(s.notepad.AppendLine(std::string(399, 'a') + "Z"));
  s.notepad.MoveTo(1, 1);
  Press(key::kEnd);
  EXPECT_EQ(s.notepad.column, 401);
  // The line's last character stands just before the cursor, inside the window.
  EXPECT_EQ(screen.CursorY(), area.y1);
  EXPECT_GE(screen.CursorX(), area.x1);
  EXPECT_LE(screen.CursorX(), area.x2);
  EXPECT_EQ(screen.Text(area.y1, screen.CursorX() - 1, 1), "Z");
  // The state file keeps 255 characters of a line: the text it brings back
  // is marked, so a save asks first.
  s.notepad.incomplete = false;
  EXPECT_TRUE(station.run.State().Capture().notepad.incomplete);
}

TEST_F(NotepadStation, AltXAsksBeforeUnsavedTextGoes) {
  EXPECT_FALSE(Press(key::Alt('x'))) << "an unchanged notepad leaves at once";
  Type("keep me");
  station.tk.Input().Push(key::Alt('t'));  // question 109: stay
  EXPECT_TRUE(Press(key::Alt('x')));
  EXPECT_TRUE(s.notepad.modified);
  // Save: the name in the file dialog, then the station leaves.
  station.tk.Input().Push(key::Alt('s'));
  station.tk.Input().Push(key::Ctrl('y'));
  Queue("C:\\QX\\LEAVE.TXT\r");
  EXPECT_FALSE(Press(key::Alt('x')));
  EXPECT_FALSE(station.tk.Input().KeyWaiting());
  EXPECT_FALSE(s.notepad.modified);
  std::ifstream in(drive.Station() / "LEAVE.TXT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me\r\n");
}

}  // namespace
}  // namespace qx::core
