// The "#BIN#" header as this station and other programs write it, and the
// CRC the other programs put in it.
#include "channel/transfer/bin_header.h"

#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"

namespace qx::channel {
namespace {

TEST(BinHeader, ItemsOfBothFormsAndOfGarbage) {
  constexpr platform::DosDateTime kTime = 0x5A2C6B20;
  struct Case {
    const char* line;
    HeaderItems items;
  } cases[] = {
      // The station's own form and the other programs' form with a CRC.
      {"#BIN#2048#$5A2C6B20?#C:\\QX\\REM\\REPORT.BIN", {true, 2048, false, -1, kTime, "C:\\QX\\REM\\REPORT.BIN"}},
      {"#BIN#2048#|48879#$5A2C6B20#REPORT.BIN", {true, 2048, false, 48879, kTime, "REPORT.BIN"}},
      // Read from the first "#BIN#" on; a CRC of 0 says none.
      {"junk #BIN#7#|0#$1f#a.txt", {true, 7, false, -1, 0x1F, "a.txt"}},
      // Without a size the receive ends with the first data.
      {"#BIN###$5A2C6B20#NOSIZE.BIN", {true, -1, false, -1, kTime, "NOSIZE.BIN"}},
      {"#BIN#", {true, -1, false, -1, std::nullopt, ""}},
      // A lone item is a size and a name at once (the name then counts as none).
      {"#BIN#2048", {true, 2048, false, -1, std::nullopt, "2048"}},
      // A name beginning with a digit is still the name.
      {"#BIN#10#1STFILE.TXT", {true, 10, false, -1, std::nullopt, "1STFILE.TXT"}},
      // Sizes the station does not take.
      {"#BIN#-5#$1?#X", {true, -1, true, -1, 1u, "X"}},
      {"#BIN#99999999999#X", {true, -1, true, -1, std::nullopt, "X"}},
      {"#BIN#2147483648#X", {true, -1, true, -1, std::nullopt, "X"}},
      {"#BIN#12abc#X", {true, -1, true, -1, std::nullopt, "X"}},
      // A CRC or time that cannot be read is none; other items are ignored.
      {"#BIN#5#|70000#$123456789#other#X", {true, 5, false, -1, std::nullopt, "X"}},
      {"#BIN#5#|abc#$zz#X", {true, 5, false, -1, std::nullopt, "X"}},
      {"hello #OK#", {false, -1, false, -1, std::nullopt, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHeader(c.line), c.items) << c.line;
}

TEST(BinHeader, TheCrcOfTheOtherPrograms) {
  EXPECT_EQ(BinCrc("123456789"), 48879);
  // In pieces it is the same.
  EXPECT_EQ(BinCrc("6789", BinCrc("12345")), 48879);
  EXPECT_EQ(BinCrc(""), 0);
}

class MakeHeaderTest : public TransferTest {};

TEST_F(MakeHeaderTest, SizeTimeAndPathOfTheFileReadBack) {
  Put("REM/FILE.BIN", std::string(300, 'x'));
  ASSERT_EQ(dos::SetFileTime("C:\\QX\\REM\\FILE.BIN", 0x5A2C6B20), dos::kOk);
  const std::string header = MakeHeader("C:\\QX\\REM\\FILE.BIN");
  EXPECT_EQ(header, "#BIN#300#$5A2C6B20?#C:\\QX\\REM\\FILE.BIN");
  const HeaderItems items = ParseHeader(header);
  EXPECT_EQ(items.size, 300);
  EXPECT_EQ(items.time, 0x5A2C6B20u);
  EXPECT_EQ(MakeHeader("C:\\QX\\REM\\NONE.BIN"), "#BIN#0#$0?#C:\\QX\\REM\\NONE.BIN");
}

}  // namespace
}  // namespace qx::channel
