// Editing, sending and drawing of the operator's input line.
#include <string>
#include <vector>

#include "channel/command_keys.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "platform/heap.h"
#include "screen/screen_colours.h"
#include "tests/operator/operator_fixture.h"
#include "toolkit/key_codes.h"

namespace qx::channel::testing {
namespace {

namespace key = tk::key;

// Feeds keys to an InputLine and checks its text, cursor, sent frames and screen cells. Keys edit
// the line at `row`; Enter, or a character typed at the end of a full line, passes the text on.
// Where it goes depends on the text and the channel: out as frames, to RunCommand, or into the
// console's own scrollback. CommandRecorder stands at the service end, keeping the commands and
// supplying the repeat count for port buffers. `row` and `column` count from 1, LineText from 0.
struct CommandRecorder : OperatorServices {
  // emplace_back makes a string of its own from the view, which need not stay valid after the
  // call.
  void RunCommand(ChannelRecord&, std::string_view text) override { commands.emplace_back(text); }
  int UnprotoRepeat() override { return repeat; }
  std::vector<std::string> commands;
  int repeat = 1;
};

class InputLineTest : public OperatorTest {
 protected:
  InputLineTest() {
    channel.ContentCode = 1;
    channel.inputLine = &in;
    SetOperatorServices(&services);
  }
  ~InputLineTest() override { SetOperatorServices(nullptr); }
  // Sets text and cursor directly, so a case can begin where keys would not lead, such as column 9
  // of "abc". Column 1 is the first character and length + 1 the place to append.
  void Start(const std::string& text, int column) {
    in.Clear();
    in.AddLine(text);
    in.row = 1;
    in.column = column;
  }

