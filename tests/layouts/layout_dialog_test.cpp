/*
 * Drives the layout dialog by scripted keys and checks the colours, windows, names and files it
 * leaves behind; the two functions behind the colour list are tested first without a dialog. A
 * dialog test queues its steps with Then, each with a text to wait for, the keys to send and
 * sometimes a check, and only then calls LayoutDialog, which runs through them. A check sees the
 * screen before the keys of its own step take effect. Steps must therefore be queued in the order
 * the windows appear, and the last one has to close the dialog.
 */
#include "layouts_fixture.h"
#include "picker/file_names.h"
#include "picker/picker_setup.h"
#include "screen/layout_dialog.h"
#include "screen/layout_file.h"

namespace qx::screen {
namespace {

// A adds 1 to the attribute and Z takes 1 off; S adds 0x10 and X takes 0x10 off. A step that would
// leave the range 0x00 to 0xFF changes nothing and returns false: S on 0xF7 has no higher
// background to go to.
TEST(ColourKeysTest, AAndZStepTheAttributeSAndXTheBackground) {
  struct Case {
    int key;
    std::uint8_t before, after;
    bool changed;
  } cases[] = {
      {'a', 0x0F, 0x10, true},  // the foreground overflows into the background
      {'A', 0xFE, 0xFF, true},  {'a', 0xFF, 0xFF, false},
      {'z', 0x10, 0x0F, true},  {'Z', 0x00, 0x00, false},
      {'s', 0x0F, 0x1F, true},  {'S', 0xEF, 0xFF, true},  {'s', 0xF7, 0xF7, false},
      {'x', 0x1F, 0x0F, true},  {'X', 0x10, 0x00, true},  {'x', 0x0F, 0x0F, false},
  };
  for (const Case& c : cases) {
    std::uint8_t v = c.before;
    EXPECT_EQ(StepColour(ColourAction(c.key), v), c.changed) << char(c.key) << " on " << int(c.before);
    EXPECT_EQ(v, c.after) << char(c.key) << " on " << int(c.before);
  }
  // These keys must give action 0. In ASCII '[' follows 'Z' and '`' precedes 'a', so they catch a
  // letter test that reaches one too far.
  for (int k : std::initializer_list<int>{'b', 'q', '[', '`', key::Alt('a'), 0, 300}) EXPECT_EQ(ColourAction(k), 0) << k;
}

// The low four bits are the foreground and the high four the background: 0x1E shows as 14 and 1.
// Whatever followed the sign is replaced, and a label without a sign gets one.
TEST(ColourKeysTest, AnItemShowsItsLabelForegroundAndBackground) {
  EXPECT_EQ(ColourItemText("Window text=", 0x1E), "Window text=14  1");
  EXPECT_EQ(ColourItemText("Window text=14  1", 0xF7), "Window text= 7 15");
  EXPECT_EQ(ColourItemText("No sign", 0x00), "No sign= 0  0");
}

// Four windows are on the screen at the start of each test. The tests of a refused file rely on
// that number to show that nothing was loaded.
class LayoutDialogTest : public LayoutsTest {
 protected:
  void SetUp() override {
    LayoutsTest::SetUp();
    LayoutValues v = DefaultLayout(50);
    v.windowCount = 4;
    windows.Start(v);
  }
  // A layout file with `count` windows and window text colour `text`.
  std::string LayoutBytes(int count, std::uint8_t text, const std::string& description) {
    StoredLayout l;
    l.description = description;
    l.screenColours = ScreenColours().Entries();
    // Entries count from 0 here, so index 13 is the colour that the tests read as colours[14].
    l.screenColours[13] = text;
    l.toolkitColours = tk::kDefaultLook;
    l.values = DefaultLayout(50);
    l.values.windowCount = count;
    return EncodeLayout(l);
  }
};

TEST_F(LayoutDialogTest, ColourKeysChangeTheSelectedEntryAtOnceAndEnterAppliesThem) {
  // Item 14 is the window text colour (0x07 by default).
  std::vector<int> down(13, key::kDown);
  // Thirteen steps down lead from item 1 to item 14. There 0x07 becomes 0x08, 0x09 and with S
  // 0x19, which the next step sees as 9 and 1.
  Then("Window text= 7  0", Keys({down, {'a', 'a', 'S'}}));
  Then("Window text= 9  1", {'x', key::kEnter}, [this] {
    EXPECT_EQ(colours[14], 0x19);
  });
  Then("Window text= 9  0", {key::kEsc}, [this] {
    // Enter in the list applied the colours to the windows.
    const tk::Rect r = windows.Slot(1).Window().Bounds();
    EXPECT_EQ(colours[14], 0x09);
    EXPECT_EQ(tk.Screen().At(r.x1 + 1, r.y1 + 1).attr, 0x09) << "window text in the new colour";
  });
  LayoutDialog(layouts);
  EXPECT_EQ(colours[14], 0x09) << "colour changes stay after the dialog";
}

// Two tabs lead to the description, where Ctrl-Y clears "old" before the new text is typed. The
// required extension and directory are global, so they must be empty again once the dialog has
// closed, or other file pickers would be bound by them.
TEST_F(LayoutDialogTest, TheDescriptionIsTakenBackAndTheRestrictionsHoldOnlyWhileOpen) {
  layouts.SetDescription("old");
  Then("old", Keys({{key::kTab, key::kTab, key::Ctrl('y')}, Type("Night watch")}), [] {
    EXPECT_EQ(RequiredExtension(), "SCR");
    EXPECT_EQ(RequiredDirectory(), "C:\\QX");
  });
  Then("Night watch", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Description(), "Night watch");
  EXPECT_EQ(layouts.Name(), "QX");
  EXPECT_TRUE(RequiredExtension().empty());
  EXPECT_TRUE(RequiredDirectory().empty());
}

// The file holds three windows against the four shown, so slot 4 has to be given up as well as the
// count lowered.
TEST_F(LayoutDialogTest, LoadingALayoutWithThreeWindowsRemovesTheFourthAndTakesItsColours) {
  Put("QX/EVENING.SCR", LayoutBytes(3, 0x1E, "Evening"));
  Then("Screen layout", {key::Alt('l')});
  Then("Open file", Keys({{key::Ctrl('y')}, Type("EVENING.SCR"), {key::kEnter}}));
  Then("Evening", {key::kEsc}, [this] {
    EXPECT_EQ(windows.WindowCount(), 3);
    EXPECT_FALSE(windows.Slot(4).Registered());
    EXPECT_EQ(colours[14], 0x1E);
  });
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Name(), "EVENING");
  EXPECT_EQ(layouts.Description(), "Evening");
}

TEST_F(LayoutDialogTest, LoadingALayoutWithFourWindowsWhileOneIsShownAddsThree) {
  LayoutValues one = DefaultLayout(50);
  one.windowCount = 1;
  // Brings the four windows of SetUp down to one, so that the load has to register slots 2 to 4
  // again.
  windows.Load(one);
  ASSERT_EQ(windows.WindowCount(), 1);
  Put("QX/FOUR.SCR", LayoutBytes(4, 0x07, "Four"));
  Then("", {key::Alt('l')});
  Then("Open file", Keys({{key::Ctrl('y')}, Type("FOUR.SCR"), {key::kEnter}}));
  Then("Four", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(windows.WindowCount(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(windows.Slot(i).Registered()) << i;
}

TEST_F(LayoutDialogTest, ADamagedLayoutIsReportedAndTheScreenStaysAsItWas) {
  // Each file opens; the refusal says what is wrong with it.
  const std::string whole = LayoutBytes(1, 0x1E, "Broken");
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {whole.substr(0, 60), "too short for a screen layout"},
      {"#" + whole.substr(1), "is no screen layout"},
  };
  for (const auto& c : cases) {
    Put("QX/BROKEN.SCR", c.bytes);
    Then("", {key::Alt('l')});
    Then("Open file", Keys({{key::Ctrl('y')}, Type("BROKEN.SCR"), {key::kEnter}}));
    Then(c.says, {key::kEnter}, [this] { EXPECT_FALSE(OnScreen("cannot be opened")); });
    Then("Screen layout", {key::kEsc});
    LayoutDialog(layouts);
    EXPECT_EQ(layouts.Name(), "QX") << c.says;
    EXPECT_EQ(windows.WindowCount(), 4) << c.says;
    EXPECT_EQ(colours[14], 0x07) << c.says;
  }
}

TEST_F(LayoutDialogTest, AFileOutsideTheProgramDirectoryIsRefused) {
  Put("TEMP/ELSE.SCR", LayoutBytes(1, 0x1E, "Elsewhere"));
  Then("", {key::Alt('l')});
  Then("Open file", Keys({{key::Ctrl('y')}, Type("C:\\TEMP\\ELSE.SCR"), {key::kEnter}}));
  Then("the file must lie in C:\\QX", {key::kEnter});
  // A refused path leads back to the file picker, so one Esc closes that and a second closes the
  // dialog.
  Then("Open file", {key::kEsc});
  Then("Screen layout", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Name(), "QX");
  EXPECT_EQ(windows.WindowCount(), 4);
}

TEST_F(LayoutDialogTest, SavingOverALayoutKeepsThePreviousOneAsBackup) {
  const std::string previous = LayoutBytes(2, 0x1E, "Previous");
  Put("QX/OLD.SCR", previous);
  // The colour and the window count differ from the file on disk, which has 0x1E and 2, so the
  // bytes checked below can only come from this save.
  colours.Set(14, 0x2A);
  Then("", {key::Alt('v')});
  Then("Save as", Keys({{key::Ctrl('y')}, Type("OLD.SCR"), {key::kEnter}}));
  Then("exists already", {key::Alt('y')});
  Then("Screen layout", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Name(), "OLD");
  EXPECT_EQ(Get("QX/OLD.BAK"), previous) << "the backup is the layout before the save, not an empty file";
  const std::string saved = Get("QX/OLD.SCR");
  ASSERT_EQ(saved.size(), kLayoutFileSize);
  // The colours start at byte 41 of the file, so item 14 is at 41 + 13 = 54.
  EXPECT_EQ(static_cast<std::uint8_t>(saved[41 + 13]), 0x2A);
  EXPECT_EQ(saved[120], 4) << "the windows shown now";
}

// Cut to eight characters the chosen name would be EVENINGL, and that file exists with other
// contents. The load must be refused, as taking the short name would bring in colour 0x1E from the
// wrong layout.
TEST_F(LayoutDialogTest, AFileWhoseNameIsLongerThanALayoutNameIsNotTakenForAnother) {
  Put("QX/EVENINGL.SCR", LayoutBytes(1, 0x1E, "Another layout"));
  Put("QX/EVENINGLONG.SCR", LayoutBytes(1, 0x2E, "Chosen"));
  Then("", {key::Alt('l')});
  Then("Open file", Keys({{key::Ctrl('y')}, Type("EVENINGLONG.SCR"), {key::kEnter}}));
  Then("at most eight characters", {key::kEnter}, [this] { EXPECT_TRUE(OnScreen("EVENINGLONG.SCR")); });
  Then("Screen layout", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Name(), "QX");
  EXPECT_EQ(windows.WindowCount(), 4);
  EXPECT_EQ(colours[14], 0x07);
}

// Saving does cut the name to eight characters, so the existing EVENINGL is the file replaced and
// must be backed up first. Its extension is in lower case, so it has to be found without regard to
// case.
TEST_F(LayoutDialogTest, ANameLongerThanALayoutNameDoesNotOverwriteTheShortOneWithoutBackup) {
  const std::string previous = LayoutBytes(2, 0x1E, "Previous");
  Put("QX/EVENINGL.scr", previous);
  Then("", {key::Alt('v')});
  Then("Save as", Keys({{key::Ctrl('y')}, Type("EVENINGLONG.SCR"), {key::kEnter}}));
  Then("Screen layout", {key::kEsc});
  LayoutDialog(layouts);
  EXPECT_EQ(layouts.Name(), "EVENINGL") << "a layout name has eight characters";
  EXPECT_EQ(Get("QX/EVENINGL.scr").size(), kLayoutFileSize);
  EXPECT_EQ(Get("QX/EVENINGL.bak"), previous) << "the layout of that name is kept as backup";
  EXPECT_FALSE(FileExists("C:\\QX\\EVENINGLONG.SCR")) << "no empty file is left under the long name";
}

}  // namespace
}  // namespace qx::screen
