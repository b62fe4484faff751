// The notepad as the operator works it: keys that edit, the clip and the
// block mark, the memory limit, long lines, and loading and saving files
// with the questions that go with them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "channel/operator_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/poller.h"
#include "tests/host_files.h"
#include "tests/messages/language_fixture.h"
#include "tnc/notepad/notepad.h"
#include "tnc/notepad/notepad_files.h"
#include "tnc/notepad/notepad_keys.h"
#include "tnc/notepad/notepad_lists.h"
#include "tnc/notepad/notepad_window.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

namespace fs = std::filesystem;
namespace key = tk::key;

using qx::testing::Slurp;

// Works a Notepad directly, without a station around it. Editing keys go straight to NotepadKey,
// while questions and dialogs read the toolkit's input queue, so Answer must queue their keys
// before the call that asks. An empty queue afterwards shows that the keys were taken. Files live
// in a temporary directory mapped as drive C, which lets a test name a file by its DOS path and
// inspect the same file through Host.
class NotepadTest : public ::testing::Test {
 protected:
  NotepadTest() {
    qx::testing::OpenEnglish();
    std::string pattern = (fs::temp_directory_path() / "qx-notepad-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, hence the writable string, and creates a
    // fresh directory for each test.
    dir_ = mkdtemp(pattern.data());
    fs::create_directories(dir_ / "QX");
    dos::MapDrive('C', dir_.string());
  }
  ~NotepadTest() override {
    // The hint text is kept outside the pad, so without this a block mark's hint could outlast the
    // test that set it.
    channel::SetHintText("");
    dos::UnmapDrive('C');
    fs::remove_all(dir_);
    TheCatalog().Close();
  }

  // Keys as the window hands them on; a string types its characters.
  void Keys(const std::vector<int>& codes) {
    for (int c : codes) NotepadKey(pad, c);
  }
  void Type(std::string_view text) {
    // The cast keeps characters above 127 from turning into negative key codes where char is
    // signed.
    for (char c : text) NotepadKey(pad, static_cast<unsigned char>(c));
  }
  void Load(const std::vector<std::string>& lines) {
    pad.Empty();
    pad.ClearLines();
    // A failed assertion leaves only this helper; the calling test carries on.
    for (const std::string& l : lines) ASSERT_TRUE(pad.AppendLine(l));
    pad.MoveTo(1, 1);
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int i = 1; i <= pad.Lines(); ++i) lines.push_back(pad.Line(i));
    return lines;
  }
  // The answer to the next question (or dialog) the notepad asks.
  void Answer(int k) { tk.Input().Push(k); }
  fs::path Host(const std::string& name) const { return dir_ / "QX" / name; }

  fs::path dir_;
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  // Declared after the display and the poller because it is constructed from both.
  tk::Toolkit tk{display, poller};
  Notepad pad;
};

// One row of the editing table. Lines and columns count from 1, and a column one past the length
// stands behind the last character. The clip is the one expected at the end; it starts out empty.
struct EditCase {
  const char* name;
  std::vector<std::string> before;
  int line, column;  // the cursor before the keys
  std::vector<int> keys;
  std::vector<std::string> after;
  int endLine, endColumn;
  std::string clip;
};

