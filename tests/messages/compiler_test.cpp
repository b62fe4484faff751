/*
 * Checks the language compiler by compiling short sources and reading the bytes back through
 * MessageCatalog, which shows that writer and reader agree on the format. CompileOrFail adds a
 * complete block 99, because a source without one does not compile, and puts it last so that the
 * line numbers of the items stay the same. Sources meant to fail go straight to CompileLanguage,
 * which returns false, clears the output and lists the errors with their lines. ParseKeyName,
 * which turns key names into codes, is tested on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "messages/key_names.h"
#include "messages/language_compiler.h"
#include "messages/message_catalog.h"
#include "tests/messages/language_fixture.h"

namespace qx {
namespace {

using testing::Block99Source;
using testing::CompileOrFail;

TEST(KeyNamesTest, NamesGiveTheStationsKeyCodes) {
  // Keys without a character are 256 plus the PC's extended code: F1 is 256 + 59 = 315. Names
  // ignore case, but a single letter keeps its own, so Y and y differ. Bare digits are a code, as
  // 27 is Esc, while '1' in quotes is the character.
  const std::pair<const char*, int> cases[] = {
      {"Esc", 27},       {"enter", 13},      {"Tab", 9},         {"Shift-Tab", 271}, {"Backspace", 8},
      {"F1", 315},       {"F10", 324},       {"F11", 389},       {"F12", 390},       {"Shift-F1", 340},
      {"Alt-F1", 360},   {"Ctrl-F12", 394},  {"Alt-X", 301},     {"Alt-H", 291},     {"alt-a", 286},
      {"Alt-I", 279},    {"Alt-0", 385},     {"Alt-1", 376},     {"Ctrl-A", 1},      {"Home", 327},
      {"Del", 339},      {"Alt-Up", 408},    {"Shift-Up", 428},  {"Ctrl-PgUp", 388}, {"Ctrl-Down", 401},
      {"None", 0},       {"Y", 'Y'},         {"y", 'y'},         {"'1'", '1'},       {"27", 27},
      {"0x1B", 27},      {"65535", 65535},   {"\xC3\x84", 0x8E},  // Ä
  };
  for (const auto& [name, code] : cases) {
    // Starts at 0 for each name. None also gives 0, so the return value and not the code tells
    // success from failure.
    std::uint16_t got = 0;
    EXPECT_TRUE(ParseKeyName(name, &got)) << name;
    EXPECT_EQ(got, code) << name;
  }
  // These include a prefix without a key, 65536 as one more than 16 bits hold, and a character
  // that code page 437 lacks.
  for (const char* bad : {"", "Alt-", "F13", "Foo", "65536", "0x", "12a", "\xE6\x97\xA5"}) {
    std::uint16_t got = 0;
    EXPECT_FALSE(ParseKeyName(bad, &got)) << bad;
  }
}

TEST(CompilerTest, TextsAreConvertedAndEscaped) {
  // The source starts with a UTF-8 byte order mark, which must not become part of the first word.
  // Quotes around a whole text are removed and protect the blanks at its ends; message 5 goes on
  // after the closing quote, so its quotes stay. The tab, blank and carriage return that end
  // message 6 are dropped.
  const std::string file = CompileOrFail(
      "\xEF\xBB\xBFmessage 1 = \"  both ends  \"\n"
      "message 2 = raw \\x00\\xFF\\\\ \\\"q\\\" \\r\\n\\t end\n"
      "message 3 = ÄÖÜ äöü ß é ═║╔ ☺ °\n"
      "message 4 = \"\"\n"
      "message 5 = \"quoted\" inside\n"
      "message 6 = #### %1\t \r\n");
  MessageCatalog catalog;
  ASSERT_EQ(catalog.OpenBytes(file), MessageCatalog::kOpened);
  EXPECT_EQ(catalog.MessageText(1), "  both ends  ");
  // The length 19 is given because the fifth byte is zero and would end a plain C string.
  EXPECT_EQ(catalog.MessageText(2), std::string("raw \x00\xFF\\ \"q\" \r\n\t end", 19));
  EXPECT_EQ(catalog.MessageText(3), "\x8E\x99\x9A \x84\x94\x81 \xE1 \x82 \xCD\xBA\xC9 \x01 \xF8");
  // An empty text is still a defined one; a missing message would give kFileErrorText.
  EXPECT_EQ(catalog.MessageText(4), "");
  EXPECT_EQ(catalog.MessageText(5), "\"quoted\" inside");
  EXPECT_EQ(catalog.MessageText(6), "#### %1");
}

TEST(CompilerTest, TablesComeFirstAndGapsAreMissing) {
  std::string source;
  for (int n = 1; n <= 400; ++n) source += "message " + std::to_string(n) + " = text " + std::to_string(n) + "\n";
  source += "question 50 = q\ndialog 42 = d\n  window 1 1 20 10\n";
  const std::string file = CompileOrFail(source);
  const auto word = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(file[at]) | static_cast<std::uint8_t>(file[at + 1]) << 8);
  };
  // Header, then the question (50), block (99), message (400) and dialog (42) tables.
  EXPECT_EQ(word(0), 8u);
  // A table has as many entries as its highest number, so question 50 alone takes 50: 8 + 200 =
  // 208. The block table reaches 99 here, which puts the messages at 8 + 4 * 149 = 604.
  EXPECT_EQ(word(2), 8u + 4 * 50);
  EXPECT_EQ(word(4), 8u + 4 * (50 + 99));
  EXPECT_EQ(word(6), 8u + 4 * (50 + 99 + 400));

  MessageCatalog catalog;
  ASSERT_EQ(catalog.OpenBytes(file), MessageCatalog::kOpened);
  for (int n = 1; n <= 400; ++n) ASSERT_EQ(catalog.MessageText(n), "text " + std::to_string(n));
  EXPECT_EQ(catalog.ReadQuestion(50).title, "q");
  // Number 49 has an entry in the table but no item behind it, and reads as missing.
  EXPECT_EQ(catalog.ReadQuestion(49).lines.front(), kFileErrorText);
  EXPECT_EQ(catalog.ReadDialog(42).header.right, 20);
  EXPECT_EQ(catalog.ReadDialog(41).header.title, kFileErrorText);
  EXPECT_EQ(catalog.ReadHelp(98).lines.front(), kFileErrorText);
}

TEST(CompilerTest, QuestionsKeepNineButtonsAndAnswerWithSeven) {
  std::string source = "question 1 = Pick\n  text = one\n";
  for (int b = 1; b <= 9; ++b) source += "  button '" + std::to_string(b) + "' = ~" + std::to_string(b) + "\n";
  MessageCatalog catalog;
  ASSERT_EQ(catalog.OpenBytes(CompileOrFail(source)), MessageCatalog::kOpened);
  const Question question = catalog.ReadQuestion(1);
  ASSERT_EQ(question.buttons.size(), 9u);
  // Codes start at 9, so the seventh button answers 9 + 6 = 15. The two after it are kept with
  // their keys and labels but get 0, which is no answer.
  EXPECT_EQ(question.buttons[6].exitCode, 15);
  EXPECT_EQ(question.buttons[7].exitCode, 0);
  EXPECT_EQ(question.buttons[8].exitCode, 0);
  EXPECT_EQ(question.buttons[8].hotKey, '9');
  EXPECT_EQ(question.buttons[8].label, "~9");
}

struct ErrorCase {
  std::string source;
  // False leaves out the added block 99, for sources that test the check for its completeness.
  bool withBlock99;
  std::string expected;  // a part of the error text
};

TEST(CompilerTest, BadSourcesGiveErrorsWithLineNumbers) {
  const std::string dialog = "dialog 1 = D\n  window 1 1 60 20\n";
  // Removes the whole line with its newline. The search includes the equals sign, so it finds
  // neither "format 17 =" nor the text "format 7" behind the sign.
  std::string block99WithoutFormat7 = Block99Source();
  block99WithoutFormat7.erase(block99WithoutFormat7.find("format 7 ="),
                              block99WithoutFormat7.find('\n', block99WithoutFormat7.find("format 7 =")) + 1 -
                                  block99WithoutFormat7.find("format 7 ="));
  std::string tenButtons = "question 4 = t\n";
  for (int b = 0; b < 10; ++b) tenButtons += "  button Esc = x\n";

  const ErrorCase cases[] = {
      {"message 5 = a\nmessage 5 = b\n", true, "line 2: message 5 is already defined at line 1"},
      {"block 7\n  text = a\nhelp 7 = t\n", true, "line 3: block 7 is already defined at line 1"},
      {"fixed 1 = again\n", true, "is already defined at line 1"},
      {"message 1 = " + std::string(256, 'x') + "\n", true, "line 1: the text is 256 bytes long"},
      {"message 1 = C:\\QX\n", true, "line 1: unknown escape \\Q"},
      {"message 1 = bad \\x4\n", true, "line 1: \\x needs two hexadecimal digits"},
      {"message 1 = 日本\n", true, "line 1: a character that code page 437 does not have"},
      {"message 1 = \xFF\xFE\n", true, "line 1: a character that code page 437 does not have"},
      {"message 1\n", true, "line 1: a message needs '= text'"},
      {"message x = a\n", true, "line 1: message needs one number"},
      {"message 0 = a\n", true, "line 1: message number 0 is outside 1 to 16383"},
      {"mesage 1 = a\n", true, "line 1: unknown item 'mesage'"},
      {"  text = a\n", true, "line 1: an indented line outside any item"},
      {"message 1 = a\n  text = b\n", true, "line 2: this item takes no indented lines"},
      {"question 1 = t\n  butn Y = x\n", true, "line 2: unknown part 'butn' here (text, button)"},
      {"question 1 = t\n  button Foo = x\n", true, "line 2: unknown key 'Foo'"},
      {tenButtons, true, "line 11: a question has at most 9 buttons"},
      {"question 1 = t\n  text = \\x05abc\n", true, "line 2: a line here may not begin with a byte below 11"},
      {"help 1 = t\n  text = \\x15abc\n", true, "line 2: a line here may not begin with a byte below 22"},
      {"help 1 = t\n  link F1 = 70000\n", true, "line 2: bad link block '70000'"},
      {"block 99\n", true, "line 1: block 99 is made of the fixed, linkstate, format and tone entries"},
      {"dialog 3 = D\n  button at 1 1 = ok\n", true, "line 1: dialog 3 has no window line"},
      {"dialog 3 = D\n  window 10 1 5 20\n", true, "line 2: the window's left must lie before its right"},
      {dialog + "  text-field at 2 300 width 5\n", true, "line 3: bad control field: at 2 300 (0 to 255)"},
      {dialog + "  number-field at 1 1 width 5\n", true, "line 3: number-field needs 'range'"},
      {dialog + "  button at 1 1 width 3 = x\n", true, "line 3: bad control field: a button has no 'width'"},
      {dialog + "  number-field at 1 1 width 5 range 5 1\n", true, "line 3: bad control field: range 5 1"},
      {dialog + "  number-field at 1 1 width 5 range 0 3000000000\n", true, "line 3: bad control field: range"},
      {dialog + "  template-field at 1 1 mask \"" + std::string(26, '#') + "\"\n", true,
       "line 3: bad control field: the template is longer than 25 characters"},
      {dialog + "  template-field at 1 1 mask \"##\n", true, "line 3: a quoted text without its closing quote"},
      {dialog + "  list at 1 1 width 5 height 2 colour 3\n", true, "line 3: unknown control field 'colour'"},
      {dialog + "  button at 1 1 at 2 2\n", true, "line 3: 'at' is given twice"},
      {dialog + "  focus 3\n  button at 1 1 = ok\n", true, "line 3: bad control field: focus 3 but the dialog has 1"},
      {dialog + "  button at 1 1 = ok\n  item = x\n", true, "line 4: an item belongs right after"},
      {dialog + "  list at 1 1 width 5 height 2\n  item Y = x\n", true, "line 4: a list item is a line of text"},
      {dialog + "  number-field at 1 1 width 5 range 0 9 = " + std::string(250, 'x') + "\n", true,
       "line 3: the control's record would be 264 bytes"},
      {dialog + "  other 3 at 1 1\n", true, "line 3: write another kind as: other KIND"},
      {"tone 1 = 0x80 300\n", true, "line 1: bad tone byte '300'"},
      {"fixed 7 = x\n", true, "line 1: fixed number 7 is outside 1 to 6"},
      {"linkstate 16 = x\n", true, "line 1: linkstate number 16 is outside 0 to 15"},
      {"message 1 = a\n", false, "block 99 is incomplete, missing: fixed 1-6, linkstate 0-15, format 0-21, tone 1-13"},
      {"fixed 2 = x\nformat 21 = y\n", false, "missing: fixed 1, fixed 3-6, linkstate 0-15, format 0-20, tone 1-13"},
      {block99WithoutFormat7, false, "block 99 is incomplete, missing: format 7"},
      {"message 16383 = a\nquestion 16383 = b\n", true, "the tables need 131472 bytes but must fit in the first 64 KB"},
  };
  for (const ErrorCase& c : cases) {
    // Starts with content so that the check at the end proves that a failed compile clears the
    // output.
    std::string bytes = "left over", error;
    const std::string source = c.source + (c.withBlock99 ? "\n" + Block99Source() : "");
    EXPECT_FALSE(CompileLanguage(source, &bytes, &error)) << c.source;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "source:\n" << c.source << "error:\n" << error;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(CompilerTest, ReportsEveryErrorOnItsOwnLine) {
  std::string bytes, error;
  EXPECT_FALSE(CompileLanguage("message 1 = \\q\nmessage 2 = ok\nquestion 1 = t\n  button Nope = x\n" + Block99Source(),
                               &bytes, &error));
  EXPECT_EQ(error, "line 1: unknown escape \\q (write \\\\ for a backslash)\nline 4: unknown key 'Nope'");
}

}  // namespace
}  // namespace qx
