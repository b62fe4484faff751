// A script's send offer and receive request: the answers that start, refuse
// or end them, the time an offer waits, and a channel with nobody on it.
#include <gtest/gtest.h>

#include <string>

#include "channel/transfer/bin_header.h"
#include "channel/transfer/script_transfers.h"
#include "channel/transfer/transfer_timers.h"
#include "tests/transfer/transfer_fixture.h"

namespace qx::channel {
namespace {

class Offer : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    Put("REM/FILE.BIN", "0123456789");
  }
};

TEST_F(Offer, TheAnswersToAnOfferAndARequest) {
  struct Case {
    char kind;         // the script's &CMD
    const char* line;  // what the remote station says
    int fileactive;    // afterwards
    const char* sent;  // in answer
    bool further;      // the line goes on to the commands and the login
  } cases[] = {
      {'r', "#OK#", 2, "", false},
      {'r', "#NO#", 0, "", false},
      {'r', "#ABORT#", 0, "#ABORT#\r", false},
      {'r', "hello, one moment", 1, "", true},
      {'w', "#ABORT#", 0, "#ABORT#\r", false},
      {'w', "#NO#", 0, "", false},
      {'w', "#BIN#10#$1?#FILE.BIN", 2, "#OK#\r", false},
  };
  for (const Case& c : cases) {
    one_->user.fileactive = 0;
    wiring_.further.clear();
    ASSERT_EQ(ScriptTransfer(*one_, c.kind, c.kind == 'r' ? "FILE.BIN" : "NEW.BIN"), "0") << c.line;
    Sent(*one_);
    Deliver(*one_, std::string(c.line) + "\r");
    EXPECT_EQ(one_->user.fileactive, c.fileactive) << c.kind << " " << c.line;
    EXPECT_EQ(Sent(*one_), c.sent) << c.kind << " " << c.line;
    EXPECT_EQ(wiring_.further.size(), c.further ? 1u : 0u) << c.kind << " " << c.line;
    std::filesystem::remove(dir_ + "/QX/REM/NEW.BIN");
  }
}

TEST_F(Offer, AnOfferNobodyAnswersEndsAfterTwoMinutes) {
  ASSERT_EQ(ScriptTransfer(*one_, 'r', "FILE.BIN"), "0");
  EXPECT_EQ(Sent(*one_), MakeHeader("C:\\QX\\REM\\FILE.BIN") + "\r");
  clock_.AdvanceMs(118 * 1000);
  TransferTimers(*one_, clock_.Now());
  EXPECT_EQ(one_->user.fileactive, 1);
  clock_.AdvanceMs(4 * 1000);
  TransferTimers(*one_, clock_.Now());
  EXPECT_EQ(one_->user.fileactive, 0);
  EXPECT_EQ(Sent(*one_), "#ABORT#\r");
  EXPECT_EQ(wiring_.notices.size(), 1u);
  // Chat meanwhile does not make the offer wait longer.
  ASSERT_EQ(ScriptTransfer(*one_, 'r', "FILE.BIN"), "0");
  for (int minute = 0; minute < 3; ++minute) {
    clock_.AdvanceMs(60 * 1000);
    Deliver(*one_, "still there?\r");
    TransferTimers(*one_, clock_.Now());
  }
  EXPECT_EQ(one_->user.fileactive, 0);
}

TEST_F(Offer, NobodyConnectedNothingSent) {
  one_->remoteCall.clear();
  struct Case {
    char kind;
    const char* value;
  } cases[] = {{'r', "FILE.BIN"}, {'w', "NEW.BIN"}, {'R', "FILE.BIN"}, {'W', "NEW.TXT"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptTransfer(*one_, c.kind, c.value), "5") << c.kind;
    EXPECT_EQ(one_->user.fileactive, 0) << c.kind;
    EXPECT_EQ(Sent(*one_), "") << c.kind;
  }
  EXPECT_FALSE(Exists("REM/NEW.BIN") || Exists("REM/NEW.TXT"));
  // The operator is told, with the TNC channel.
  for (std::uint8_t filetype : {3, 2}) {
    one_->user.filetype = filetype;
    one_->user.Filename = "C:\\QX\\REM\\FILE.BIN";
    EXPECT_EQ(PrepareTransfer(*one_, true), kNotConnected);
  }
  EXPECT_EQ(asked_, (std::vector<std::string>{"102 1", "103 1"}));
}

TEST_F(Offer, WhatAScriptCannotStart) {
  struct Case {
    char kind;
    const char* value;
    const char* result;
    const char* sent;
  } cases[] = {
      {'r', "NONE.BIN", "3", "#ABORT#\r"}, {'r', "..\\..\\QX\\USERS\\X.INI", "3", "#ABORT#\r"},
      {'R', "NONE.TXT", "3", ""},          {'w', "FILE.BIN", "1", "#ABORT#\r"},
      {'w', "../X", "2", "#ABORT#\r"},     {'w', "", "2", "#ABORT#\r"},
      {'W', "FILE.BIN", "1", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptTransfer(*one_, c.kind, c.value), c.result) << c.kind << " " << c.value;
    EXPECT_EQ(one_->user.fileactive, 0) << c.kind << " " << c.value;
    EXPECT_EQ(Sent(*one_), c.sent) << c.kind << " " << c.value;
  }
  EXPECT_EQ(Read("REM/FILE.BIN"), "0123456789");
  // W OFF ends a text receive, and only that.
  ASSERT_EQ(ScriptTransfer(*one_, 'W', "NOTE.TXT"), "0");
  ScriptTransfer(*one_, 'W', "OFF");
  EXPECT_EQ(one_->user.fileactive, 0);
}

}  // namespace
}  // namespace qx::channel
