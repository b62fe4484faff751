/*
 * Checks the scripted dialogue station from its text to its log. The parsing tests call
 * ParseDialogue and ParseSimFile directly and compare the steps, settings and error texts they
 * give. The run tests first put dialogue files in place, then build a radio from station lines,
 * let simulated time pass and compare the whole log, so the wording, the order and the closing
 * totals all count. The files must exist before the radio is built, because a missing or faulty
 * dialogue is refused at that point and not during the run.
 */
#include "emulator/sim_dialogue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/radio_setting.h"
#include "emulator/sim_file.h"
#include "emulator/tnc.h"
#include "gtest/gtest.h"
#include "platform/clock.h"
#include "tests/emulator/dialogue_run_fixture.h"

namespace qx::emulator {
namespace {

using Kind = DialogueStep::Kind;
using testing::DialogueRunTest;
using testing::Lines;

// The input mixes cases the parser has to keep apart. Blanks before a keyword are dropped and its
// case is ignored, but only one separator after it is removed: "SEND  two blanks " keeps one
// leading and one trailing blank in its text. A tab separates as well as a blank does.
TEST(DialogueFileTest, ReadsEveryStepWithItsTextAsWritten) {
  std::vector<DialogueStep> steps;
  std::string error;
  ASSERT_TRUE(ParseDialogue({"# a session", "", "  send NAME Anna", "send", "sendraw HE", "SEND  two blanks ",
                             "expect 10 Welcome", "never\t5 *** Cannot", "wait 3", "disconnect ", "Connect"},
                            &steps, &error))
      << error;
  struct Want {
    Kind kind;
    int seconds;
    const char* text;
    int line;
  } want[] = {
      {Kind::kSend, 0, "NAME Anna", 3},          {Kind::kSend, 0, "", 4},
      {Kind::kSendRaw, 0, "HE", 5},              {Kind::kSend, 0, " two blanks ", 6},
      {Kind::kExpect, 10, "Welcome", 7},         {Kind::kNever, 5, "*** Cannot", 8},
      {Kind::kWait, 3, "", 9},                   {Kind::kDisconnect, 0, "", 10},
      {Kind::kConnect, 0, "", 11},
  };
  // This has to stop the test on a mismatch, since the loop indexes want by the position in steps.
  ASSERT_EQ(steps.size(), std::size(want));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, want[i].kind) << i;
    EXPECT_EQ(steps[i].seconds, want[i].seconds) << i;
    EXPECT_EQ(steps[i].text, want[i].text) << i;
    EXPECT_EQ(steps[i].line, want[i].line) << i;
  }
}

TEST(DialogueFileTest, BadLinesAreNamed) {
  // The limits are tried one step beyond: 86401 seconds against a range ending at 86400, and "send
  // " with 1020 letters, which makes 5 + 1020 = 1025 characters against 1024.
  struct Case {
    std::string line;
    const char* error;
  } cases[] = {
      {"talk to me", "line 2: unknown step \"talk\""},
      {"expect Welcome", "line 2: \"expect\" wants a number of seconds (0..86400)"},
      {"never", "line 2: \"never\" wants a number of seconds (0..86400)"},
      {"wait 3s", "line 2: \"wait\" wants a number of seconds (0..86400)"},
      {"expect -1 x", "line 2: \"expect\" wants a number of seconds (0..86400)"},
      {"expect 86401 x", "line 2: \"expect\" wants a number of seconds (0..86400)"},
      {"expect 10", "line 2: \"expect\" wants a text"},
      {"sendraw", "line 2: \"sendraw\" wants a text"},
      {"wait 3 more", "line 2: \"wait\" takes nothing more"},
      {"disconnect now", "line 2: \"disconnect\" takes nothing more"},
      {"send " + std::string(1020, 'x'), "line 2: longer than 1024 characters"},
      {"expect 5 a\rb", "line 2: a line end inside the line"},
  };
  for (const Case& c : cases) {
    std::vector<DialogueStep> steps;
    std::string error;
    EXPECT_FALSE(ParseDialogue({"# first", c.line}, &steps, &error)) << c.line;
    EXPECT_EQ(error, c.error);
    // A failed parse must hand back no steps, not the ones read before the bad line.
    EXPECT_TRUE(steps.empty());
  }
  std::vector<DialogueStep> steps;
  std::string error;
  // No single line is to blame when there are only comments, so this message has no line number.
  EXPECT_FALSE(ParseDialogue({"# nothing to do", ""}, &steps, &error));
  EXPECT_EQ(error, "no steps in the dialogue");
  // Each of these lines is valid alone, so only their number can fail; the error names the first
  // line over the limit, 10001.
  EXPECT_FALSE(ParseDialogue(Lines(kDialogueMaxLines + 1, "wait 0"), &steps, &error));
  EXPECT_EQ(error, "line 10001: more than 10000 lines");
}

