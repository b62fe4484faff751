// The picker and the file dialogs on the headless display, driven by keys
// that a script pushes whenever the dialogs wait, after checking what the
// screen shows at that moment.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "messages/language_compiler.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_picker.h"
#include "picker/path_list.h"
#include "picker/picker_setup.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
namespace key = tk::key;

// Source of a small language file, compiled anew for each test. The steps look for these texts on
// the screen, with %1 and %2 filled in, so a changed wording must be changed in the steps too.
constexpr const char* kLanguage = R"(
block 98
  text = ~O~K
  text = Cancel
  text = ~H~elp
  text = Files
  text = Directories
  text = File name:
  text = Preview
  text = ~F10~=Named files
help 105 = File picker
  text = Picker help text
message 28 = Named files
message 102 = Save as
message 103 = Open file
question 100 = File exists
  text = %1 exists. Overwrite?
  button Alt-Y = ~Yes
  button Alt-N = ~No
question 106 = Delete
  text = Delete %1?
  button Alt-Y = ~Yes
  button Alt-N = ~No
question 150 = File error
  text = %1 cannot be opened.
  button Enter = OK
question 151 = File error
  text = %1 cannot be created.
  button Enter = OK
question 153 = Named files
  text = %1 cannot be opened.
  button Enter = OK
question 156 = File error
  text = %1 cannot be deleted or renamed.
  button Enter = OK
question 157 = File error
  text = %1 does not exist.
  button Enter = OK
question 158 = Wrong file
  text = %1: the extension must be %2.
  button Enter = OK
question 159 = Wrong file
  text = %1: the file must lie in %2.
  button Enter = OK
)";

// The fixed part every language file has; the picker uses none of it.
std::string Block99() {
  // fixed and tone count from 1, linkstate and format from 0: 6 + 16 + 22 + 13 = 57 lines.
  std::string s;
  for (int i = 1; i <= 6; ++i) s += "fixed " + std::to_string(i) + " = x\n";
  for (int i = 0; i <= 15; ++i) s += "linkstate " + std::to_string(i) + " = x\n";
  for (int i = 0; i <= 21; ++i) s += "format " + std::to_string(i) + " = x\n";
  for (int i = 1; i <= 13; ++i) s += "tone " + std::to_string(i) + " = 0x8A 3 0x80\n";
  return s;
}

// Waits of a dialog: the text the screen must show then, and the keys to give.
struct Step {
  // Empty means that the screen is not checked at this wait.
  std::string expect;
  std::vector<int> keys;
};

// Each character becomes one key code. Keep to plain ASCII: where char is signed, a byte above
// 0x7F would turn into a negative code.
std::vector<int> Type(std::string_view s) { return std::vector<int>(s.begin(), s.end()); }