TEST_F(NotepadTest, KeysEditTheText) {
  const int Y = key::Ctrl('y'), C = key::Ctrl('c'), X = key::Ctrl('x'), V = key::Ctrl('v'), A = key::Ctrl('a'),
            B = key::Ctrl('b');
  const std::vector<EditCase> cases = {
      {"typing inserts at the cursor", {"ac"}, 1, 2, {'b', 'B'}, {"abBc"}, 1, 4, ""},
      {"Enter splits at the cursor", {"abcd"}, 1, 3, {key::kEnter}, {"ab", "cd"}, 2, 1, ""},
      {"Backspace removes before the cursor", {"abcd"}, 1, 3, {key::kBackspace}, {"acd"}, 1, 2, ""},
      {"Backspace at column 1 joins the line to the one above", {"ab", "cd"}, 2, 1, {key::kBackspace}, {"abcd"}, 1, 3, ""},
      {"Del removes at the cursor", {"abcd"}, 1, 2, {key::kDel}, {"acd"}, 1, 2, ""},
      {"Del at the end joins the next line", {"ab", "cd"}, 1, 3, {key::kDel}, {"abcd"}, 1, 3, ""},
      {"Backspace on the first column of the text does nothing", {"ab"}, 1, 1, {key::kBackspace}, {"ab"}, 1, 1, ""},
      {"Ctrl-Y cuts the line into the clip", {"one", "two", "three"}, 2, 2, {Y}, {"one", "three"}, 2, 2, "two"},
      {"Ctrl-Y on the only line leaves it empty", {"only"}, 1, 3, {Y}, {""}, 1, 1, "only"},
      {"Ctrl-C copies, Ctrl-X pastes behind the cursor", {"abc", "xy"}, 1, 1, {C, key::kDown, key::kEnd, X},
       {"abc", "xyabc"}, 2, 6, "abc"},
      {"Ctrl-V pastes and splits there", {"ab", "XY"}, 1, 1, {C, key::kDown, key::kRight, V},
       {"ab", "Xab", "Y"}, 3, 1, "ab"},
      {"Ctrl-A pastes into line after line", {"-", "a", "b"}, 1, 1, {C, key::kDown, A, A}, {"-", "-a", "-b"}, 3, 1,
       "-"},
      {"Ctrl-B marks a block along the line", {"hello world"}, 1, 7, {B, key::kEnd, key::kLeft, key::kEnter},
       {"hello world"}, 1, 11, "world"},
      {"Esc drops the mark and keeps the clip", {"hello"}, 1, 1, {C, B, key::kRight, key::kEsc}, {"hello"}, 1, 2,
       "hello"},
      {"keys other than the line's do nothing while marking", {"ab", "cd"}, 1, 1,
       {B, key::kDown, 'x', key::kRight, key::kEnter}, {"ab", "cd"}, 1, 2, "ab"},
      {"the cursor stays within the text", {"ab", "c"}, 1, 3, {key::kDown, key::kDown, key::kRight}, {"ab", "c"}, 2,
       2, ""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.before);
    // The same pad serves all rows, so the clip and the flag left by the previous row are cleared
    // after loading.
    pad.clip.clear();
    pad.modified = false;
    pad.MoveTo(c.line, c.column);
    Keys(c.keys);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(pad.line, c.endLine);
    EXPECT_EQ(pad.column, c.endColumn);
    EXPECT_EQ(pad.clip, c.clip);
    // The flag must follow the text exactly: copying, marking, moving and a Backspace with nothing
    // to remove leave it unset.
    EXPECT_EQ(pad.modified, c.after != c.before);
    EXPECT_FALSE(pad.Marking());
  }
}

TEST_F(NotepadTest, TheBlockMarkIsTheHintOfTheTitleWhileItLasts) {
  Load({"hello"});
  pad.fileName = "C:\\QX\\A.TXT";
  NotepadKey(pad, key::Ctrl('b'));
  EXPECT_EQ(NotepadTitle(pad, true), MessageText(text::kMsgNotepadBlockMark));
  EXPECT_NE(NotepadTitle(pad, false).find("A.TXT"), std::string::npos);
  NotepadKey(pad, key::kEnter);
  EXPECT_TRUE(channel::HintText().empty());
  // The position text keeps its width: the S for modified text fills a slot that is otherwise
  // blank, and the final slot is where incomplete text shows its exclamation mark.
  EXPECT_EQ(NotepadPosition(pad), "pos:001 reg:001   ");
  Type("x");
  EXPECT_EQ(NotepadPosition(pad), "pos:002 reg:001 S ");
}

TEST_F(NotepadTest, LinesHoldAtMost255Characters) {
  Load({std::string(254, 'a'), "b"});
  pad.MoveTo(1, 255);
  Type("xy");  // the second character finds the line full
  EXPECT_EQ(pad.Line(1), std::string(254, 'a') + "x");
  // A join or a paste that would pass the width does not happen.
  pad.MoveTo(2, 1);
  Keys({key::kBackspace});
  EXPECT_EQ(Text(), (std::vector<std::string>{std::string(254, 'a') + "x", "b"}));
  pad.clip = "cc";
  pad.MoveTo(1, 1);
  Keys({key::Ctrl('x')});
  EXPECT_EQ(pad.Line(1).size(), 255u);
}

