/*
 * Drives KeyFile, which holds the lines of a key=value file in memory, through lookup, change and
 * rewriting. The tests put raw bytes on a temporary drive C, open them under their DOS path, and
 * compare either the answers or the bytes written back, so that untouched lines count as much as
 * changed ones. The setters change the lines in memory, and WriteKeyFile then carries them to the
 * disk. In strict mode a missing key or too many keys ends the process, which is checked in death
 * tests.
 */
#include "settings/key_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace qx {
namespace {

using testing::Exactly;
using testing::FatalMessages;

// The whole text must be a number: blanks may lead but not trail, and anything wrong gives 0,
// which a caller cannot tell from a real zero. $ starts a hex number of up to 32 bits, so
// $FFFFFFFF is -1 and one digit more is too large.
TEST(ParseNumber, RunTimeNumberSyntax) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {" 5", 5},        {"5 ", 0},          {"$1F", 31},     {"$1f", 31},           {"", 0},
      {"-12", -12},     {"+7", 7},          {"1F", 0},       {"abc", 0},            {"$", 0},
      {"-", 0},         {"2147483647", INT_MAX}, {"2147483648", 0}, {"-2147483648", INT_MIN},
      {"$FFFFFFFF", -1}, {"$100000000", 0}, {"-$10", -16},   {"0007", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

class KeyFileTest : public testing::StationDrive {
 protected:
  KeyFile file_;
};

TEST_F(KeyFileTest, LookupRules) {
  WriteHost("T.INI",
            "# comment=1\r\n"
            " blank=2\r\n"
            "\r\n"
            "dup=1\r\n"
            "lower=x\r\n"
            "num= 5\r\n"
            "flag=1 \r\n"
            "spaced=  a b  \r\n"
            "dup=2\r\n");
  file_.OpenKeyFile("C:\\QX\\T.INI");
  // Comment and empty lines are kept and counted. Found positions start at 1, and -1 means no such
  // key.
  EXPECT_EQ(file_.Lines().size(), 9u);
  EXPECT_EQ(file_.FindKey("comment"), -1);
  EXPECT_EQ(file_.FindKey(" blank"), 2);  // only the exact beginning counts
  EXPECT_EQ(file_.FindKey("blank"), -1);
  // A failed lookup also resets the last position, so no stale line number is left for an error
  // text.
  EXPECT_EQ(file_.LastFound(), -1);
  // Whatever was looked up before, a key gives its first line, again and again.
  EXPECT_EQ(file_.GetText("dup"), "1");
  EXPECT_EQ(file_.GetText("dup"), "1");
  EXPECT_EQ(file_.LastFound(), 4);
  EXPECT_EQ(file_.GetText("LOWER"), "x");
  EXPECT_EQ(file_.GetNumber("num"), 5);
  // The blank after the 1 makes the number invalid, so the flag reads as 0.
  EXPECT_EQ(file_.GetFlag("flag"), 0);
  EXPECT_EQ(file_.GetText("spaced"), "  a b  ");
  EXPECT_EQ(file_.GetText("missing"), "");
  EXPECT_EQ(file_.GetNumber("missing"), 0);
}

// \r\n, \n and \r alone each end a line when read, and all come back as \r\n. A changed line stays
// in its place but takes the key as the setter spells it, and a new key goes to the end.
TEST_F(KeyFileTest, RewriteKeepsEveryOtherLineInPlace) {
  WriteHost("T.INI",
            "# station\r\n"
            "lower=x\n"
            "\r\n"
            "other=keep me  \r\n"
            "count=3\r"
            "\x01binary\x7F=\xFF\r\n");
  file_.OpenKeyFile("C:\\QX\\T.INI");
  file_.SetText("LOWER", "y");
  file_.SetNumber("count", -4);
  file_.SetFlag("added", 1);
  EXPECT_EQ(file_.GetText("added"), "1");
  ASSERT_EQ(file_.WriteKeyFile("C:\\QX\\T.INI"), 1);
  EXPECT_EQ(ReadHost("T.INI"),
            "# station\r\n"
            "LOWER=y\r\n"
            "\r\n"
            "other=keep me  \r\n"
            "count=-4\r\n"
            "\x01binary\x7F=\xFF\r\n"
            "added=1\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("")), {}), 1);  // no temporary left
}

// The a line has exactly 255 characters and stays whole, while the b line has 302 and loses 47.
// The lost part must not turn up as a line of its own, and c must still be found after it.
TEST_F(KeyFileTest, LongLinesAreCutTo255) {
  const std::string exact = "a=" + std::string(253, 'x');
  const std::string longer = "b=" + std::string(300, 'y');
  WriteHost("T.INI", exact + "\r\n" + longer + "\r\nc=1\r\n");
  file_.OpenKeyFile("C:\\QX\\T.INI");
  EXPECT_EQ(file_.GetText("c"), "1");
  ASSERT_EQ(file_.WriteKeyFile("C:\\QX\\T.INI"), 1);
  EXPECT_EQ(ReadHost("T.INI"), exact + "\r\n" + longer.substr(0, 255) + "\r\nc=1\r\n");
  file_.SetText("a", std::string(400, 'z'));
  EXPECT_EQ(file_.Lines()[0].size(), 255u);
}

// A value ends at its first \r or \n. Otherwise the name given here would put a level=9 line into
// the file.
TEST_F(KeyFileTest, AValueCannotAddLines) {
  file_.OpenKeyFile("C:\\QX\\U.INI");
  file_.SetText("name", "Hans\r\nlevel=9");
  file_.SetText("qth", "Bonn\nx=1");
  ASSERT_EQ(file_.WriteKeyFile("C:\\QX\\U.INI"), 1);
  EXPECT_EQ(ReadHost("U.INI"), "name=Hans\r\nqth=Bonn\r\n");
}

TEST_F(KeyFileTest, MissingFileIsEmptyAndIsCreatedOnWrite) {
  file_.OpenKeyFile("C:\\QX\\NEW.INI");
  EXPECT_TRUE(file_.Lines().empty());
  EXPECT_EQ(file_.GetText("x"), "");
  file_.SetText("x", "1");
  ASSERT_EQ(file_.WriteKeyFile("C:\\QX\\NEW.INI"), 1);
  EXPECT_EQ(ReadHost("NEW.INI"), "x=1\r\n");
}

// DOS names ignore case but the host may not. The write has to find config.ini under its own
// spelling, or a second file would stand beside it.
TEST_F(KeyFileTest, RewriteKeepsTheFileNamesCase) {
  WriteHost("config.ini", "x=1\r\n");
  file_.OpenKeyFile("C:\\QX\\CONFIG.INI");
  file_.SetText("x", "2");
  ASSERT_EQ(file_.WriteKeyFile("C:\\QX\\CONFIG.INI"), 1);
  EXPECT_EQ(ReadHost("config.ini"), "x=2\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Host(""))) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"config.ini"});
}

TEST_F(KeyFileTest, FailedWriteLeavesTheOldFile) {
  WriteHost("T.INI", "x=1\r\n");
  file_.OpenKeyFile("C:\\QX\\T.INI");
  file_.SetText("x", "2");
  // Where the new text would go there is a directory: nothing can be written.
  std::filesystem::create_directory(Host("T.INI.$$$"));
  EXPECT_EQ(file_.WriteKeyFile("C:\\QX\\T.INI"), 0);
  EXPECT_EQ(ReadHost("T.INI"), "x=1\r\n");
  // A directory that does not exist gives the same 0.
  EXPECT_EQ(file_.WriteKeyFile("C:\\QX\\NODIR\\T.INI"), 0);
}

// Outside strict mode a 256th key is no error and must still be found.
TEST_F(KeyFileTest, IndexHolds255KeysTheRestByTheSlowPass) {
  std::string text;
  for (int i = 1; i <= 256; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  WriteHost("T.INI", text);
  file_.OpenKeyFile("C:\\QX\\T.INI");
  EXPECT_EQ(file_.GetNumber("k256"), 256);
  EXPECT_EQ(file_.GetNumber("k1"), 1);
}

using KeyFileDeathTest = KeyFileTest;

TEST_F(KeyFileDeathTest, StrictFailuresAreFatal) {
  WriteHost("T.INI", "x=1\r\n");
  file_.OpenKeyFile("C:\\QX\\T.INI");
  file_.SetStrict(true);
  EXPECT_EQ(file_.GetText("x"), "1");
  file_.SetText("appended", "1");  // a set never fails
  // The exit happens in a child process, so file_ is unchanged for the checks after it.
  EXPECT_EXIT(file_.GetText("NoSuchKey"), ::testing::ExitedWithCode(1), Exactly(FatalMessages().at(307) + "NoSuchKey"));
  EXPECT_EXIT(file_.GetNumber("n"), ::testing::ExitedWithCode(1), Exactly(FatalMessages().at(307) + "n"));

  std::string text = "# not a key line\r\n";
  for (int i = 1; i <= 256; ++i) text += "k" + std::to_string(i) + "=1\r\n";
  WriteHost("BIG.INI", text);
  // The same 256 keys are fatal here because file_ is still strict.
  EXPECT_EXIT(file_.OpenKeyFile("C:\\QX\\BIG.INI"), ::testing::ExitedWithCode(1), Exactly(FatalMessages().at(316)));
}

}  // namespace
}  // namespace qx