  RecordingChannel channel;
  InputLine in{&channel, 10};
  CommandRecorder services;
};

TEST_F(InputLineTest, EditingKeys) {
  // 80 characters fill a line. With the cursor inside it a further character is dropped; only at
  // column 81 does the line wrap, as FullLineWrapsAtItsLastBlank shows.
  const std::string full(80, 'x');
  struct Case {
    const char* name;
    std::string text;
    int column;
    int key;
    std::string after;
    int columnAfter;
  } cases[] = {
      {"insert", "abc", 2, 'X', "aXbc", 3},
      {"append", "abc", 4, 'X', "abcX", 5},
      {"backspace at end", "abc", 4, key::kBackspace, "ab", 3},
      {"backspace in column 1", "abc", 1, key::kBackspace, "abc", 1},
      {"del", "abc", 2, key::kDel, "ac", 2},
      {"del at end", "abc", 4, key::kDel, "abc", 4},
      {"left", "abc", 2, key::kLeft, "abc", 1},
      {"left at start", "abc", 1, key::kLeft, "abc", 1},
      {"right", "abc", 2, key::kRight, "abc", 3},
      {"right at end", "abc", 4, key::kRight, "abc", 4},
      {"esc types the mark", "abc", 2, key::kEsc, "a\xE4" "bc", 3},
      {"full line, cursor inside", full, 40, 'Y', full, 40},
      {"other extended key", "abc", 2, key::F(1), "abc", 2},
      {"column beyond the line", "abc", 9, key::kLeft, "abc", 4},
  };
  for (const Case& c : cases) {
    Start(c.text, c.column);
    in.InputKey(c.key);
    EXPECT_EQ(in.Current(), c.after) << c.name;
    EXPECT_EQ(in.column, c.columnAfter) << c.name;
    EXPECT_EQ(in.LineCount(), 1u) << c.name;
  }
  EXPECT_TRUE(channel.frames.empty());
}

TEST_F(InputLineTest, FirstKeyOfAFreshLineIsKept) {
  // No line exists yet, so this key has to create one and still be typed into it. Mark and letter
  // then leave the cursor at column 3.
  in.InputKey(key::kEsc);
  Type(in, "I");
  EXPECT_EQ(in.LineCount(), 1u);
  EXPECT_EQ(in.Current(), "\xE4I");
  EXPECT_EQ(in.row, 1);
  EXPECT_EQ(in.column, 3);
}

TEST_F(InputLineTest, EnterSendsTheLineAndMovesOn) {
  in.InputKey(key::kEnter);  // an empty line is a lone carriage return
  Type(in, "hello");
  in.InputKey(key::kEnter);
  EXPECT_EQ(channel.frames, (std::vector<std::string>{"\r", "hello\r"}));
  EXPECT_EQ(in.Current(), "");
  EXPECT_EQ(in.row, 2);  // one empty line after "hello", none after the first
  EXPECT_EQ(in.LineText(0), "hello");
}

TEST_F(InputLineTest, UpAndDownWalkTheLines) {
  Type(in, "one");
  in.InputKey(key::kEnter);
  Type(in, "two");
  in.InputKey(key::kUp);
  EXPECT_EQ(in.Current(), "one");
  // Moving to another line puts the cursor behind its last character: "one" has three, so column
  // 4.
  EXPECT_EQ(in.column, 4);
  // Already on the first line, so Up changes nothing.
  in.InputKey(key::kUp);
  EXPECT_EQ(in.row, 1);
  in.InputKey(key::kDown);
  EXPECT_EQ(in.Current(), "two");
  in.InputKey(key::kDown);  // after a non-empty last line a new one begins
  EXPECT_EQ(in.LineCount(), 3u);
  in.InputKey(key::kDown);  // but not after an empty one
  EXPECT_EQ(in.LineCount(), 3u);
  EXPECT_EQ(in.row, 3);
}

TEST_F(InputLineTest, FullLineWrapsAtItsLastBlank) {
  struct Case {
    std::string line;
    std::string sent;
    std::string next;
  } cases[] = {
      // No blank in 2..80: the whole line goes, the key starts the next.
      {std::string(80, 'x'), std::string(80, 'x') + "\r", "Y"},
      // The blank it breaks at is dropped.
      {std::string(70, 'a') + " " + std::string(9, 'b'), std::string(70, 'a') + "\r", std::string(9, 'b') + "Y"},
      // A blank in column 1 does not count.
      {" " + std::string(79, 'c'), " " + std::string(79, 'c') + "\r", "Y"},
  };
  for (const Case& c : cases) {
    channel.frames.clear();
    // Column 81 is the append position of a full line. In the second case the blank stands in
    // column 71: the 70 a's are sent, and the nine b's with the new Y make the next line, leaving
    // the cursor at column 11.
    Start(c.line, 81);
    in.InputKey('Y');
    EXPECT_EQ(channel.Sent(), c.sent);
    EXPECT_EQ(in.Current(), c.next);
    EXPECT_EQ(in.column, static_cast<int>(c.next.size()) + 1);
  }
}

TEST_F(InputLineTest, BinaryTransferPrefixesTypedText) {
  // The prefix depends on the running transfer and its type, and is added on sending. The escaped
  // backslash in the expected text is a single character.
  channel.user.fileactive = 2;
  channel.user.filetype = 3;
  Type(in, "hi");
  in.InputKey(key::kEnter);
  EXPECT_EQ(channel.Sent(), "SP\\-hi\r");
}

TEST_F(InputLineTest, PortBufferSendsMonRepeatTimes) {
  channel.ContentCode = 101;
  // The count is fetched from UnprotoRepeat for a port buffer. With 0 nothing is sent, but the
  // line is still finished and the cursor moves on to row 2.
  for (int repeat : {3, 0}) {
    channel.frames.clear();
    services.repeat = repeat;
    in.Clear();
    Type(in, "cq");
    in.InputKey(key::kEnter);
    EXPECT_EQ(channel.frames, std::vector<std::string>(static_cast<std::size_t>(repeat), "cq\r")) << repeat;
    EXPECT_EQ(in.row, 2) << repeat;
  }
  // A channel sends its line once, whatever the port buffers repeat.
  channel.ContentCode = 1;
  channel.frames.clear();
  services.repeat = 3;
  in.Clear();
  Type(in, "hi");
  in.InputKey(key::kEnter);
  EXPECT_EQ(channel.frames, std::vector<std::string>{"hi\r"});
}

TEST_F(InputLineTest, CommandLines) {
  // Needed for the "//" commands below: without a connected station they are refused with a box,
  // as the next test shows.
  channel.remoteCall = "DL2BBB";
  in.InputKey(key::kEsc);
  in.InputKey(key::kEnter);  // the mark alone does nothing
  in.InputKey(key::kEsc);
  Type(in, "//");
  in.InputKey(key::kEnter);
  in.InputKey(key::kEsc);
  Type(in, "//dir /w");
  in.InputKey(key::kEnter);
  Type(in, "a");
  in.InputKey(key::kEsc);  // a mark inside a line makes no command
  Type(in, "//x");
  in.InputKey(key::kEnter);
  // A bare "//" still runs, as an empty command. Only the mark and the two slashes are removed, so
  // the argument in "dir /w" keeps its own slash.
  EXPECT_EQ(services.commands, (std::vector<std::string>{"", "dir /w"}));
  EXPECT_EQ(channel.Sent(), "a\xE4//x\r");
}

TEST_F(InputLineTest, CommandOnAFreeChannelAsksInstead) {
  // Queued beforehand because the box waits for a key inside the InputKey call that opens it.
  tk.Input().Push(key::kEnter);  // the box's answer
  in.InputKey(key::kEsc);
  Type(in, "//dir");
  in.InputKey(key::kEnter);
  EXPECT_TRUE(services.commands.empty());
  EXPECT_TRUE(channel.frames.empty());
  EXPECT_FALSE(tk.Input().KeyWaiting());
}

TEST_F(InputLineTest, ConsoleTakesItsLineAsReceived) {
  channel.ContentCode = kConsoleCode;
  in.InputKey(key::kEsc);
  Type(in, "help");
  in.InputKey(key::kEnter);
  EXPECT_TRUE(channel.frames.empty());
  ASSERT_GE(channel.LineCount(), 1u);
  // The scrollback line has one more byte, 0x65, in front of the typed mark and text.
  EXPECT_EQ(channel.LineText(0), "\x65\xE4help");
}

TEST_F(InputLineTest, DrawnShiftedSoTheCursorStaysInside) {
  // The fixture handed over a pointer to `layout`, so these values count from the next key on. X2
  // is exclusive and Y2 inclusive: the area is columns 11 to 30 and rows 44 to 46.
  layout.inputX1 = 11;
  layout.inputX2 = 31;  // 20 columns
  layout.inputY1 = 44;
  layout.inputY2 = 46;
  const std::string first = "0123456789abcdefghijklmnopq";  // 27
  Type(in, first);
  in.InputKey(key::kEnter);
  const std::string second = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
  Type(in, second);
  // column 26: h = 26 + 11 - 31 = 6
  const tk::TextScreen& s = tk.Screen();
  EXPECT_EQ(s.Text(46, 11, 20), second.substr(6) + " ");
  // The older line is shifted by the same 6 columns as the one being edited, so columns stay
  // aligned between rows.
  EXPECT_EQ(s.Text(45, 11, 20), first.substr(6, 20));
  EXPECT_EQ(s.Text(44, 11, 20), std::string(20, ' '));
  // Column 26 less the shift of 6 is the 20th cell of the area: 11 + 19 = 30, its last column.
  EXPECT_EQ(s.CursorX(), 30);
  EXPECT_EQ(s.CursorY(), 46);
  EXPECT_EQ(s.At(11, 46).attr, screen::TheScreenColours()[kInputAreaColour]);
  in.InputKey(key::kLeft);
  in.InputKey(key::kLeft);  // column 24: h = 4
  EXPECT_EQ(s.Text(46, 11, 20), second.substr(4, 20));
}

TEST_F(InputLineTest, ClearResetsTheLine) {
  Type(in, "abc");
  ClearChannel(channel);
  EXPECT_EQ(in.LineCount(), 0u);
  // `row` stands at 3 although there are no lines, so it must not be used as an index without
  // looking at LineCount.
  EXPECT_EQ(in.row, 3);
  EXPECT_EQ(in.column, 1);
}

}  // namespace
}  // namespace qx::channel::testing

namespace qx::channel::testing {
namespace {

// Editing a line in place keeps the heap's count of it right.
TEST(InputLineHeap, EditedLinesArePaidFor) {
  const std::uint32_t before = platform::TheHeap().Used();
  {
    // Editing works without a channel as long as nothing is sent. The inner scope destroys the
    // line before the last check, which expects its whole cost to be returned.
    InputLine in(nullptr, 10);
    for (char c : std::string(60, 'x')) in.InputKey(static_cast<unsigned char>(c));
    // The charge follows the present length: 60 keys cost one line of 60, not the sum of every
    // length on the way, and 50 backspaces bring it down to a line of 10.
    EXPECT_EQ(platform::TheHeap().Used(), before + platform::Heap::LineCost(60));
    for (int i = 0; i < 50; ++i) in.InputKey(tk::key::kBackspace);
    EXPECT_EQ(platform::TheHeap().Used(), before + platform::Heap::LineCost(10));
  }
  EXPECT_EQ(platform::TheHeap().Used(), before);
}

}  // namespace
}  // namespace qx::channel::testing