TEST_F(NotepadTest, AFullNotepadTakesNothing) {
  Load({"abc", "def"});
  // The limit equals what the text already uses, so no further block of memory can be had.
  pad.SetMemoryLimit(pad.ByteCount());
  pad.clip = "more text";
  pad.modified = false;
  pad.MoveTo(1, 4);
  // Pasting nine characters behind "abc" would need 12, beyond the 8 its block holds, and Enter
  // would need another line. A refused key must not set the modified flag either.
  Keys({key::Ctrl('x'), key::Ctrl('v'), key::Ctrl('a'), key::kEnter});
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_FALSE(pad.modified);
  // What still fits in the line's rounding (to 8 bytes) is typed.
  Type("123456");
  // Three characters plus five fill the block of 8; the sixth typed one would need a larger block
  // and is dropped.
  EXPECT_EQ(pad.Line(1), "abc12345");
}

TEST_F(NotepadTest, ALoadLargerThanTheLimitKeepsItsBeginningAndSaysSo) {
  std::string file;
  for (int i = 1; i <= 1000; ++i) file += "line " + std::to_string(i) + "\r\n";
  std::ofstream(Host("BIG.TXT"), std::ios::binary) << file;
  pad.SetMemoryLimit(100 * platform::Heap::LineCost(8));
  Answer(key::kEnter);  // question 152
  NotepadLoad(pad, "C:\\QX\\BIG.TXT");
  EXPECT_FALSE(tk.Input().KeyWaiting()) << "question 152 was not asked";
  EXPECT_TRUE(pad.incomplete);
  EXPECT_FALSE(pad.modified);
  EXPECT_EQ(pad.Lines(), 100);
  EXPECT_EQ(pad.Line(1), "line 1");
  EXPECT_EQ(pad.Line(100), "line 100");
  EXPECT_EQ(NotepadPosition(pad).back(), '!');
  // Lines that come in from elsewhere are cut off at the end, too.
  pad.incomplete = false;
  // With the pad full it is the new line that is lost; older lines do not scroll out to make room.
  pad.AddLine("one more");
  EXPECT_EQ(pad.Lines(), 100);
  EXPECT_EQ(pad.Line(1), "line 1");
  EXPECT_TRUE(pad.incomplete);
}

TEST_F(NotepadTest, ALongLineLoadsWholeIsMarkedAndSavesWhole) {
  for (const char* list : {"FASTDIR.LST", "EDIT.LST"})  // the picker's lists
    fs::copy_file(fs::path(std::getenv("QX_SOURCE_DIR")) / "data" / "station" / list, Host(list));
  // Two different halves make a cut, a swap or a repeat inside the 300 characters visible in the
  // comparisons.
  const std::string file = "short\r\n" + std::string(150, 'y') + std::string(150, 'z') + "\r\nend\r\n";
  std::ofstream(Host("LONG.TXT"), std::ios::binary) << file;
  NotepadLoad(pad, "C:\\QX\\LONG.TXT");
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_TRUE(pad.incomplete);
  EXPECT_EQ(NotepadPosition(pad).back(), '!');
  EXPECT_EQ(pad.Line(2).size(), 300u);
  // Typing does not lengthen it, but it can be shortened and the cursor
  // reaches its end; Ctrl-Y and Ctrl-X into an empty line put it back.
  pad.MoveTo(2, 400);
  // MoveTo limits the column to one past the end, here 300 + 1.
  EXPECT_EQ(pad.column, 301);
  Type("x");
  EXPECT_EQ(pad.Line(2).size(), 300u);
  Keys({key::Ctrl('y'), key::kUp, key::kEnd, key::Ctrl('x')});
  EXPECT_EQ(Text(), (std::vector<std::string>{"short", "end"})) << "a long clip into a line that has text";
  // Enter at the end of "short" opens an empty line, and an empty line accepts the long clip
  // whole.
  Keys({key::kEnd, key::kEnter, key::Ctrl('x')});
  EXPECT_EQ(Text(), (std::vector<std::string>{"short", std::string(150, 'y') + std::string(150, 'z'), "end"}));
  // Question 108 comes before the file dialog; Esc keeps the file as it is.
  Answer(key::kEsc);
  EXPECT_FALSE(NotepadSaveAs(pad));
  EXPECT_FALSE(tk.Input().KeyWaiting());
  // Saying save writes it whole, and it loads back the same.
  Answer(key::Alt('s'));   // question 108: save anyway
  Answer(key::Ctrl('y'));  // the picker's name field
  for (char c : std::string("C:\\QX\\BACK.TXT\r")) Answer(static_cast<unsigned char>(c));
  EXPECT_TRUE(NotepadSaveAs(pad));
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_EQ(Slurp(Host("BACK.TXT")), file);
  NotepadLoad(pad, "C:\\QX\\BACK.TXT");
  EXPECT_EQ(Text(), (std::vector<std::string>{"short", std::string(150, 'y') + std::string(150, 'z'), "end"}));
  // Nothing was lost on the way, yet a line over 255 characters is enough to mark the text again.
  EXPECT_TRUE(pad.incomplete);
}

