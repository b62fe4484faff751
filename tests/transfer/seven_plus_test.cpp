// 7plus parts captured from the text of a channel into the 7plus folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/transfer/transfer_fixture.h"

namespace qx::channel {
namespace {

// A part's start line as 7plus writes it: part, parts, name (12 columns),
// length, two check values and the line count in hex in columns 46-48.
std::string StartLine(int part, const std::string& name, const std::string& count) {
  char b[128];
  std::snprintf(b, sizeof b, " go_7+. %03d of %03d %-12s 0012345 1A2B %3s (7PLUS v2.2) ", part, part + 1, name.c_str(),
                count.c_str());
  return b;
}

std::string CodeLine(int n) { return "code line " + std::to_string(n) + " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; }

constexpr char kStop[] = " stop_7+. (TEST.P01/02) [DL2BBB]";

class SevenPlus : public TransferTest {};

TEST_F(SevenPlus, APartGoesIntoItsFileAndIsNoCommand) {
  const std::string start = StartLine(1, "TEST.ZIP", "004");
  std::string part = start + "\r";
  for (int n = 1; n <= 4; ++n) part += CodeLine(n) + "\r";
  part += std::string(kStop) + "\r";
  // In one delivery with lines before and after it, or line by line.
  for (bool oneDelivery : {true, false}) {
    std::filesystem::remove(dir_ + "/QX/SAVE/TEST.p01");
    wiring_.further.clear();
    const std::string all = "DIR\r" + part + "HELP\r";
    if (oneDelivery) {
      Deliver(*one_, all);
    } else {
      for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\r', at) + 1;
        Deliver(*one_, all.substr(at, end - at));
        at = end;
      }
    }
    std::string expected = start + "\r\n";
    for (int n = 1; n <= 4; ++n) expected += CodeLine(n) + "\r\n";
    expected += std::string(kStop) + "\r\n";
    EXPECT_EQ(Read("SAVE/TEST.p01"), expected) << oneDelivery;
    EXPECT_EQ(one_->user.fileactive, 0) << oneDelivery;
    EXPECT_EQ(one_->user.filepos, 6) << oneDelivery;
    EXPECT_EQ(wiring_.further, (std::vector<std::string>{"DIR", "HELP"})) << oneDelivery;
  }
}

TEST_F(SevenPlus, AnExistingPartIsKeptAndThatOneNotCaptured) {
  Put("SAVE/TEST.p02", "the first copy\r\n");
  Deliver(*one_, StartLine(2, "TEST.ZIP", "001") + "\r" + CodeLine(1) + "\r");
  EXPECT_EQ(Read("SAVE/TEST.p02"), "the first copy\r\n");
  EXPECT_EQ(one_->user.fileactive, 0);
  // Its lines are lines as any other.
  EXPECT_EQ(wiring_.further.size(), 2u);
}

TEST_F(SevenPlus, APartWithoutStopLineEndsAfterItsCount) {
  std::string lines = StartLine(3, "TEST.ZIP", "002") + "\r";
  for (int n = 1; n <= 30; ++n) lines += CodeLine(n) + "\r";
  Deliver(*one_, lines);
  EXPECT_EQ(one_->user.fileactive, 0);
  // The start line, the two it announced and the spare ones.
  EXPECT_EQ(one_->user.filepos, 2 + kSevenPlusSpareLines);
  EXPECT_EQ(wiring_.further.size(), 31u - (2 + kSevenPlusSpareLines));
  EXPECT_EQ(wiring_.further.front(), CodeLine(2 + kSevenPlusSpareLines));
}

TEST_F(SevenPlus, NamesFromTheLineStayInTheFolder) {
  struct Case {
    const char* name;  // columns 20-31
    int part;
    const char* file;  // in SAVE
  } cases[] = {
      {"REPORT.ZIP", 1, "REPORT.p01"}, {"A/B.ZIP", 10, "B.p0a"},   {"..\\..\\EV.ZIP", 2, "DL2BBB.p02"},
      {"C:WIN.ZIP", 255, "WIN.pff"},   {"*.ZIP", 3, "DL2BBB.p03"},
  };
  for (const Case& c : cases) {
    Deliver(*one_, StartLine(c.part, c.name, "001") + "\r" + kStop + "\r");
    EXPECT_TRUE(Exists(std::string("SAVE/") + c.file)) << c.name;
    EXPECT_EQ(one_->user.fileactive, 0) << c.name;
  }
  // Lines that only look like a start are not one.
  for (const std::string& line : {StartLine(0, "ZERO.ZIP", "001"), StartLine(4, "NOCOUNT.ZIP", "xyz"),
                                  StartLine(5, "SHORT.ZIP", "001").substr(0, 40)}) {
    Deliver(*one_, line + "\r");
    EXPECT_EQ(one_->user.fileactive, 0) << line;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ + "/QX/SAVE"), {}), 5);
}

TEST_F(SevenPlus, OffItCapturesNothing) {
  facts_.settings.Detect7p = false;
  Deliver(*one_, StartLine(1, "TEST.ZIP", "001") + "\r");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_FALSE(Exists("SAVE/TEST.p01"));
}

}  // namespace
}  // namespace qx::channel