TEST(DialogueFileTest, StationLinesNameTheirFilesAndACallOfTheirOwn) {
  SimFile file;
  std::string error;
  ASSERT_TRUE(ParseSimFile({"dialogue DL1TST target * after 5 via WIDE1-1 script TEST1.DLG log TEST1.LOG",
                            "dialogue DL2TST script B.DLG log B.LOG"},
                           &file, &error))
      << error;
  // This refers into file, which the loop further down parses into again, so it must not be used
  // after that point.
  const SimStationConfig& s = file.stations[0];
  EXPECT_EQ(s.role, SimStationConfig::Role::kDialogue);
  EXPECT_EQ(s.script, "TEST1.DLG");
  EXPECT_EQ(s.log, "TEST1.LOG");
  EXPECT_EQ(s.target, "*");
  EXPECT_EQ(s.afterSeconds, 5);
  EXPECT_EQ(s.path.size(), 1u);
  EXPECT_EQ(file.stations[1].everyMinutes, 0) << "a dialogue runs once unless told otherwise";

  // File names are compared without regard to case, so t.dlg clashes with T.DLG. A log may not be
  // another station's log or its script either, and the error then names the line that has the
  // log, even if the clash comes from a later line. A call used twice is reported at its second
  // line.
  struct Case {
    Lines lines;
    const char* error;
  } cases[] = {
      {{"dialogue DL1TST script T.DLG"}, "line 1: a dialogue wants \"script FILE\" and \"log FILE\""},
      {{"dialogue DL1TST script ../T.DLG log T.LOG"}, "line 1: bad setting \"script ../T.DLG\""},
      {{"dialogue DL1TST script T.DLG log C:T.LOG"}, "line 1: bad setting \"log C:T.LOG\""},
      {{"dialogue DL1TST script T.DLG log t.dlg"}, "line 1: the log would overwrite the dialogue file"},
      {{"mailbox DL1TST", "dialogue DL1TST script T.DLG log T.LOG"}, "line 2: DL1TST is on another line too"},
      {{"dialogue DL1TST script T.DLG log T.LOG", "dialogue DL2TST script U.DLG log T.LOG"},
       "line 1: log T.LOG is named on another line too"},
      {{"dialogue DL1TST script T.DLG log T.LOG", "dialogue DL2TST script T.LOG log U.LOG"},
       "line 1: log T.LOG is named on another line too"},
      {{"chat DL2XYZ script T.DLG"}, "line 1: bad setting \"script T.DLG\""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseSimFile(c.lines, &file, &error)) << c.lines.back();
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(DialogueRunTest, TwoCallersFollowTheirDialoguesWithTheMailbox) {
  Put("QX/D1.DLG",
      "# the mailbox's commands\r\n"
      "expect 10 Welcome\r\nsend H\r\nexpect 10 Commands\r\nnever 3 Unknown\r\n"
      "send XYZZY\r\nnever 3 Unknown\r\nexpect 10 Unknown command\r\nexpect 2 Goodbye\r\n"
      "sendraw L\r\nsend IST\r\nexpect 10 Club meeting\r\n"
      "disconnect\r\nconnect\r\nexpect 10 DB0BOX> \r\ndisconnect\r\n");
  // The mailbox hangs up on B: before a connect that is no failure, before a send it ends the run.
  // A new session starts with nothing seen, not with the goodbye of the last one.
  Put("QX/D2.DLG", "send B\nwait 5\nconnect\nnever 1 see you\nexpect 10 Welcome\nsend B\nwait 5\nsend H\n");
  // The second station asks for d2.dlg although the file was put as D2.DLG, so the lookup must
  // ignore case.
  Build("channel bitrate 9600 delay 20\r\nmailbox DB0BOX\r\n"
        "dialogue DL1TST target DB0BOX after 1 script D1.DLG log D1.LOG\r\n"
        "dialogue DL2TST target DB0BOX after 1 script d2.dlg log D2.LOG\r\n");
  ASSERT_TRUE(RunByDeadlines([&] { return Done("D1.LOG") && Done("D2.LOG"); }, 300000))
      << ::testing::PrintToString(Log("D1.LOG")) << ::testing::PrintToString(Log("D2.LOG"));
  // A match uses up the received text to its end, so the text shown after "got:" starts right
  // behind the last match, with "|" for a carriage return. A failed never uses up nothing, which
  // is why the next expect still finds "Unknown command". Failed checks don't stop the run. L and
  // IST go out by separate steps but reach the mailbox as one command, LIST.
  EXPECT_EQ(Log("D1.LOG"), (Lines{
                               "pass connect DB0BOX",
                               "pass expect Welcome",
                               "send H",
                               "pass expect Commands",
                               "pass never Unknown",
                               "send XYZZY",
                               "FAIL never Unknown (got: : L(ist), R(ead) n, I(nfo), B(ye)|DB0BOX> Unknown command, H "
                               "for help.|DB0BOX> )",
                               "pass expect Unknown command",
                               "FAIL expect Goodbye (got: , H for help.|DB0BOX> )",
                               "sendraw L",
                               "send IST",
                               "pass expect Club meeting",
                               "pass disconnect",
                               "pass connect DB0BOX",
                               "pass expect DB0BOX> ",
                               "pass disconnect",
                               "done passed=10 failed=2",
                           }));
  EXPECT_EQ(Log("D2.LOG"), (Lines{
                               "pass connect DB0BOX",
                               "send B",
                               "wait 5",
                               "pass connect DB0BOX",
                               "pass never see you",
                               "pass expect Welcome",
                               "send B",
                               "wait 5",
                               "FAIL link down (disconnected) before line 8",
                               "done passed=4 failed=1",
                           }));
}

TEST_F(DialogueRunTest, CallsTheTncAndLogsALinkThatDropsUnasked) {
  Put("QX/T.DLG", "sendraw HE\nsend LP\nexpect 20 Hello\nexpect 60 more\nsend after\n");
  Build("channel bitrate 9600\ndialogue DL1TST target * after 1 script T.DLG log T.LOG\n");
  TncConfig config;
  config.channels = 4;
  config.call = "DL1ABC";
  // The radio moves into the TNC here, so Build has to come first and radio_ is empty afterwards.
  // The host client is built on the TNC and therefore comes after it.
  tnc_ = std::make_unique<Tnc>(config, std::move(radio_));
  host_ = std::make_unique<testing::HostClient>(*tnc_);
  host_->EnterHost();
  host_->Command(0, "P 255");
  Poll(6000);
  ASSERT_NE(status_.find("(1) CONNECTED to DL1TST"), std::string::npos) << status_;
  // Only send adds a carriage return; sendraw passes its text on bare.
  EXPECT_EQ(items_, (Lines{"HE", "LP\r"})) << "a line in two frames";
  host_->Data(1, "Hello\r");
  Poll(3000);
  host_->Command(1, "D");
  Poll(5000);
  EXPECT_EQ(Log("T.LOG"), (Lines{
                              "pass connect DL1ABC",
                              "sendraw HE",
                              "send LP",
                              "pass expect Hello",
                              "FAIL expect more (got: |)",
                              "FAIL link down (disconnected) before line 5",
                              "done passed=2 failed=2",
                          }));
}

// No station has the call DB0NIX. The steps after the failed connect are not tried, so they add no
// failures of their own.
TEST_F(DialogueRunTest, ACallNobodyAnswersEndsTheRunWithOneFailure) {
  Put("QX/T.DLG", "send H\nexpect 10 Commands\n");
  Build("dialogue DL1TST target DB0NIX after 1 script T.DLG log T.LOG\n");
  ASSERT_TRUE(RunByDeadlines([&] { return Done("T.LOG"); }, 300000)) << ::testing::PrintToString(Log("T.LOG"));
  EXPECT_EQ(Log("T.LOG"), (Lines{"FAIL connect DB0NIX (link failure)", "done passed=0 failed=1"}));
}

TEST_F(DialogueRunTest, AChannelTakenDownEndsTheLog) {
  Put("QX/T.DLG", "wait 100\n");
  Build("mailbox DB0BOX\ndialogue DL1TST target DB0BOX after 1 script T.DLG log T.LOG\n");
  // Waits for the first log line, so that the radio goes away with the link up and "wait 100"
  // still running.
  ASSERT_TRUE(RunByDeadlines([&] { return !Log("T.LOG").empty(); }, 20000));
  // Destroying the radio has to finish the log, with the line it stopped at and the totals, since
  // nothing runs afterwards that could.
  radio_.reset();
  EXPECT_EQ(Log("T.LOG"), (Lines{"pass connect DB0BOX", "FAIL stopped at line 1", "done passed=1 failed=1"}));
}

TEST_F(DialogueRunTest, FilesAreFoundBesideTheStationFileOrRefused) {
  struct Case {
    const char* stations;
    const char* script;  // T.DLG's text, or null for none
    const char* error;
  } cases[] = {
      {"dialogue DL1TST script T.DLG log T.LOG\n", nullptr, "sim: cannot open T.DLG"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "wait 1\nhello\n", "T.DLG: line 2: unknown step \"hello\""},
      {"dialogue DL1TST script T.DLG log stations.sim\n", "wait 1\n",
       "STATIONS.SIM: log stations.sim would overwrite the station file"},
  };
  for (const Case& c : cases) {
    // Removes the dialogue of the case before, so that a null script really means that there is no
    // file.
    std::filesystem::remove(root_ + "/QX/T.DLG");
    Put("QX/STATIONS.SIM", c.stations);
    if (c.script != nullptr) Put("QX/T.DLG", c.script);
    std::string error;
    EXPECT_EQ(Make("STATIONS.SIM", &error), nullptr) << c.stations;
    EXPECT_EQ(error, c.error);
    // A refused station file must not leave an empty log behind.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/QX/T.LOG"));
  }
  // tncemu: a host path, the dialogue and its log in the station file's folder.
  Put("T.DLG", "wait 1\n", base_);
  Put("st.sim", "dialogue DL1TST script T.DLG log T.LOG\n", base_);
  std::string error;
  RadioContext host;
  host.hostPaths = true;
  // The radio is a temporary that is gone at the end of this statement, so the log must appear
  // without any simulated time passing.
  EXPECT_NE(Make(base_ + "/st.sim", &error, host), nullptr) << error;
  EXPECT_TRUE(std::filesystem::exists(base_ + "/T.LOG"));
}

}  // namespace
}  // namespace qx::emulator
