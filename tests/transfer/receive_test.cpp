// Receives: a station that uploads on its own, a script's receive that
// awaits a header, what the header and the disk allow, and the file each
// one leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "channel/transfer/bin_header.h"
#include "channel/transfer/script_transfers.h"
#include "tests/transfer/transfer_fixture.h"

namespace qx::channel {
namespace {

class Receive : public TransferTest {
 protected:
  // Every file below the drive's QX folder outside COMMAND, relative.
  std::vector<std::string> FilesOutside(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
      if (!e.is_regular_file()) continue;
      const std::string relative = std::filesystem::relative(e.path(), dir_ + "/QX").string();
      if (relative.rfind(folder + "/", 0) != 0) found.push_back(relative);
    }
    return found;
  }
};

TEST_F(Receive, AnUploadLandsByteExactUnderAPlainName) {
  Put("REM/DL2BBB.004", "earlier upload");
  Put("REM/DL2BBB.$01", "a log");
  const std::string data("a\r\n\0b\xff\r", 7);
  struct Case {
    const char* name;  // as the header gives it
    const char* file;  // where it lands in REM
  } cases[] = {
      {"REPORT.BIN", "REPORT.BIN"}, {"../../X", "X"},          {"C:\\WINDOWS\\EVIL.EXE", "EVIL.EXE"},
      {"a/b\\c:d.txt", "d.txt"},    {"", "DL2BBB.005"},        {"123", "DL2BBB.006"},
      {"bad*name", "DL2BBB.007"},   {"\x01tab", "DL2BBB.008"}, {"..", "DL2BBB.009"},
      {"dir\\", "DL2BBB.010"},
  };
  for (const Case& c : cases) {
    wiring_.events.clear();
    Deliver(*one_, "#BIN#7#$5A2C6B20?#" + std::string(c.name) + "\r");
    EXPECT_EQ(Sent(*one_), "#OK#\r") << c.name;
    Deliver(*one_, data.substr(0, 3));
    Deliver(*one_, data.substr(3));
    EXPECT_EQ(Read(std::string("REM/") + c.file), data) << c.name;
    EXPECT_EQ(one_->user.fileactive, 0) << c.name;
    EXPECT_EQ(wiring_.events, std::vector<std::string>{"BINRX_OK"}) << c.name;
    EXPECT_EQ(one_->scriptVariables[0], c.file) << c.name;
    EXPECT_EQ(one_->scriptVariables[1], "7") << c.name;
  }
  // The data was never taken for lines.
  EXPECT_TRUE(wiring_.further.empty());
  EXPECT_EQ(FilesOutside("REM"), std::vector<std::string>{});
}

TEST_F(Receive, TheCrcOfTheHeaderIsCheckedAndTheTimeKept) {
  struct Case {
    const char* header;
    const char* verdict;
  } cases[] = {
      {"#BIN#9#|48879#$5A2C6B20#A.BIN", "OK"},
      {"#BIN#9#|1234#$5A2C6B20#B.BIN", "CRC ERROR"},
      {"#BIN#9#$5A2C6B20?#C.BIN", ""},
  };
  for (const Case& c : cases) {
    Deliver(*one_, std::string(c.header) + "\r");
    Deliver(*one_, "123456789");
    EXPECT_EQ(one_->user.fileactive, 0) << c.header;
    EXPECT_EQ(one_->scriptVariables[2], c.verdict) << c.header;
    platform::DosDateTime time = 0;
    dos::GetFileTime(one_->user.Filename, &time);
    EXPECT_EQ(time, 0x5A2C6B20u) << c.header;
  }
}

TEST_F(Receive, WhatTheHeaderSaysOfTheSize) {
  // No size: the first data is all; size 0: done at once.
  Deliver(*one_, "#BIN###$5A2C6B20#NOSIZE.BIN\r");
  Deliver(*one_, "all of it");
  EXPECT_EQ(Read("REM/NOSIZE.BIN"), "all of it");
  Deliver(*one_, "#BIN#0#$5A2C6B20?#EMPTY.BIN\r");
  EXPECT_EQ(Sent(*one_), "#OK#\r#OK#\r");
  EXPECT_TRUE(Exists("REM/EMPTY.BIN"));
  EXPECT_EQ(wiring_.events, (std::vector<std::string>{"BINRX_OK", "BINRX_OK"}));
  // Data past the size is no part of the file.
  Deliver(*one_, "#BIN#3#$1?#THREE.BIN\r");
  Deliver(*one_, "abcdef");
  EXPECT_EQ(Read("REM/THREE.BIN"), "abc");
  // Sizes that are no size are refused, and leave no file behind.
  wiring_.notices.clear();
  Sent(*one_);
  for (const char* header : {"#BIN#-5#$1?#NEG.BIN", "#BIN#99999999999#$1?#BIG.BIN", "#BIN#12abc#$1?#ODD.BIN"}) {
    Deliver(*one_, std::string(header) + "\r");
    EXPECT_EQ(Sent(*one_), "#ABORT#\r") << header;
    EXPECT_EQ(one_->user.fileactive, 0) << header;
  }
  EXPECT_FALSE(Exists("REM/NEG.BIN") || Exists("REM/BIG.BIN") || Exists("REM/ODD.BIN"));
  EXPECT_TRUE(wiring_.notices.empty());
}

TEST_F(Receive, WhatTheDiskCannotTakeEndsTheReceive) {
  FreeSpace() = 2 * kDiskReserve;
  Deliver(*one_, "#BIN#1500000#$1?#LARGE.BIN\r");
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_FALSE(Exists("REM/LARGE.BIN"));
  EXPECT_EQ(wiring_.notices.size(), 1u);
  // Room for the header's size, then the disk fills up meanwhile.
  Deliver(*one_, "#BIN#500000#$1?#FITS.BIN\r");
  EXPECT_EQ(Sent(*one_), "#OK#\r");
  Deliver(*one_, "first");
  FreeSpace() = kDiskReserve + 3;
  Deliver(*one_, "second");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_EQ(Read("REM/FITS.BIN"), "first");
  EXPECT_EQ(wiring_.notices.size(), 2u);
  // A text receive, which has no size, stops the same way.
  FreeSpace() = kDiskReserve + 3;
  EXPECT_EQ(ScriptTransfer(*one_, 'W', "NOTE.TXT"), "0");
  Deliver(*one_, "a long line\r");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(Read("REM/NOTE.TXT"), "");
  EXPECT_EQ(wiring_.notices.size(), 3u);
  // A file that cannot be written: here a folder has taken its name.
  FreeSpace() = std::int64_t{1} << 40;
  Deliver(*one_, "#BIN#10#$1?#LATER.BIN\r");
  std::filesystem::remove(dir_ + "/QX/REM/LATER.BIN");
  std::filesystem::create_directory(dir_ + "/QX/REM/LATER.BIN");
  Sent(*one_);
  Deliver(*one_, "data");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_EQ(wiring_.notices.size(), 4u);
}

TEST_F(Receive, NoAutomaticReceiveWhereItDoesNotBelong) {
  Put("REM/TAKEN.BIN", "kept");
  // The file exists: refused and kept.
  Deliver(*one_, "#BIN#4#$1?#TAKEN.BIN\r");
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_EQ(Read("REM/TAKEN.BIN"), "kept");
  // Switched off, or on a node connection, the line is a line.
  facts_.settings.DetectBin = false;
  Deliver(*one_, "#BIN#4#$1?#OFF.BIN\r");
  facts_.settings.DetectBin = true;
  one_->direction = kNode;
  Deliver(*one_, "#BIN#4#$1?#NODE.BIN\r");
  EXPECT_EQ(wiring_.further, (std::vector<std::string>{"#BIN#4#$1?#OFF.BIN", "#BIN#4#$1?#NODE.BIN"}));
  EXPECT_FALSE(Exists("REM/OFF.BIN") || Exists("REM/NODE.BIN"));
}

TEST_F(Receive, AppendKeepsWhatTheFileHeld) {
  Put("REM/OLD.BIN", "old-");
  one_->user.Filename = "C:\\QX\\REM\\OLD.BIN";
  one_->user.filetype = 2;
  one_->user.fileactive = 1;
  answer_ = 10;  // append
  ASSERT_EQ(PrepareTransfer(*one_, true), kPrepared);
  EXPECT_EQ(asked_, std::vector<std::string>{"155 C:\\QX\\REM\\OLD.BIN"});
  EXPECT_EQ(one_->user.filepos, 4);
  // The header does not empty it; the announced data comes after it.
  Deliver(*one_, "#BIN#3#|" + std::to_string(BinCrc("new")) + "#$1#OLD.BIN\r");
  EXPECT_EQ(Read("REM/OLD.BIN"), "old-");
  Deliver(*one_, "ne");
  EXPECT_EQ(one_->user.fileactive, 2);
  Deliver(*one_, "w");
  EXPECT_EQ(Read("REM/OLD.BIN"), "old-new");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(one_->scriptVariables[2], "OK");
  // A text receive appends as well, each line end as CR LF.
  one_->user.filetype = 0;
  one_->user.fileactive = 2;
  ASSERT_EQ(PrepareTransfer(*one_, true), kPrepared);
  Deliver(*one_, "more\r");
  EXPECT_EQ(Read("REM/OLD.BIN"), "old-newmore\r\n");
  // Overwrite empties it; cancel keeps it and refuses.
  answer_ = 11;
  EXPECT_EQ(PrepareTransfer(*one_, true), kReceiveFileExists);
  EXPECT_EQ(Read("REM/OLD.BIN"), "old-newmore\r\n");
  answer_ = 9;
  EXPECT_EQ(PrepareTransfer(*one_, true), kPrepared);
  EXPECT_EQ(Read("REM/OLD.BIN"), "");
}

TEST_F(Receive, AReceiveCarriedOverARestartGoesOn) {
  Put("REM/HALF.BIN", "half");
  UserRecord& u = one_->user;
  u.Filename = "C:\\QX\\REM\\HALF.BIN";
  u.filetype = 2;
  u.fileactive = 2;
  u.filepos = 4;
  u.Filesize = 8;
  Deliver(*one_, "done");
  EXPECT_EQ(Read("REM/HALF.BIN"), "halfdone");
  EXPECT_EQ(wiring_.events, std::vector<std::string>{"BINRX_OK"});
  // Its file gone, it ends and says so; nothing new is made.
  u.Filename = "C:\\QX\\REM\\GONE.BIN";
  u.fileactive = 2;
  Sent(*one_);
  Deliver(*one_, "data");
  EXPECT_EQ(u.fileactive, 0);
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_FALSE(Exists("REM/GONE.BIN"));
  ASSERT_EQ(wiring_.notices.size(), 1u);
  EXPECT_NE(wiring_.notices[0].find("GONE.BIN"), std::string::npos);
}

TEST_F(Receive, TheSendersChatAndAbortDuringTheData) {
  Deliver(*one_, "#BIN#10#$1?#CHAT.BIN\r");
  Deliver(*one_, "12345");
  Deliver(*one_, "SP\\-hello there\r");
  EXPECT_EQ(Read("REM/CHAT.BIN"), "12345");
  EXPECT_EQ(one_->user.fileactive, 2);
  // The sender gives up: its own frame, not data.
  Sent(*one_);
  Deliver(*one_, "#ABORT#\r");
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_EQ(Read("REM/CHAT.BIN"), "12345");
  EXPECT_TRUE(wiring_.further.empty());
}

}  // namespace
}  // namespace qx::channel
