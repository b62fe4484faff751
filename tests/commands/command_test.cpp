// What a caller's lines do: the received-line processor as Receive hands it
// the lines, the longest command file, the events and their fallback, and
// the names that must never lead out of the text directory.
#include <gtest/gtest.h>

#include <string>

#include "channel/channel_services.h"
#include "channel/commands/command_interpreter.h"
#include "channel/links/node_links.h"
#include "channel/transfer/abort_transfer.h"
#include "tests/script/script_fixture.h"

namespace qx::channel {
namespace {

struct Interpreter : ChannelServices {
  void ProcessLine(ChannelRecord& c, std::string_view line, std::uint8_t kind) override {
    channel::ProcessLine(c, line, kind);
  }
  void RunEvent(ChannelRecord& c, std::string_view event) override { channel::RunEvent(c, event); }
};

class Commands : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetChannelServices(&services_);
    Put("COMMAND/HELP.CMD", "help for %J args [%B0] [%B2]");
    Put("COMMAND/DIR.CMD", "dir");
    Put("COMMAND/D.CMD", "d");
    Put("COMMAND/ERROR.txt", "what is %J?");
  }
  void TearDown() override {
    SetChannelServices(nullptr);
    ScriptFixture::TearDown();
  }
  // The caller's bytes as one delivery; what the station sent back.
  std::string Caller(const std::string& bytes) {
    one_->Receive(bytes, kReceived, 1);
    return Sent(*one_);
  }

  Interpreter services_;
};

TEST_F(Commands, TheLongestLeadingPartNamesTheCommand) {
  struct Case {
    const char* word;
    const char* file;
  } cases[] = {
      {"help", "HELP.CMD"}, {"HELPME", "HELP.CMD"}, {"DIRX", "DIR.CMD"},       {"DI", "D.CMD"},
      {"D", "D.CMD"},       {"X", ""},              {"..\\REM\\X", ""},         {"C:\\QX\\REM\\X", ""},
      {"/etc/passwd", ""},  {"*", ""},              {"", ""},
  };
  for (const Case& c : cases) {
    const std::string found = FindCommandFile(c.word, "");
    EXPECT_EQ(found, *c.file ? std::string("C:\\QX\\COMMAND\\") + c.file : "") << c.word;
  }
}

TEST_F(Commands, LinesRunOnceWhenTheyEnd) {
  // A line in two frames runs once, when it ends; two lines in one frame
  // run one after the other.
  EXPECT_EQ(Caller("HE"), "");
  EXPECT_EQ(Caller("LP a b\r"), "help for HELP args [a b] [b]");
  EXPECT_EQ(Caller("dirx\rd\r"), "dird");
  EXPECT_EQ(Caller("nothing\r"), "what is NOTHING?");
  EXPECT_EQ(Caller("\r"), "what is ?");
}

TEST_F(Commands, ACommandLineIsCutBeforeItIsSplit) {
  Put("COMMAND/ARGS.CMD", "[%B2]");
  EXPECT_EQ(Caller("ARGS " + std::string(73, 'a') + " b\r"), "[b]");
  EXPECT_EQ(Caller("ARGS " + std::string(74, 'a') + " b\r"), "[]");
}

TEST_F(Commands, CallersReachNoFileOutsideTheTextDirectory) {
  Put("REM/X.CMD", "uploaded");
  Put("REM/ERROR.txt", "uploaded");
  Put("USERS/X.CMD", "uploaded");
  for (const char* line : {"..\\REM\\X", "C:\\QX\\REM\\X", "\\QX\\REM\\X", "../REM/X", "X", "..", "\\"}) {
    const std::string sent = Caller(std::string(line) + "\r");
    EXPECT_EQ(sent.find("uploaded"), std::string::npos) << line;
    EXPECT_EQ(sent.rfind("what is ", 0), 0u) << line << ": " << sent;
  }
  // A text directory that is no plain name finds nothing at all.
  one_->textDir = "..\\REM";
  EXPECT_EQ(Caller("X\r"), "<QX>: \"ERROR\"\r");
  one_->textDir.clear();
}

TEST_F(Commands, CommandLeadAndBinaryTransfers) {
  one_->commandLead = "//";
  EXPECT_EQ(Caller("help\r"), "");
  EXPECT_EQ(Caller("//Help\r"), "help for HELP args [] []");
  one_->commandLead.clear();
  // On the operator's own connect the other station's text is no command.
  one_->direction = kOutgoing;
  EXPECT_EQ(Caller("DB0BOX> \rhelp\r"), "");
  one_->commandLead = "//";
  EXPECT_EQ(Caller("//help\r"), "help for HELP args [] []");
  one_->commandLead.clear();
  one_->direction = kIncoming;
  // While a binary file runs no line is a command; while one is offered
  // only the answers to the offer are none.
  for (std::uint8_t type : {2, 3}) {
    one_->user.filetype = type;
    one_->user.fileactive = 2;
    EXPECT_EQ(Caller("help\r"), "") << int(type);
    one_->user.fileactive = 1;
    EXPECT_EQ(Caller("help\r"), "help for HELP args [] []") << int(type);
    EXPECT_EQ(Caller("#NO#\r").find("what is"), std::string::npos) << int(type);
    one_->user.fileactive = 0;
  }
}

TEST_F(Commands, WhatFollowsAnAbortedUploadIsNoCommand) {
  one_->user.Filename = "C:\\QX\\REM\\UP.BIN";
  one_->user.filetype = 2;
  one_->user.fileactive = 2;
  AbortTransfer(*one_, TransferFault::kNoSpace);
  Sent(*one_);
  // The sender's frames still on their way.
  EXPECT_EQ(Caller("\x01junk\xFF\rmore junk\r"), "");
  clock_.AdvanceMs((kStraySeconds + 1) * 1000);
  EXPECT_EQ(Caller("help\r"), "help for HELP args [] []");
}

TEST_F(Commands, InputTakesTheNextLineAsAValue) {
  Put("COMMAND/NAME.CMD", "name?\r&INPUT\rhello %0");
  EXPECT_EQ(Caller("name\r"), "name?\r");
  EXPECT_EQ(Caller("help %M\r"), "hello help %M");
  EXPECT_EQ(one_->scriptWait, 0);
}

TEST_F(Commands, EventsAndTheirFallback) {
  Put("COMMAND/hold.txt", "held %C");
  RunEvent(*one_, "hold");
  EXPECT_EQ(Sent(*one_), "held DL2BBB");
  RunEvent(*one_, "nodefailure");
  EXPECT_EQ(Sent(*one_), "<QX>: \"nodefail\"\r");
  RunEvent(*one_, "..\\REM\\X");
  EXPECT_EQ(Sent(*one_), "<QX>: \"..\\REM\\X\"\r");
  // The caller's connect text, and the events of channels linked to one.
  Put("COMMAND/HI.txt", "hi %N");
  one_->user.name = "Anna";
  one_->user.ctext = "HI";
  GreetCaller(*one_);
  EXPECT_EQ(Sent(*one_), "hi Anna");
  Put("COMMAND/nodeconn.txt", "linked %P");
  two_->link = 1;
  SendEventToLinked(*one_, "nodeconn");
  EXPECT_EQ(Sent(*two_), "linked 2");
  EXPECT_EQ(Sent(*one_), "");
}

}  // namespace
}  // namespace qx::channel