// Joins the parts in order, so that one step can mix control keys and typed text.
std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A test queues its steps with Then and calls a dialog, which does not return before it is closed.
// Whenever the toolkit waits for a key, the idle hook runs NextStep, which checks the screen and
// pushes the keys of one step. The steps must therefore be queued before the call that uses them
// up.
class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&clock_);
    char pattern[] = "/tmp/qx-picker-XXXXXX";
    // mkdtemp writes the name it made over the X characters, which is why the pattern is a local
    // array and not a pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // create_directory makes one level only, so each parent stands before its children.
    for (const char* d : {"c", "c/QX", "c/TEMP", "c/TEMP/SUB", "c/EMPTY", "d", "d/WORK"}) fs::create_directory(root_ + "/" + d);
    dos::MapDrive('C', root_ + "/c");
    dos::MapDrive('D', root_ + "/d");
    // D: is set first, so that C: ends as the current drive, in C:\QX. Several tests check that
    // the picker comes back to exactly this directory.
    ASSERT_EQ(dos::ChangeDirectory("D:\\"), dos::kOk);
    ASSERT_EQ(dos::ChangeDirectory("C:\\QX"), dos::kOk);
    std::string lng, error;
    // The first part ends in a line end, so the fixed block starts on a line of its own.
    ASSERT_TRUE(CompileLanguage(std::string(kLanguage) + Block99(), &lng, &error)) << error;
    ASSERT_EQ(TheCatalog().OpenBytes(lng), MessageCatalog::kOpened);
    SetPickerListDirectory("C:\\QX");
    // The empty second line keeps its number: Work is on F3, not on F2.
    Put("c/QX/fastdir.lst", "Temp=C:\\TEMP\r\n\r\nWork=D:\\WORK\r\n");
    Put("c/TEMP/A.TXT", "alpha\r\n");
    Put("c/TEMP/B.TXT", "bravo line 1\r\nbravo line 2\r\n");
    Put("c/TEMP/C.DOC", "charlie\r\n");
    // A test may set its own hook to look at the screen more closely, but that hook must end in
    // NextStep too, or the dialog would get no keys.
    tk_.Input().SetIdle([this] { return NextStep(); });
  }
  void TearDown() override {
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty queue.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps left, next expects \"" << steps_.front().expect << "\"";
    // The catalog and the drive maps are shared by the whole process and would otherwise reach
    // into the next test.
    TheCatalog().Close();
    dos::UnmapDrive('C');
    dos::UnmapDrive('D');
    // With an error code remove_all does not throw, so the clock below is reset even if the
    // clearing fails.
    std::error_code ec;
    fs::remove_all(root_, ec);
    // The clock is a member of this fixture; the platform must not keep a pointer to it once the
    // test is gone.
    platform::SetClock(nullptr);
  }

  void Put(const std::string& at, const std::string& bytes) {
    // Binary mode keeps CR LF as given. The stream is a temporary and closes at the end of the
    // statement, so the bytes can be read by the next one.
    std::ofstream(root_ + "/" + at, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as "", just like an empty one; where the difference
  // matters, check that it exists as well.
  std::string Get(const std::string& at) {
    std::ifstream in(root_ + "/" + at, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Then(std::string expect, std::vector<int> keys) { steps_.push_back({std::move(expect), std::move(keys)}); }

  // Looks at one row at a time, counted from 1, so a text broken over two rows is not found.
  bool OnScreen(const std::string& text) {
    for (int y = 1; y <= display_.Rows(); ++y)
      if (tk_.Screen().Text(y).find(text) != std::string::npos) return true;
    return false;
  }
  // The cells of a row inside the picker window (column 1 is its first inner column).
  std::string PickerRow(int row, int column, int count) { return tk_.Screen().Text(3 + row, 10 + column, count); }

  // Gives one step per wait and returns true, since keys have then been pushed. When the script
  // has run out it pushes Esc instead, which closes the open dialogs one after the other.
  bool NextStep() {
    if (steps_.empty()) {
      // A dialog waits for more than the script gives: end it, do not hang.
      if (++overruns_ == 1) ADD_FAILURE() << "the dialog waited for keys the test did not give";
      // If a hundred Escs have not ended the dialog, none will; aborting is better than a test
      // that never ends.
      if (overruns_ > 100) std::abort();
      tk_.Input().Push(key::kEsc);
      return true;
    }
    // The step leaves the queue here. A test's own hook, which looks before it calls NextStep,
    // still counts the waiting step: steps_.size() == 1 there means the wait of the last step.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (!s.expect.empty()) {
      // An EXPECT, so the keys are pushed even after a mismatch and the dialog can go on to its
      // end.
      EXPECT_TRUE(OnScreen(s.expect)) << "not on screen: \"" << s.expect << "\"";
    }
    for (int k : s.keys) tk_.Input().Push(k);
    return true;
  }

  platform::FakeClock clock_;
  platform::Poller poller_;
  // Fifty rows; the test of the short screen cuts them to 25. The toolkit is built on the display
  // and the poller, so it must be declared after both.
  tk::HeadlessBackend display_{50};
  tk::Toolkit tk_{display_, poller_};
  std::string root_;
  std::deque<Step> steps_;
  int overruns_ = 0;
};

// Enter on the pattern moves to C:\TEMP and keeps the picker open. Tab goes to the list, Down from
// A.TXT to B.TXT, and the preview text proves which entry is marked before Enter takes it.
TEST_F(PickerTest, APatternWithADirectoryChangesThereListsOnlyItsMatchesAndAFileIsPicked) {
  Then("C:\\QX", Keys({{key::Ctrl('y')}, Type("C:\\TEMP\\*.TXT"), {key::kEnter}}));
  Then("C:\\TEMP", {key::kTab, key::kDown});
  Then("bravo line 2", {key::kEnter});
  std::string name = "C:\\QX\\*.*";
  const int rc = PickFile(name, "*.*", text::kMsgPickerOpenTitle);
  EXPECT_EQ(rc, kPickChosen);
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");
  // The process is back in the directory the picker opened in.
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\QX");
}

TEST_F(PickerTest, TheFieldShowsThePatternAndTheListOnlyItsMatches) {
  Then("", Keys({{key::Ctrl('y')}, Type("C:\\TEMP\\*.TXT"), {key::kEnter}}));
  Then("C:\\TEMP", {key::kEsc});
  tk_.Input().SetIdle([this] {
    // The last wait, after the pattern was entered: the field shows it without its directory.
    // C.DOC lies in the same directory, so its absence shows that the pattern was applied.
    if (steps_.size() == 1) {
      EXPECT_EQ(PickerRow(2, 3, 5), "*.TXT");
      EXPECT_TRUE(OnScreen("A.TXT"));
      EXPECT_TRUE(OnScreen("B.TXT"));
      EXPECT_FALSE(OnScreen("C.DOC"));
    }
    return NextStep();
  });
  std::string name = "C:\\QX\\X.TXT";
  EXPECT_EQ(PickFile(name, "*.*", text::kMsgPickerOpenTitle), kPickCancelled);
  // Cancelling leaves the caller's name alone, although the picker had moved to C:\TEMP in
  // between.
  EXPECT_EQ(name, "C:\\QX\\X.TXT");
}

// Three ways of accepting are tried: Enter in the field, the OK key, and Enter on the "No Files"
// line, which must not be taken for a file name. Only Esc ends the picker.
TEST_F(PickerTest, AnEmptyDirectoryShowsNoFilesAndAPatternDoesNotEndThePicker) {
  // OK and Enter with a pattern find "No Files" and the picker stays open.
  Then("No Files", {key::kEnter});
  Then("No Files", {key::Alt('o')});
  Then("No Files", {key::kTab, key::kEnter});
  Then("No Files", {key::kEsc});
  tk_.Input().SetIdle([this] {
    // Checked at each of the four waits.
    EXPECT_EQ(PickerRow(18, 1, 45), std::string(45, ' ')) << "the info line is blank";
    return NextStep();
  });
  std::string name = "C:\\EMPTY\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
  EXPECT_EQ(name, "C:\\EMPTY\\*.*");
}

// PickFile alone would accept the missing file; it is OpenFileDialog that asks for it to exist.
// The short name is completed with the directory on show and put in capitals.
TEST_F(PickerTest, ATypedNameIsTakenEvenWhenMissingAndOpenAsksAgain) {
  Then("Open file", Keys({{key::Ctrl('y')}, Type("report.txt"), {key::kEnter}}));
  Then("C:\\TEMP\\REPORT.TXT does not exist.", {key::kEnter});
  // The picker opens again on the caller's name.
  Then("Open file", {key::kEsc});
  std::string name = "C:\\TEMP\\*.TXT";
  EXPECT_FALSE(OpenFileDialog(name));
  // The refused name is not handed back.
  EXPECT_EQ(name, "C:\\TEMP\\*.TXT");
}

TEST_F(PickerTest, OpenChecksExtensionDirectoryAndThatItIsAFile) {
  {
    // The limits hold until the end of this block, and both calls inside are subject to them.
    RestrictionScope only("TXT", "C:\\TEMP");
    Then("", {key::kTab, key::kEnter});  // the highlighted A.TXT
    std::string name = "C:\\TEMP\\*.*";
    EXPECT_TRUE(OpenFileDialog(name));
    EXPECT_EQ(name, "C:\\TEMP\\A.TXT");
    // The first call left C:\TEMP\A.TXT in name, so the picker starts in C:\TEMP and a bare C.DOC
    // is looked for there.
    Then("", Keys({{key::Ctrl('y')}, Type("C.DOC"), {key::kEnter}}));
    Then("C:\\TEMP\\C.DOC: the extension must be TXT.", {key::kEnter});
    // This name breaks both rules, and the extension is told first.
    Then("", Keys({{key::Ctrl('y')}, Type("C:\\QX\\FASTDIR.LST"), {key::kEnter}}));
    Then("the extension must be TXT", {key::kEnter});
    // The extension is right here, so the directory is what fails. Z.TXT does not exist either,
    // but the directory is checked before that.
    Then("", Keys({{key::Ctrl('y')}, Type("\\EMPTY\\Z.TXT"), {key::kEnter}}));
    Then("C:\\EMPTY\\Z.TXT: the file must lie in C:\\TEMP.", {key::kEnter});
    Then("", {key::kEsc});
    EXPECT_FALSE(OpenFileDialog(name));
  }
  EXPECT_TRUE(RequiredExtension().empty());
  // SUB is there, but as a directory, and so counts as a missing file.
  Then("", Keys({{key::Ctrl('y')}, Type("SUB"), {key::kEnter}}));
  Then("C:\\TEMP\\SUB does not exist.", {key::kEnter});
  Then("", {key::kEsc});
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_FALSE(OpenFileDialog(name));
}

// Down and Enter go into SUB, where the marked "[..]" leads back up. End then reaches the last
// line, the other mapped drive.
TEST_F(PickerTest, TheDirectoryListChangesDirectoryAndOffersTheOtherDrives) {
  // C:\TEMP: "[..]", "[SUB]", then A and D (C is current).
  Then("[SUB]", {key::kTab, key::kTab, key::kDown, key::kEnter});
  Then("C:\\TEMP\\SUB", {key::kEnter});  // "[..]" back up
  Then("", {key::kEnd, key::kEnter});     // "[ -D- ]"
  Then("D:\\", {key::kEsc});
  tk_.Input().SetIdle([this] {
    // The first wait, in C:\TEMP: A is offered without being mapped, as the one floppy; B is not
    // there, and C is the current drive.
    if (steps_.size() == 4) {
      EXPECT_TRUE(OnScreen("[ -A- ]"));
      EXPECT_FALSE(OnScreen("[ -B- ]"));
      EXPECT_FALSE(OnScreen("[ -C- ]"));
    }
    // On D: it is the other way round, and C is offered.
    if (steps_.size() == 1) {
      EXPECT_TRUE(OnScreen("[ -C- ]"));
    }
    return NextStep();
  });
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
  // Even a change of drive inside the picker is undone when it closes.
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\QX");
}

// A: is listed but not mapped, so the change fails. After the message the picker must still stand
// in C:\TEMP.
TEST_F(PickerTest, AnUnmappedFloppyIsToldAndChangesNothing) {
  // "[ -A- ]" follows "[..]" and "[SUB]".
  Then("", {key::kTab, key::kTab, key::kDown, key::kDown, key::kEnter});
  Then("A: does not exist.", {key::kEnter});
  Then("C:\\TEMP", {key::kEsc});
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
}

// F3 and F1 move to their directories; F2 and F4 must leave D:\WORK as it is. The last name is
// typed without a path and so is taken from C:\TEMP, where F1 led.
TEST_F(PickerTest, FastDirectoryButtonsComeFromTheListFile) {
  Then("F3=Work", {key::F(3)});
  Then("D:\\WORK", {key::F(2)});    // the empty line: changes nothing
  Then("D:\\WORK", {key::F(4)});    // no fourth line, no button
  Then("D:\\WORK", {key::F(1)});
  Then("C:\\TEMP", Keys({{key::Ctrl('y')}, Type("b.txt"), {key::kEnter}}));
  tk_.Input().SetIdle([this] {
    EXPECT_FALSE(OnScreen("F4=")) << "a list of three lines gives three buttons";
    return NextStep();
  });
  std::string name = "C:\\QX\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickChosen);
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");
}

// The message comes before the picker takes its first key, so it is the first step.
TEST_F(PickerTest, AMissingFastDirListIsToldAndThePickerStillWorks) {
  fs::remove(root_ + "/c/QX/fastdir.lst");
  Then("C:\\QX\\fastdir.lst cannot be opened.", {key::kEnter});
  // The question read the language file in between: the path-list button
  // keeps its own label all the same.
  Then("F10=Named files", {key::kEsc});
  std::string name = "*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
}

// Choosing Bravo does not end the picker: it moves to C:\TEMP and fills in B.TXT, and a further
// Enter takes the file.
TEST_F(PickerTest, ThePathListSetsDirectoryAndName) {
  Put("c/QX/edit.lst", "Settings=C:\\QX\\FASTDIR.LST\r\nBravo=C:\\TEMP\\B.TXT\r\n");
  Then("", {key::F(10)});
  Then("Bravo=C:\\TEMP\\B.TXT", {key::kDown, key::kEnter});
  Then("C:\\TEMP", {key::kEnter});
  tk_.Input().SetIdle([this] {
    // Two steps left is the wait of the chooser.
    if (steps_.size() == 2) {
      EXPECT_NE(tk_.Screen().Text(10).find("Named files"), std::string::npos) << "the chooser's title";
    }
    return NextStep();
  });
  std::string name = "C:\\QX\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickChosen);
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");

  fs::remove(root_ + "/c/QX/edit.lst");
  // The plain hook is put back, because the new script also passes through two steps left, and
  // there a message is on the screen, not the chooser.
  tk_.Input().SetIdle([this] { return NextStep(); });
  Then("", {key::F(10)});
  Then("C:\\QX\\edit.lst cannot be opened.", {key::kEnter});
  Then("File name:", {key::kEsc});
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");
}

TEST_F(PickerTest, LeavingTheFieldAppliesItsPatternAndEnterInTheListTakesThatEntry) {
  // No Enter here: Tab alone, by leaving the field, applies the pattern. C.DOC is then the first
  // entry.
  Then("", Keys({{key::Ctrl('y')}, Type("*.DOC"), {key::kTab}}));
  Then("C.DOC", {key::kEnter});
  tk_.Input().SetIdle([this] {
    if (steps_.size() == 1) {
      EXPECT_FALSE(OnScreen("A.TXT"));
    }
    return NextStep();
  });
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickChosen);
  EXPECT_EQ(name, "C:\\TEMP\\C.DOC");

  // A plain name typed but not entered does not override the entry chosen.
  tk_.Input().SetIdle([this] { return NextStep(); });
  // A name without wildcards is no pattern, so the list still holds all files. Down goes from
  // A.TXT to B.TXT, and that entry wins over the typed text.
  Then("", Keys({{key::Ctrl('y')}, Type("other.txt"), {key::kTab, key::kDown, key::kEnter}}));
  name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickChosen);
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");
}

