/*
 * Checks how the code table is read, from text in memory up to the file on the mapped drive and
 * the table shared by the program. Line n of the text holds the code of byte value n - 1, starting
 * in column 9. Parser tests damage one line of the crafted table and expect the exact error and
 * line numbers. The file tests write huffman.tbl into a temporary drive C first, then load it
 * through its DOS path.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "compress/decoder.h"
#include "compress/encoder.h"
#include "compress/table_loader.h"
#include "platform/dos.h"
#include "tests/compress/test_tables.h"

namespace qx::compress {
namespace {

using test_support::CraftedCode;
using test_support::ParseText;
using test_support::SplitLines;
using test_support::TableText;

TEST(CompressShippedTable, IsACompletePrefixFreeCodeOfAtMost16Bits) {
  std::string text = test_support::ShippedTableText();
  std::vector<std::string> lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 256u);  // the last one, for 255, is not read
  CodeTable table;
  ASSERT_TRUE(ParseText(text, &table).ok());
  // All 256 codes (255 included) fill the code space exactly.
  std::uint64_t space = 0;
  for (const std::string& line : lines) {
    // On a line shorter than eight characters this unsigned subtraction wraps to a huge value,
    // which the upper bound below catches.
    std::size_t length = line.size() - 8;
    ASSERT_GE(length, 1u);
    ASSERT_LE(length, 16u);
    // Each code claims 2^(16-length) of the 65536 patterns, so a sum of exactly 65536 leaves no
    // gap in a prefix-free code.
    space += std::uint64_t{1} << (16 - length);
  }
  EXPECT_EQ(space, std::uint64_t{1} << 16);
  // Built from text: the blank is cheap, control characters are not.
  EXPECT_LT(table.Length(' '), table.Length('Z'));
  EXPECT_LT(table.Length('e'), table.Length(0x01));
}

std::string WithLine(int line, const std::string& content) {
  std::vector<std::string> lines = SplitLines(TableText(CraftedCode));
  lines[line - 1] = content;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

struct DamageCase {
  const char* name;
  std::string text;
  TableError error;
  int line;
  // The second line of a clash, 0 when the error concerns a single line.
  int otherLine;
};

TEST(CompressTableParser, DamagedFiles) {
  std::string full = TableText(CraftedCode);
  const DamageCase cases[] = {
      {"empty file", "", TableError::kTooShort, 1, 0},
      {"254 lines", full.substr(0, full.rfind("comment")), TableError::kTooShort, 255, 0},
      {"nothing from column 9 on", WithLine(10, "comment "), TableError::kEmptyCode, 10, 0},
      {"short line", WithLine(200, "x"), TableError::kEmptyCode, 200, 0},
      {"a long code that is another one once cut to 16",
       WithLine(3, "comment " + CraftedCode(5) + "1"), TableError::kNotPrefixFree, 3, 6},
      {"two equal codes", WithLine(5, "comment 10"), TableError::kNotPrefixFree, 5, 98},
      {"a code that begins another", WithLine(250, "comment 1"), TableError::kNotPrefixFree, 98, 250},
      {"longer code under a shorter one", WithLine(1, "comment 1101"), TableError::kNotPrefixFree, 1, 99},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    CodeTable table;
    TableResult r = ParseText(c.text, &table);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.otherLine, c.otherLine);
    // A table that failed to parse must not pass for a usable one.
    EXPECT_FALSE(table.Loaded());
  }
}

TEST(CompressTableParser, ReadsTheFormatAsWritten) {
  // Any character but "1" is a zero bit; lines after the 255th are not read;
  // columns 1 to 8 may hold anything.
  std::string text = TableText([](int s) {
    std::string code = CraftedCode(s);
    for (char& c : code)
      if (c == '0') c = 'o';
    return code;
  });
  text.replace(0, 8, "\x01\x02 1111 ");
  text += "garbage line that is never looked at\r\n";
  CodeTable table;
  ASSERT_TRUE(ParseText(text, &table).ok());
  for (int s = 0; s < kCodedSymbols; ++s) {
    EXPECT_EQ(table.Entry(s).code, test_support::CraftedTable().Entry(s).code);
    EXPECT_EQ(table.Entry(s).mask, test_support::CraftedTable().Entry(s).mask);
  }
  // Value 255 has no code, shown by a zero mask and length; the encoder sends data containing it
  // plain.
  EXPECT_EQ(table.Entry(255).mask, 0);
  EXPECT_EQ(table.Length(255), 0);
}

TEST(CompressTableParser, OnlyTheFirst16CodeCharactersCount) {
  // 17 and more characters: the code is the first 16 of them, 16 bits long.
  CodeTable table;
  ASSERT_TRUE(ParseText(WithLine(3, "comment 1111111111111111101x"), &table).ok());
  EXPECT_EQ(table.Length(2), 16);
  EXPECT_EQ(table.Entry(2).mask, 0xFFFF);
  EXPECT_EQ(table.Entry(2).code, 0xFFFF);
  // Byte value 2 now has sixteen one bits, and seven times 10 adds 14: 30 bits in four bytes, five
  // with the head. The array is larger than the data because encoding needs a spare byte.
  std::array<std::uint8_t, 16> frame{2, 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
  std::uint16_t count = 8;
  ASSERT_TRUE(Encode(table, frame, count));
  ASSERT_EQ(count, 5);  // the count byte, then 16 one bits and seven times 10
  EXPECT_EQ(frame[0], 7);
  EXPECT_EQ(frame[1], 0xFF);
  EXPECT_EQ(frame[2], 0xFF);
  EXPECT_EQ(frame[3], 0xAA);
  ASSERT_TRUE(Decode(table, frame, count));
  EXPECT_EQ(count, 8);
  EXPECT_EQ(frame[0], 2);
  EXPECT_EQ(frame[7], 'a');
}

// Gives each test a drive C of its own; the process id in the directory name keeps parallel runs
// apart.
class CompressTableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qx-compress-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "QX");
    dos::MapDrive('C', dir_.string());
  }
  void TearDown() override {
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& text) {
    // Binary mode keeps the line ends exactly as given, which the line-end test depends on. The
    // lower-case name is found although the tests ask for HUFFMAN.TBL.
    std::ofstream(dir_ / "QX" / "huffman.tbl", std::ios::binary) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(CompressTableFile, ShippedTableLoadsWithAnyLineEnds) {
  std::string text = test_support::ShippedTableText();
  // One copy without carriage returns and one without line feeds; all three must yield the same
  // codes.
  std::string lf, cr;
  for (char c : text) {
    if (c != '\r') lf += c;
    if (c != '\n') cr += c;
  }
  for (const std::string* t : {&text, &lf, &cr}) {
    Write(*t);
    CodeTable table;
    TableResult r = ReadCodeTable("C:\\QX\\HUFFMAN.TBL", &table);
    ASSERT_TRUE(r.ok());
    for (int s = 0; s < kCodedSymbols; ++s)
      EXPECT_EQ(table.Entry(s).code, test_support::ShippedTable().Entry(s).code);
  }
}

TEST_F(CompressTableFile, ErrorTexts) {
  CodeTable table;
  TableResult missing = ReadCodeTable("C:\\QX\\NONE.TBL", &table);
  EXPECT_EQ(missing.error, TableError::kCannotOpen);
  std::string text = TableErrorText(missing, "C:\\QX\\NONE.TBL");
  EXPECT_TRUE(text.ends_with("C:\\QX\\NONE.TBL")) << text;

  Write(WithLine(42, "comment "));
  TableResult empty = ReadCodeTable("C:\\QX\\HUFFMAN.TBL", &table);
  EXPECT_TRUE(TableErrorText(empty, "C:\\QX\\HUFFMAN.TBL").ends_with("42"));
  EXPECT_EQ(TableErrorText({TableError::kNotPrefixFree, 5, 98}, "C:\\QX\\HUFFMAN.TBL"),
            "C:\\QX\\HUFFMAN.TBL: the codes in lines 5 and 98 are not prefix-free");
}

TEST_F(CompressTableFile, LoadFailureIsFatal) {
  Write(WithLine(5, "comment 10"));
  // The exit happens in a child process of the death test, so this process goes on with its own
  // shared table untouched.
  EXPECT_EXIT(LoadCodeTable("C:\\QX\\HUFFMAN.TBL"), ::testing::ExitedWithCode(1),
              "lines 5 and 98 are not prefix-free");
  // This needs the shared table to be still unloaded here, so no earlier test in the same process
  // may load it.
  EXPECT_FALSE(TheCodeTable().Loaded());
  Write(TableText(CraftedCode));
  LoadCodeTable("C:\\QX\\HUFFMAN.TBL");
  EXPECT_TRUE(TheCodeTable().Loaded());
  // The crafted code of 'a' is 10, two bits, which shows the table came from the file just
  // written.
  EXPECT_EQ(TheCodeTable().Length('a'), 2);
}

}  // namespace
}  // namespace qx::compress