TEST_F(NotepadTest, ALineLongerThanTheWholeLimitEndsTheLoad) {
  std::ofstream(Host("NOEND.BIN"), std::ios::binary) << "first\r\n" << std::string(5000, 'q');
  // The second line has no line end and alone exceeds the limit of 1000. None of it is kept, not
  // even a beginning, while the line before it stays.
  pad.SetMemoryLimit(1000);
  Answer(key::kEnter);  // question 152
  NotepadLoad(pad, "C:\\QX\\NOEND.BIN");
  EXPECT_FALSE(tk.Input().KeyWaiting()) << "question 152 was not asked";
  EXPECT_TRUE(pad.incomplete);
  EXPECT_EQ(Text(), std::vector<std::string>{"first"});
}

TEST_F(NotepadTest, AMissingFileLeavesAnEmptyIncompleteText) {
  Load({"old text"});
  Answer(key::kEnter);
  NotepadLoad(pad, "C:\\QX\\NONE.TXT");
  // An empty text still has one line, so the cursor has somewhere to stand.
  EXPECT_EQ(Text(), std::vector<std::string>{""});
  EXPECT_TRUE(pad.incomplete);
  // The name is kept although nothing could be read from it.
  EXPECT_EQ(pad.fileName, "C:\\QX\\NONE.TXT");
}

TEST_F(NotepadTest, ASaveWritesTheTextWholeAndLeavesNoTemporary) {
  std::ofstream(Host("NOTE.TXT"), std::ios::binary) << "old\r\n";
  Load({"first", "", "last"});
  pad.fileName = "C:\\QX\\NOTE.TXT";
  pad.modified = true;
  EXPECT_TRUE(NotepadSave(pad));
  // Every line gets its CR LF, the last one included, and the empty line shows as two in a row.
  EXPECT_EQ(Slurp(Host("NOTE.TXT")), "first\r\n\r\nlast\r\n");
  EXPECT_FALSE(pad.modified);
  // One entry in the directory means that only NOTE.TXT is there and no temporary file was left
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "QX"), fs::directory_iterator()), 1);
  // What was saved loads back as it was.
  NotepadLoad(pad, "C:\\QX\\NOTE.TXT");
  // The final CR LF must not come back as an extra empty line.
  EXPECT_EQ(Text(), (std::vector<std::string>{"first", "", "last"}));
  EXPECT_FALSE(pad.incomplete);
}

