// Checks the compiled English language file against what the station's code
// relies on (messages/text_contract.h): every named text exists with its
// kind, no text names an argument the code does not pass, filled texts fit
// where they are shown, and every dialog holds the controls the code reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "messages/message_catalog.h"
#include "messages/text_contract.h"

namespace qx {
namespace {

using namespace qx::text;

// These are the limits the texts are measured against, in character cells.
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kQuestionLine = 70;  // the box cuts its lines there
constexpr int kHelpLine = 73;      // the widest help window's inside

// Takes the build folder from the environment, or the compiled-in one when the variable is unset
// or empty. A file that cannot be read gives an empty string, which SetUp turns into a failure.
std::string ReadLanguageFile() {
  const char* dir = std::getenv("QX_BINARY_DIR");
  if (dir == nullptr || *dir == '\0') dir = QX_DEFAULT_BINARY_DIR;
  std::ifstream in(std::string(dir) + "/data/language/ENGLISH.LNG", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int HexValue(char c) {
  // The digits start at 1 because "0" must reach the last line and select argument 1; A to F give
  // 10 to 15 in either case.
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 1;  // "0" and anything else select argument 1
}

// The highest argument a template names, scanned as Fill scans it.
int HighestPlaceholder(const std::string& t) {
  int highest = 0;
  std::size_t i = 0;
  // A placeholder needs a character after its sign, so the scan ends before the last one and a
  // single % at the end names nothing.
  while (i + 1 < t.size()) {
    if (t[i] == '%') {
      highest = std::max(highest, HexValue(t[i + 1]));
      i += 2;
    } else if (t[i] == '#') {
      // Finds the end of the run; the character behind it selects the argument. In "##3" the run
      // ends at index 2, argument 3 is read and the scan goes on at index 3. A run that reaches
      // the end of the text names nothing.
      std::size_t end = i;
      while (end < t.size() && t[end] == '#') ++end;
      if (end < t.size()) highest = std::max(highest, HexValue(t[end]));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return highest;
}

// The arguments a template names, scanned as Fill scans it.
std::set<int> UsedPlaceholders(const std::string& t) {
  // A set shows gaps that the highest number hides: "%3 %1" has 3 as its highest but never uses
  // argument 2.
  std::set<int> used;
  std::size_t i = 0;
  while (i + 1 < t.size()) {
    if (t[i] == '%') {
      used.insert(HexValue(t[i + 1]));
      i += 2;
    } else if (t[i] == '#') {
      std::size_t end = i;
      while (end < t.size() && t[end] == '#') ++end;
      if (end < t.size()) used.insert(HexValue(t[end]));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return used;
}

// Each argument as wide as the station makes it.
std::string WidestArguments(const Arguments& a) {
  // Builds the argument string in the form Fill takes, with | between the arguments: widths 3 and
  // 2 give "WWW|WW".
  std::string joined;
  for (int k = 0; k < a.count; ++k) {
    if (k > 0) joined += '|';
    joined += std::string(a.widths[static_cast<std::size_t>(k)], 'W');
  }
  return joined;
}

// The ~ marks set off the hot key in a label and take no cell on the screen, so "~F10~" counts as
// 3.
int Visible(const std::string& label) {
  return static_cast<int>(std::count_if(label.begin(), label.end(), [](char c) { return c != '~'; }));
}

// Fills a template and reports what is wrong with it, or "".
std::string CheckTemplate(const std::string& t, const Arguments& a, int fit) {
  // The catalog can hand back its error text in place of a message, so that text counts as missing
  // too. The argument numbers are checked before filling, so a wrong number is reported as such
  // and not as a wrong width.
  if (t.empty() || t == kFileErrorText) return "missing or empty";
  if (HighestPlaceholder(t) > a.count) {
    return "names argument " + std::to_string(HighestPlaceholder(t)) + " of " + std::to_string(a.count);
  }
  const std::string filled = Fill(t, WidestArguments(a));
  if (static_cast<int>(filled.size()) > fit) {
    return "'" + filled + "' is " + std::to_string(filled.size()) + " wide, room for " + std::to_string(fit);
  }
  return {};
}

// Opens the language file anew for each test. The assertions in SetUp are fatal, so a missing or
// unreadable file fails there and the test body does not run on an empty catalog.
class EnglishFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bytes = ReadLanguageFile();
    ASSERT_FALSE(bytes.empty()) << "ENGLISH.LNG not found under QX_BINARY_DIR";
    ASSERT_EQ(catalog_.OpenBytes(bytes), MessageCatalog::kOpened);
  }
  MessageCatalog catalog_;
};

TEST_F(EnglishFile, MessagesTakeTheirArgumentsAndFit) {
  for (const MessageContract& m : kMessages) {
    EXPECT_EQ(CheckTemplate(catalog_.MessageText(m.number), m.arguments, m.fit), "") << "message " << m.number;
  }
  // Fatal texts get their detail appended; they must not end glued to it.
  for (int n : {kMsgCodeTableMissing, kMsgCodeTableEmptyCode, kMsgBadTncType, kMsgMissingKey, kMsgChannelPortZero,
                kMsgChannelPortTooHigh, kMsgTooFewTncChannels}) {
    // The emptiness test comes first because back() and front() may not be called on an empty
    // string.
    const std::string t = catalog_.MessageText(n);
    EXPECT_TRUE(!t.empty() && t.back() == ' ') << "message " << n << ": '" << t << "'";
  }
  // Spy notes follow "sender:", channel entries their two-digit number.
  for (int n : {kMsgSpyConnectRequest, kMsgSpyDisconnectRequest, kMsgSpyAcknowledge, kMsgSpyDisconnectedMode,
                kMsgChannelEntry}) {
    const std::string t = catalog_.MessageText(n);
    EXPECT_TRUE(!t.empty() && t.front() == ' ') << "message " << n << ": '" << t << "'";
  }
}

// Texts whose every argument is something the reader needs: a log or a
// note that leaves out a field loses it for good.
TEST_F(EnglishFile, RecordsAndNoticesUseEveryArgument) {
  // The sets must be equal, so a missing argument fails as well as one beyond the count. With
  // three arguments the text has to name exactly 1, 2 and 3.
  auto uses = [](const std::string& t, const Arguments& a) {
    std::set<int> want;
    for (int k = 1; k <= a.count; ++k) want.insert(k);
    return UsedPlaceholders(t) == want;
  };
  for (const MessageContract& m : kMessages) {
    // Some messages are chosen by a range of numbers. A message whose number falls inside such a
    // range is held to this rule as well, so the order of the constants matters here.
    const bool whole = m.number == kMsgLogStart || m.number == kMsgLogEnd || m.number == kMsgSpyNoteStart ||
                       m.number == kMsgSpyNoteStop || m.number == kMsgTrafficHeader ||
                       m.number == kMsgParameterSend || m.number == kMsgChannelChoice ||
                       (m.number >= kMsgLinesToNotepad && m.number <= kMsgLinesSavedReceiving) ||
                       (m.number >= kMsgScriptElseOpen && m.number <= kMsgScriptTooLong);
    if (!whole) continue;
    const std::string t = catalog_.MessageText(m.number);
    EXPECT_TRUE(uses(t, m.arguments)) << "message " << m.number << ": '" << t << "'";
  }
  for (const FormatContract& f : kFormats) {
    const bool whole = (f.number >= kFmtHeardAgain && f.number <= kFmtHeardTitle) || f.number == kFmtPortTitle ||
                       f.number == kFmtTimedEntry;
    if (!whole) continue;
    const std::string t = catalog_.FormatText(f.number);
    EXPECT_TRUE(uses(t, f.arguments)) << "format " << f.number << ": '" << t << "'";
  }
}

// The code tells the answers apart by exit code, so the number and the order of the buttons are
// part of the contract; their wording is free as long as it fits.
TEST_F(EnglishFile, QuestionsOfferTheAnswersTheCodeReads) {
  for (const QuestionContract& q : kQuestions) {
    SCOPED_TRACE("question " + std::to_string(q.number));
    const qx::Question box = catalog_.ReadQuestion(q.number);
    ASSERT_FALSE(box.damaged);
    ASSERT_FALSE(box.lines.empty());
    EXPECT_EQ(CheckTemplate(box.title, q.arguments, kQuestionLine), "");
    for (const std::string& line : box.lines) {
      if (line == " ") continue;  // an empty line
      EXPECT_EQ(CheckTemplate(line, q.arguments, kQuestionLine), "");
    }
    // Title and lines are filled with the same arguments. The button count is fatal when wrong,
    // since the checks below take each button by its place.
    ASSERT_EQ(static_cast<int>(box.buttons.size()), q.buttons);
    int widest = 0;
    std::set<std::uint16_t> keys;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
      // Exit codes must rise by one from kAnswerFirst in the order of the buttons; two buttons
      // swapped in the file would swap the answers.
      EXPECT_EQ(box.buttons[i].exitCode, kAnswerFirst + static_cast<int>(i));
      EXPECT_GT(Visible(box.buttons[i].label), 0);
      // insert reports false in second when the key is already in the set, which is how a repeated
      // hot key shows up.
      EXPECT_TRUE(keys.insert(box.buttons[i].hotKey).second) << "hot key used twice";
      widest = std::max(widest, Visible(box.buttons[i].label) + 2);
    }
    // All buttons are as wide as the widest, side by side in the box.
    EXPECT_LE(q.buttons * widest + q.buttons - 1, kScreenColumns - 4);
  }
  // The box answers Esc itself (leaving, for this question): a button keyed
  // Esc would promise something else.
  for (const QuestionButton& b : catalog_.ReadQuestion(kQstLeaveWithNotepad).buttons) {
    EXPECT_NE(b.hotKey, 27) << b.label;
  }
}

// Works in two passes: first the links are followed from the index to collect the blocks that can
// be reached, then each text the code names is checked by itself and against that set.
TEST_F(EnglishFile, HelpTextsAreCompleteAndLinked) {
  std::set<int> named(std::begin(kHelpTexts), std::end(kHelpTexts));
  std::set<int> reached = {kHelpIndex};
  std::vector<int> todo = {kHelpIndex};
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    for (const HelpLink& link : catalog_.ReadHelp(n).links) {
      // A block goes on the list only the first time it is met, so pages that link to each other
      // do not keep the loop running.
      if (reached.insert(link.block).second) todo.push_back(link.block);
    }
  }
  for (int n : named) {
    SCOPED_TRACE("help text " + std::to_string(n));
    const qx::HelpText help = catalog_.ReadHelp(n);
    ASSERT_FALSE(help.damaged);
    EXPECT_FALSE(help.title.empty());
    EXPECT_GE(help.lines.size(), 2u);
    for (const std::string& line : help.lines) EXPECT_LE(static_cast<int>(line.size()), kHelpLine) << line;
    std::set<std::uint16_t> keys;
    for (const HelpLink& link : help.links) {
      EXPECT_TRUE(keys.insert(link.key).second) << "link key used twice";
      // A link may lead only to a block listed in kHelpTexts, since those are the ones this test
      // checks for being complete.
      EXPECT_TRUE(named.count(link.block) == 1) << "link to " << link.block << ", which is no help text";
    }
    // The index is exempt because it is where the walk starts; other pages must offer at least one
    // link onward.
    if (n != kHelpIndex) {
      EXPECT_FALSE(help.links.empty()) << "a page without links";
    }
    EXPECT_TRUE(reached.count(n) == 1) << "not reachable from the index";
  }
}

// The cells a control takes inside its dialog window.
struct Box {
  // Both ends belong to the box: a control in one cell has left equal to right and top equal to
  // bottom.
  int left, top, right, bottom;
};

// Gives the cells a control covers, worked out by its kind. Fields stand to the right of their
// label on one row, so both widths add up; a button takes its visible label only. The 1 is taken
// off because the right edge is inclusive: a button at column 5 showing "OK" covers 5 to 6.
Box Extent(const DialogControl& c) {
  switch (c.kind) {
    case kButton:
      return {c.column, c.row, c.column + Visible(c.label) - 1, c.row};
    case kTextField:
      return {c.column, c.row, c.column + Visible(c.label) + c.FieldWidth() - 1, c.row};
    case kNumberField:
      return {c.column, c.row, c.column + Visible(c.label) + c.width - 1, c.row};
    case kTemplateField:
      return {c.column, c.row, c.column + Visible(c.label) + static_cast<int>(c.inputTemplate.size()) - 1, c.row};
    default:
      // Kinds not named above carry their own width and height, and these are the only ones that
      // can cover more than one row.
      return {c.column, c.row, c.column + c.width - 1, c.row + c.height - 1};
  }
}

// The comparisons include equality because the edges are inclusive: columns 1 to 5 and 5 to 9
// share a cell, 1 to 5 and 6 to 9 do not.
bool Overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The code reads the controls by position, so kinds and order must match the contract exactly,
// while buttons are counted apart from the fields and may stand anywhere among them.
TEST_F(EnglishFile, DialogsHoldTheControlsTheCodeReadsAndFitTheScreen) {
  for (const DialogContract& want : kDialogs) {
    SCOPED_TRACE("dialog " + std::to_string(want.number));
    const qx::Dialog d = catalog_.ReadDialog(want.number);
    ASSERT_FALSE(d.damaged);
    const DialogHeader& h = d.header;
    EXPECT_GE(h.left, 1);
    EXPECT_GE(h.top, 1);
    EXPECT_LE(h.right, kScreenColumns);
    EXPECT_LE(h.bottom, kScreenRows);
    // The frame takes one cell on each side: a window from column 10 to 50 leaves 39 inside. The
    // title gets two less than that.
    const int innerWidth = h.right - h.left - 1;
    const int innerHeight = h.bottom - h.top - 1;
    EXPECT_EQ(CheckTemplate(h.title, want.title, innerWidth - 2), "");
    // The focus counts controls from 1, buttons included.
    EXPECT_GE(h.focus, 1);
    EXPECT_LE(h.focus, static_cast<int>(d.controls.size()));

    std::vector<int> kinds;
    std::vector<const DialogControl*> fields;
    int buttons = 0;
    for (const DialogControl& c : d.controls) {
      if (c.kind == kButton) {
        // The code expected depends on the buttons met so far, not on the index among all
        // controls.
        EXPECT_EQ(c.exitCode, kAnswerFirst + buttons) << c.label;
        ++buttons;
      } else {
        kinds.push_back(c.kind);
        fields.push_back(&c);
      }
    }
    // Only the first controlCount places of the contract's array are in use; the rest must not
    // take part in the comparison.
    const std::vector<int> expected(want.controls.begin(), want.controls.begin() + want.controlCount);
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(buttons, want.buttons);
    // Runs to the shorter of the two lists, because the comparison of kinds above does not stop
    // the test when the lengths differ.
    for (std::size_t i = 0; i < fields.size() && i < expected.size(); ++i) {
      const DialogControl& c = *fields[i];
      // An item count of 0 in the contract means that no number is demanded for that control.
      if (want.items[i] > 0) {
        EXPECT_EQ(static_cast<int>(c.items.size()), want.items[i]) << c.label;
      }
      if (c.kind == kCheckBoxGroup || c.kind == kRadioGroup) {
        // A group shows all its items below its title row.
        EXPECT_LE(static_cast<int>(c.items.size()), c.height - 1) << c.label;
        for (const DialogItem& item : c.items) EXPECT_LE(Visible(item.label), c.width - 4) << item.label;
      }
    }

    std::vector<Box> boxes;
    for (const DialogControl& c : d.controls) {
      const Box b = Extent(c);
      // Positions inside a dialog count from 1, so the last usable column is innerWidth itself.
      EXPECT_TRUE(b.left >= 1 && b.top >= 1 && b.right <= innerWidth && b.bottom <= innerHeight)
          << "control '" << c.label << "' reaches " << b.right << "," << b.bottom << " in " << innerWidth << "x"
          << innerHeight;
      // Each control is compared with those before it, so every pair is looked at once and a
      // control is never compared with itself.
      for (const Box& other : boxes) EXPECT_FALSE(Overlap(b, other)) << "control '" << c.label << "' overlaps";
      boxes.push_back(b);
    }
  }
}

TEST_F(EnglishFile, PickListsAndColourListHoldWhatTheCodeTakesFromThem) {
  for (int n : {kDlgPickKeywords, kDlgPickSetCmd, kDlgPickDateCodes, kDlgPickTextVars}) {
    const qx::Dialog d = catalog_.ReadDialog(n);
    ASSERT_FALSE(d.controls.empty());
    ASSERT_FALSE(d.controls[0].items.empty()) << "dialog " << n;
    for (const DialogItem& item : d.controls[0].items) {
      // The notepad types the entry's text before its first 0xB3, without
      // trailing blanks.
      const std::size_t bar = item.label.find('\xB3');
      // This must be fatal: the search below starts at bar - 1 and needs a real position.
      ASSERT_NE(bar, std::string::npos) << "dialog " << n << ": " << item.label;
      // In "ABC  " followed by the bar at index 5, the last character that is not blank is at 2,
      // so "ABC" is typed. With only blanks before the bar the search gives npos, npos + 1 is 0,
      // and the empty text fails the next check.
      const std::string typed = item.label.substr(0, item.label.find_last_not_of(' ', bar - 1) + 1);
      EXPECT_FALSE(typed.empty() || typed[0] == ' ') << "dialog " << n << ": " << item.label;
    }
  }
  // The layout dialog rebuilds each colour item from the label before "=".
  const qx::Dialog layout = catalog_.ReadDialog(kDlgLayout);
  ASSERT_FALSE(layout.controls.empty());
  for (const DialogItem& item : layout.controls[0].items) {
    EXPECT_NE(item.label.find('='), std::string::npos) << item.label;
    // The rebuilt item puts six characters from the sign onward, as in "=14  1", so the label
    // before it must leave room for them.
    EXPECT_LE(static_cast<int>(item.label.find('=')) + 6, layout.controls[0].width - 1) << item.label;
  }
  // Items 1..33 are the screen colours, 34..53 the toolkit's look: a label
  // names what the station paints with that entry.
  struct Role {
    int item;
    const char* word;
  };
  const Role roles[] = {{14, "Window text"}, {19, "Input"},    {23, "Clock glyphs"}, {24, "Clock figures"},
                        {25, "Popup: frame"}, {26, "Popup: title"}, {27, "message line"},
                        {28, "Dialogs: frame"}, {29, "hot"}, {30, "Dialogs: body"},
                        {31, "Help: frame"}, {32, "Help: text"}, {33, "Help: link"},
                        {34, "window frame"}, {42, "dialog frame"}, {53, "help link"}};
  const std::vector<DialogItem>& items = layout.controls[0].items;
  for (const Role& r : roles) {
    // Item numbers count from 1 and the vector from 0; the fatal check keeps the index below in
    // range.
    ASSERT_LE(r.item, static_cast<int>(items.size()));
    EXPECT_NE(items[static_cast<std::size_t>(r.item - 1)].label.find(r.word), std::string::npos)
        << "colour item " << r.item << ": " << items[static_cast<std::size_t>(r.item - 1)].label;
  }
}

TEST_F(EnglishFile, PickerLabelsComeInTheirOrder) {
  // The labels have no numbers of their own: they are read one after the other from the start of
  // the block, so the place in the file decides which label is which.
  catalog_.SeekBlock(kBlockPickerLabels);
  std::vector<std::string> labels;
  for (int i = 0; i < kPickerLabels; ++i) labels.push_back(catalog_.ReadString());
  for (const std::string& label : labels) EXPECT_FALSE(label.empty() || label == kFileErrorText);
  // OK, Cancel, Help and the path-list button are buttons of at most 25.
  for (int button : {0, 1, 2, 7}) EXPECT_LE(labels[static_cast<std::size_t>(button)].size(), 25u);
  // rfind with start 0 can only match at the beginning, so this tests the prefix.
  EXPECT_EQ(labels[7].rfind("~F10~", 0), 0u) << "the path-list button names its key";
}

// The heard-list line: fields 1..A, "%d" at natural length, "#...d" padded;
// the last character is not shown.
int HeardLineWidth(const std::string& t, int* highest) {
  int width = 0;
  *highest = 0;
  std::size_t i = 0;
  // Stops before the last character, which gives it no width, in line with what the list shows.
  while (i + 1 < t.size()) {
    std::size_t end = i;
    if (t[i] == '%') {
      const int field = HexValue(t[i + 1]);
      *highest = std::max(*highest, field);
      // A field number above 10 has no entry in the width table and adds nothing here; it still
      // raises highest, and the caller fails on that.
      width += field <= 10 ? kHeardFieldWidths[static_cast<std::size_t>(field - 1)] : 0;
      i += 2;
      continue;
    }
    while (end + 1 < t.size() && t[end] == '#') ++end;
    if (end > i) {
      *highest = std::max(*highest, HexValue(t[end]));
      // Only the # signs count, not the character that selects the field: "#####7" is 5 columns
      // wide.
      width += static_cast<int>(end - i);
      i = end + 1;
      continue;
    }
    // Anything else is a plain character of one column.
    ++width;
    ++i;
  }
  return width;
}

TEST_F(EnglishFile, BlockNinetyNineIsCompleteAndFits) {
  for (int n = 1; n <= MessageCatalog::kFixedTexts; ++n) EXPECT_FALSE(catalog_.FixedText(n).empty()) << n;
  // Link states are numbered from 0, while the fixed texts, formats and tone sequences start at 1.
  for (int n = 0; n < MessageCatalog::kLinkStates; ++n) {
    const std::string& name = catalog_.LinkStateName(n);
    EXPECT_TRUE(!name.empty() && name.size() <= width::kStateName) << n << ": '" << name << "'";
  }
  for (const FormatContract& f : kFormats) {
    // The heard entry has its own fields and drops its last character, so CheckTemplate does not
    // suit it; HeardLineWidth measures it below.
    if (f.number == kFmtHeardEntry) continue;
    EXPECT_EQ(CheckTemplate(catalog_.FormatText(f.number), f.arguments, f.fit), "") << "format " << f.number;
  }
  int highest = 0;
  EXPECT_LE(HeardLineWidth(catalog_.FormatText(kFmtHeardEntry), &highest), kScreenColumns - 2);
  EXPECT_LE(highest, 10);
  EXPECT_GE(highest, 8) << "the heard list shows at least the call";
  for (int n = 1; n <= MessageCatalog::kToneSequences; ++n) {
    const std::string& tone = catalog_.ToneSequence(n);
    // Fatal, because back() below needs at least one character.
    ASSERT_FALSE(tone.empty()) << "tone " << n;
    // A sequence that does not end in silence leaves the speaker on.
    EXPECT_EQ(static_cast<unsigned char>(tone.back()), 0x80) << "tone " << n;
    EXPECT_LE(tone.size(), 40u) << "tone " << n;
  }
}

}  // namespace
}  // namespace qx