TEST_F(PickerTest, ThePreviewShowsTheFirstLinesOfTheHighlightedFile) {
  std::string many;
  for (int i = 1; i <= 20; ++i) many += "line " + std::to_string(i) + "\r\n";
  Put("c/TEMP/D.TXT", many);
  Then("", {key::kTab, key::kDown});
  Then("bravo line 2", {key::kDown});  // C.DOC
  Then("charlie", {key::kDown});
  Then("line 15", {key::Alt('h')});
  Then("Picker help text", {key::kEsc});
  Then("File name:", {key::kEsc});
  tk_.Input().SetIdle([this] {
    // Three steps left is the wait with D.TXT marked, the fourth entry after A.TXT, B.TXT and
    // C.DOC.
    if (steps_.size() == 3) {
      EXPECT_FALSE(OnScreen("line 16"));
    }
    return NextStep();
  });
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
}

TEST_F(PickerTest, OnAShortScreenThePickerFitsAndThePreviewIsCut) {
  // Before the picker opens, because it lays out its window for the rows there are.
  display_.Resize(25);
  std::string many;
  for (int i = 1; i <= 20; ++i) many += "line " + std::to_string(i) + "\r\n";
  Put("c/TEMP/D.TXT", many);
  // Three Downs mark D.TXT. Only three of its twenty lines fit now, against fifteen on the tall
  // screen.
  Then("", {key::kTab, key::kDown, key::kDown, key::kDown});
  Then("line 3", {key::kEsc});
  tk_.Input().SetIdle([this] {
    if (steps_.size() == 1) {
      EXPECT_FALSE(OnScreen("line 4")) << "the preview stays inside the window";
      EXPECT_EQ(tk_.Screen().Text(25, 10, 1), "\xC0") << "the frame's bottom is on the screen";
      EXPECT_TRUE(OnScreen("File name:"));
    }
    return NextStep();
  });
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_EQ(PickFile(name, name, text::kMsgPickerOpenTitle), kPickCancelled);
}