TEST_F(NotepadTest, AFailedSaveKeepsTheTextUnsavedAndTellsTheOperator) {
  Load({"precious"});
  pad.modified = true;
  pad.fileName = "C:\\QX\\NODIR\\NOTE.TXT";  // a folder that is not there
  Answer(key::kEnter);                       // question 162
  EXPECT_FALSE(NotepadSave(pad));
  EXPECT_FALSE(tk.Input().KeyWaiting()) << "the operator was not told";
  EXPECT_TRUE(pad.modified);
  EXPECT_EQ(Text(), std::vector<std::string>{"precious"});
  // Written whole, the text cannot take the name (a folder has it): the
  // temporary goes and the folder stays as it was.
  fs::create_directories(Host("TAKEN.TXT") / "inside");
  pad.fileName = "C:\\QX\\TAKEN.TXT";
  Answer(key::kEnter);
  EXPECT_FALSE(NotepadSave(pad));
  EXPECT_FALSE(tk.Input().KeyWaiting()) << "the operator was not told";
  EXPECT_TRUE(pad.modified);
  EXPECT_TRUE(fs::is_directory(Host("TAKEN.TXT") / "inside"));
  // The iterator does not descend, so the one entry is the folder itself; a leftover temporary
  // would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "QX"), fs::directory_iterator()), 1);
}

TEST_F(NotepadTest, NewAsksForUnsavedTextAndCancelKeepsIt) {
  Load({"draft"});
  pad.modified = true;
  Answer(key::kEsc);  // question 101: cancel
  // The return value tells a caller whether the old text was given up; on false both text and flag
  // must be untouched.
  EXPECT_FALSE(NotepadNew(pad));
  EXPECT_EQ(Text(), std::vector<std::string>{"draft"});
  Answer(key::Alt('d'));  // discard
  EXPECT_TRUE(NotepadNew(pad)) << "discard";
  EXPECT_EQ(Text(), std::vector<std::string>{""});
  EXPECT_FALSE(pad.modified);
  EXPECT_TRUE(pad.fileName.empty());
}

TEST_F(NotepadTest, AltLLoadsThePickedFileAfterAskingForUnsavedText) {
  // The picker's lists of the station directory.
  for (const char* list : {"FASTDIR.LST", "EDIT.LST"})
    fs::copy_file(fs::path(std::getenv("QX_SOURCE_DIR")) / "data" / "station" / list, Host(list));
  std::ofstream(Host("IN.TXT"), std::ios::binary) << "from the file\r\n";
  Load({"draft"});
  pad.modified = true;
  Answer(key::Alt('d'));  // question 101: discard
  Answer(key::Ctrl('y'));  // the picker's name field
  // The queue is read in order: the first key settles the question, the next opens the name field,
  // and the carriage return ends the name.
  for (char c : std::string("C:\\QX\\IN.TXT\r")) Answer(static_cast<unsigned char>(c));
  EXPECT_TRUE(NotepadKey(pad, key::Alt('l')));
  EXPECT_FALSE(tk.Input().KeyWaiting());
  EXPECT_EQ(Text(), std::vector<std::string>{"from the file"});
  EXPECT_EQ(pad.fileName, "C:\\QX\\IN.TXT");
  EXPECT_FALSE(pad.modified);
}

TEST_F(NotepadTest, APickListTypesTheEntrysTextAtTheCursor) {
  // What is inserted ends at the bar character, and the padding before it goes too. Without a bar
  // the whole entry is taken, less its trailing blanks.
  EXPECT_EQ(PickedText("%nD         \xB3 today: day"), "%nD");
  EXPECT_EQ(PickedText("no bar at all  "), "no bar at all");
  Load({"x"});
  pad.MoveTo(1, 1);
  // Alt-C: the script keywords; the second entry is &ELSE.
  Answer(key::kDown);
  Answer(key::kEnter);
  NotepadKey(pad, key::Alt('c'));
  EXPECT_EQ(Text(), std::vector<std::string>{"&ELSEx"});
  // The five characters of "&ELSE" move the cursor from column 1 to 6, as typing them would.
  EXPECT_EQ(pad.column, 6);
  EXPECT_TRUE(pad.modified);
  // Esc inserts nothing.
  Answer(key::kEsc);
  NotepadKey(pad, key::Alt('v'));
  EXPECT_EQ(Text(), std::vector<std::string>{"&ELSEx"});
}

}  // namespace
}  // namespace qx::tnc