// After Yes the old contents go to B.BAK and an empty B.TXT takes their place for the caller to
// fill. The name comes back in capitals although it was given in small letters.
TEST_F(PickerTest, SaveKeepsTheOldFileAsBakAndLeavesAnEmptyOne) {
  Then("Save as", {key::kEnter});
  Then("C:\\TEMP\\B.TXT exists. Overwrite?", {key::Alt('y')});
  std::string name = "c:\\temp\\b.txt";
  EXPECT_TRUE(SaveFileDialog(name));
  EXPECT_EQ(name, "C:\\TEMP\\B.TXT");
  EXPECT_EQ(Get("c/TEMP/B.TXT"), "");
  EXPECT_EQ(Get("c/TEMP/B.BAK"), "bravo line 1\r\nbravo line 2\r\n");

  // Not Yes: the picker opens again on the chosen name; nothing is touched.
  Put("c/TEMP/A.TXT", "alpha\r\n");
  Then("", {key::kEnter});
  Then("exists. Overwrite?", {key::Alt('n')});
  Then("Save as", {key::kEsc});
  tk_.Input().SetIdle([this] {
    if (steps_.size() == 1) {
      // The sixth cell is blank, so nothing follows A.TXT in the field.
      EXPECT_EQ(PickerRow(2, 3, 6), "A.TXT ");
    }
    return NextStep();
  });
  name = "C:\\TEMP\\A.TXT";
  EXPECT_FALSE(SaveFileDialog(name));
  EXPECT_EQ(Get("c/TEMP/A.TXT"), "alpha\r\n");
  EXPECT_FALSE(fs::exists(root_ + "/c/TEMP/A.BAK"));
}

// The backup name of X.BAK is X.BAK itself, so the usual way of moving the old file aside cannot
// be used; the file is emptied in place.
TEST_F(PickerTest, SavingOverABakFileEmptiesItWithoutLosingItFirst) {
  Put("c/TEMP/X.BAK", "old\r\n");
  Then("", {key::kEnter});
  Then("exists. Overwrite?", {key::Alt('y')});
  std::string name = "C:\\TEMP\\X.BAK";
  EXPECT_TRUE(SaveFileDialog(name));
  // Needed besides the next check, since Get gives "" for a missing file too.
  EXPECT_TRUE(fs::exists(root_ + "/c/TEMP/X.BAK"));
  EXPECT_EQ(Get("c/TEMP/X.BAK"), "");
}

// Without this check the directory could be renamed to SUB.BAK like an old file, which the last
// two lines rule out.
TEST_F(PickerTest, SaveRefusesADirectoryAndLeavesItWhereItIs) {
  Then("Save as", Keys({{key::Ctrl('y')}, Type("SUB"), {key::kEnter}}));
  Then("C:\\TEMP\\SUB cannot be created.", {key::kEnter});
  Then("Save as", {key::kEsc});
  std::string name = "C:\\TEMP\\*.*";
  EXPECT_FALSE(SaveFileDialog(name));
  EXPECT_TRUE(fs::is_directory(root_ + "/c/TEMP/SUB"));
  EXPECT_FALSE(fs::exists(root_ + "/c/TEMP/SUB.BAK"));
}

TEST_F(PickerTest, SaveChecksTheRestrictionsAndCreatesANewFile) {
  // Holds for the whole test. The first name has the right extension in the wrong directory, the
  // second the reverse, and the third meets both rules. As it is new, no question about
  // overwriting comes.
  RestrictionScope layouts("SCR", "C:\\QX");
  Then("", Keys({{key::Ctrl('y')}, Type("c:\\temp\\new.scr"), {key::kEnter}}));
  Then("C:\\TEMP\\NEW.SCR: the file must lie in C:\\QX.", {key::kEnter});
  Then("", Keys({{key::Ctrl('y')}, Type("new.txt"), {key::kEnter}}));
  Then("the extension must be SCR", {key::kEnter});
  Then("", Keys({{key::Ctrl('y')}, Type("c:\\qx\\new.scr"), {key::kEnter}}));
  std::string name = "C:\\QX\\*.SCR";
  EXPECT_TRUE(SaveFileDialog(name));
  EXPECT_EQ(name, "C:\\QX\\NEW.SCR");
  EXPECT_TRUE(fs::exists(root_ + "/c/QX/NEW.SCR"));
  EXPECT_FALSE(fs::exists(root_ + "/c/TEMP/NEW.SCR"));
}

// Only Yes deletes. No and Esc both leave A.TXT in place, which the later parts rely on.
TEST_F(PickerTest, DeleteAsksFirstAndTellsAMissingFile) {
  Then("C:\\TEMP\\NONE.TXT does not exist.", {key::kEnter});
  EXPECT_FALSE(DeleteFileDialog("C:\\TEMP\\NONE.TXT"));

  Then("Delete C:\\TEMP\\A.TXT?", {key::Alt('n')});
  EXPECT_FALSE(DeleteFileDialog("C:\\TEMP\\A.TXT"));
  EXPECT_TRUE(fs::exists(root_ + "/c/TEMP/A.TXT"));

  Then("Delete C:\\TEMP\\A.TXT?", {key::kEsc});
  EXPECT_FALSE(DeleteFileDialog("C:\\TEMP\\A.TXT"));

  Then("Delete", {key::Alt('y')});
  EXPECT_TRUE(DeleteFileDialog("C:\\TEMP\\A.TXT"));
  EXPECT_FALSE(fs::exists(root_ + "/c/TEMP/A.TXT"));
}

}  // namespace
}  // namespace qx
