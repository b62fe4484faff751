// The script language as a command file runs it: text lines, branches,
// labels, loops, lists, texts shown from scripts, levels, waits, channels,
// and the errors a script author gets.
#include <gtest/gtest.h>

#include <string>

#include "channel/channel_services.h"
#include "channel/script/md2.h"
#include "channel/script/script_compiler.h"
#include "tests/script/script_fixture.h"

namespace qx::channel {
namespace {

// Scripts are given to Run as one string with \r between the lines, and its result is what went to
// the channel. Run's script goes by the name T.CMD, which the error texts quote.
class Script : public ScriptFixture {};

// A return follows a text line when another line comes after it, so the last line leaves the
// cursor where its text ends.
TEST_F(Script, TextLinesEndWithReturnButTheLast) {
  EXPECT_EQ(Run("one\r\ntwo\r\nthree"), "one\rtwo\rthree");
  // With &AUTORET OFF "no " and "end" join into one line. The last line still goes without a
  // return after the setting is on again.
  EXPECT_EQ(Run("&AUTORET OFF\rno \rend\r&AUTORET on\rnext\rlast"), "no endnext\rlast");
  // A text line is cut to 80 characters: of the 100 sent in, 20 are dropped and the next line
  // follows as usual.
  EXPECT_EQ(Run(std::string(100, 'x') + "\rend"), std::string(80, 'x') + "\rend");
}

// The equality operators compare texts without regard to case, so 10=010 fails and a!A fails. The
// order operators compare numbers: as texts, 10>9 and 9<10 would both come out false. Two empty
// sides count as equal.
TEST_F(Script, ConditionsCompareTextsAndNumbers) {
  struct Case {
    const char* condition;
    bool holds;
  } cases[] = {
      {"abc=ABC", true}, {"10>9", true},  {"10=010", false}, {"9<10", true},  {"a!b", true},
      {"a!A", false},    {"=", true},     {"x=", false},     {"-3<2", true},  {"5>5", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(std::string("&IF ") + c.condition + "\ryes\r&ELSE\rno\r&ENDIF\r."), c.holds ? "yes\r." : "no\r.")
        << c.condition;
  }
}

// While a false branch is skipped, an inner &IF must take its own &ELSE and &ENDIF along.
// Otherwise the inner &ELSE would end the skipping and "inner-else" would be sent.
TEST_F(Script, FalseBranchesSkipNestedIfs) {
  const std::string script =
      "&IF 1=2\r&IF 1=1\rinner\r&ELSE\rinner-else\r&ENDIF\rskipped\r&ELSE\r&IF 2=2\rnested\r&ENDIF\rtaken\r&ENDIF\rend";
  EXPECT_EQ(Run(script), "nested\rtaken\rend");
  EXPECT_EQ(Run("&IF 1=1\r&IF 1=2\rx\r&ENDIF\ry\r&ELSE\rz\r&ENDIF\rend"), "y\rend");
}

// An error starts on a fresh line and ends with a return, and the script then goes on with the
// next line. Where an &ENDIF is missing there is no place to go on from, so nothing follows. An
// &IF without an operator reports itself and still runs its body.
TEST_F(Script, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* script;
    const char* sent;
  } cases[] = {
      {"&IF 1=1\ra\r&ELSE\rb", "a\r\r*** T.CMD 3: &ELSE no &ENDIF\r"},
      {"&IF 1=2\ra", "\r*** T.CMD 1: &IF no &ENDIF\r"},
      {"&GOTO NOWHERE\rgoes on", "\r*** T.CMD 1: no such label\rgoes on"},
      {"&ENDREP\rx", "\r*** T.CMD 1: &ENDREP no loop\rx"},
      {"&REPEAT 1-1\r&INPUT\r&ENDREP\rx", "\r*** T.CMD 2: wait in a loop\rx"},
      {"&SHOW NOTHERE\rx", "\r*** T.CMD 1: text not found\rx"},
      {"&MACROCH 7\rx", "\r*** T.CMD 1: bad &MACROCH\rx"},
      {"&SENDCH 99\rx", "\r*** T.CMD 1: bad &SENDCH\rx"},
      {"&IF nothing\rx\r&ENDIF", "\r*** T.CMD 1: no operator\rx\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.sent) << c.script;
  // The &INPUT refused inside a loop must not leave the channel waiting.
  EXPECT_EQ(one_->scriptWait, 0);
}

// This message carries the full path and no line number, and has no return before it, unlike the
// errors from within a script.
TEST_F(Script, MissingScriptsAreReported) {
  RunScript(*one_, "C:\\QX\\COMMAND\\GONE.CMD");
  EXPECT_EQ(Sent(*one_), "*** C:\\QX\\COMMAND\\GONE.CMD not found\r");
}

TEST_F(Script, LabelsAndGotoTheLaterLabelWins) {
  EXPECT_EQ(Run("&GOTO L\r:L\rfirst\r&EXIT\r:l \rsecond\r&EXIT"), "second\r");
}

// %* is the loop's counter. The direction comes from the two bounds: 1-3 counts up, 5-1 counts
// down, and equal bounds give one pass.
TEST_F(Script, RepeatCountsUpAndDownOnce) {
  EXPECT_EQ(Run("&REPEAT 1-3\r%*\r&ENDREP\r."), "1\r2\r3\r.");
  EXPECT_EQ(Run("&REPEAT 5-1\r%*\r&ENDREP\r."), "5\r4\r3\r2\r1\r.");
  EXPECT_EQ(Run("&REPEAT 3-3\r%*\r&ENDREP\r."), "3\r.");
  // A loop started inside a loop replaces it.
  EXPECT_EQ(Run("&REPEAT 1-9\ra%*\r&REPEAT 7-8\rb%*\r&ENDREP\r."), "a1\rb7\rb8\r.");
}

TEST_F(Script, EndlessScriptsStopAfterTheBudget) {
  const std::string flood = ":C\r" + std::string(80, 'x') + "\r&GOTO C";
  // Five ways not to end: a jump without text, a huge count, a text that shows itself, a jump with
  // short text, and one with full lines. Each has to hit a limit, whether it sends anything or
  // not.
  for (const std::string& script : {std::string(":A\r&GOTO A"), std::string("&REPEAT 1-2000000000\r&ENDREP"),
                                    std::string("&SHOW T"), std::string(":B\rx\r&GOTO B"), flood}) {
    // T shows itself, so the &SHOW T case nests without end.
    Put("COMMAND/T.txt", "&SHOW T");
    const std::string sent = Run(script);
    // What was sent before the stop depends on the script, so the message is searched for, not
    // compared as a whole.
    EXPECT_NE(sent.find("ran too long"), std::string::npos) << script;
  }
  // The channel goes on answering.
  EXPECT_EQ(Run("fine"), "fine");
}

TEST_F(Script, AFloodOfTextStopsAtItsBudget) {
  // Counts what is reported as traffic, so the test sees the amount of text itself and not just
  // the message at the end.
  struct Lines : ChannelServices {
    void TrafficAdd(int, std::string_view line) override { bytes += line.size(); }
    std::size_t bytes = 0;
  } counted;
  SetChannelServices(&counted);
  const std::string sent = Run(":C\r" + std::string(80, 'x') + "\r&GOTO C");
  // counted lives on this test's stack, so the pointer must be taken back before the test returns.
  SetChannelServices(nullptr);
  EXPECT_NE(sent.find("ran too long"), std::string::npos);
  // The last line and the message may pass the budget by less than 200 bytes, about two of the
  // 80-character lines.
  EXPECT_LT(counted.bytes, kScriptTextBudget + 200);
}

TEST_F(Script, ShowRunsATextAndComesBack) {
  Put("COMMAND/PART.txt", "part %B1\r");
  // %B1 in the shown text is the first word of these arguments.
  one_->commandArguments = "x";
  // The text's last line goes without its return, as every script's does.
  EXPECT_EQ(Run("before\r&SHOW PART\rafter"), "before\rpart xafter");
  // Nothing is left to come back to once the outer script has ended.
  EXPECT_TRUE(one_->resumeScript.empty());
  // Names from a script stay in the text directory.
  Put("REM/SECRET.txt", "secret");
  EXPECT_EQ(Run("&SHOW ..\\REM\\SECRET\rx"), "\r*** T.CMD 1: text not found\rx");
}

// Below the wanted level the LEVEL text is sent in place of the rest of the script. At or above it
// the line sends nothing.
TEST_F(Script, LevelGuardsTheRestOfAScript) {
  Put("COMMAND/LEVEL.txt", "level %L too low");
  one_->user.level = "1";
  EXPECT_EQ(Run("&LEVEL 2\rguarded"), "level 1 too low");
  one_->user.level = "5";
  EXPECT_EQ(Run("&LEVEL 2\rguarded"), "guarded");
  // A station that came in through a node keeps the level of its caller.
  one_->levelCap = '1';
  // The lower of the two levels counts: the user has 5, the cap is 1, and %L shows 1 as well.
  EXPECT_EQ(Run("&LEVEL 2\rguarded"), "level 1 too low");
  one_->levelCap = kNoLevelCap;
  // Without its text the guarded part still does not run.
  std::filesystem::remove(dir_ + "/QX/COMMAND/LEVEL.txt");
  one_->user.level = "1";
  // The guard holds even if its text cannot be shown, so a lost file does not open the guarded
  // part.
  EXPECT_EQ(Run("&LEVEL 2\rguarded"), "\r*** T.CMD 1: text not found\r");
}

// &NEXTLIST fetches the next entry inside the same pass. With three files the first pass takes A
// and B, the second takes C and then finds nothing, so %0 is empty and a bare + is sent. After the
// list %2 is the number of files and %3 their bytes, 2 + 3 + 1 = 6.
TEST_F(Script, DirectoryListsWithNextlistOverAnOddCount) {
  Put("REM/A.TXT", "aa");
  Put("REM/B.TXT", "bbb");
  Put("REM/C.TXT", "c");
  EXPECT_EQ(Run("&LIST D *.TXT\r%0\r&NEXTLIST\r+%0\r&ENDLIST\r%2 files %3 bytes"),
            "A.TXT\r+B.TXT\rC.TXT\r+\r3 files 6 bytes");
  std::filesystem::create_directories(dir_ + "/QX/REM/PUB");
  // Without a pattern directories are listed too, after the files. In the body %1 is the size, but
  // after the list it is the number of directories.
  EXPECT_EQ(Run("&LIST D\r%0 %1 %8\r&ENDLIST\r%1 dir"), "A.TXT 2 ...A\rB.TXT 3 ...A\rC.TXT 1 ...A\r[PUB] <DIR> ....\r1 dir");
  // No entries: the body never runs. A list that ends without &ENDLIST ends.
  EXPECT_EQ(Run("&LIST D *.XYZ\rentry\r&ENDLIST\rnone"), "none");
  EXPECT_EQ(Run("&LIST D *.TXT\r%0"), "A.TXT");
  // A pattern that leads out of the directory finds nothing and counts 0 files.
  EXPECT_EQ(Run("&LIST D ..\\*.*\rentry\r&ENDLIST\r%2"), "0");
  EXPECT_EQ(Run("&LIST Q 5\rentry\r&ENDLIST\rnone"), "none");
}

// Flags are numbered from 1, so F3 is 0x04 and turns 0x81 into 0x85. The value x leaves F8 set.
TEST_F(Script, SetChangesFieldsAndVariables) {
  one_->flags = 0x81;
  Run("&SET F3 1");
  EXPECT_EQ(one_->flags, 0x85);
  Run("&SET F3 0\r&SET F8 x");
  EXPECT_EQ(one_->flags, 0x81);
  Run("&SET l 1");
  EXPECT_EQ(one_->link, 1);
  // A channel number that cannot be linked clears the link made before and leaves 0 in %0. The
  // small l is not the same field as L, the level.
  EXPECT_EQ(Run("&SET l 9\r%0"), "0");
  EXPECT_EQ(one_->link, kNoLink);
  Run("&SET D N\r&SET U //\r&SET O 1\r&SET * 12");
  EXPECT_EQ(one_->direction, kNode);
  EXPECT_EQ(one_->commandLead, "//");
  EXPECT_TRUE(one_->compress);
  EXPECT_EQ(one_->expect, "12");
  // &SET B fills the argument list, which %B2 then picks by word.
  EXPECT_EQ(Run("&SET 4 four\r&SET B a b\r%4 %B2"), "four b");
}

TEST_F(Script, SetTextDirStaysInsideTheTextDirectory) {
  for (const char* dir : {"..", "..\\REM", "C:\\", "\\", "A/B", "SUB\\X"}) {
    // Cleared each time, so that a directory let in by one case cannot hide behind the next.
    one_->textDir.clear();
    Run(std::string("&SET X ") + dir);
    EXPECT_EQ(one_->textDir, "") << dir;
  }
  Run("&SET X DE");
  EXPECT_EQ(one_->textDir, "DE");
}

// %0 is 0 on success and 1 on failure, which leaves the directory as it was. A lone .. goes up and
// stays put at the top. As part of a longer value it is refused, even where HAM\..\.. from PUB
// would end at the top. A drive letter and a trailing dot are dropped.
TEST_F(Script, SetFileDirMovesInsideTheFileArea) {
  std::filesystem::create_directories(dir_ + "/QX/REM/PUB/HAM");
  struct Case {
    const char* from;
    const char* value;
    const char* to;
    const char* result;
  } cases[] = {
      {"", "pub", "PUB", "0"},         {"PUB", "HAM", "PUB\\HAM", "0"}, {"PUB\\HAM", "..", "PUB", "0"},
      {"", "..", "", "0"},             {"PUB", "\\", "", "0"},          {"PUB", "\\PUB\\HAM.", "PUB\\HAM", "0"},
      {"", "C:PUB", "PUB", "0"},       {"", "NONE", "", "1"},           {"PUB", "..\\..", "PUB", "1"},
      {"PUB", "HAM\\..\\..", "PUB", "1"},
  };
  for (const Case& c : cases) {
    one_->fileDir = c.from;
    EXPECT_EQ(Run(std::string("&SET r ") + c.value + "\r%0"), c.result) << c.value;
    EXPECT_EQ(one_->fileDir, c.to) << c.value;
  }
}

// For a registered caller a change to name, place or level goes to the user's file at once.
TEST_F(Script, SetWritesTheUserFile) {
  Run("&SET N Bob\r&SET W Kassel\r&SET L 3");
  const std::string file = Read("USERS/DL2BBB.ini");
  EXPECT_NE(file.find("name=Bob"), std::string::npos) << file;
  EXPECT_NE(file.find("place=Kassel"), std::string::npos);
  EXPECT_NE(file.find("level=3"), std::string::npos);
  // A new caller is written only once registered.
  two_->user.unregistered = true;
  Run("&SET N Carl", two_);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/QX/USERS/DL3CCC.ini"));
  // Registering writes the whole record, including the name that was set while there was no file.
  Run("&SET R 1", two_);
  EXPECT_NE(Read("USERS/DL3CCC.ini").find("name=Carl"), std::string::npos);
}

TEST_F(Script, CmdFileOperationsInTheArea) {
  Put("REM/GONE.TXT", "x");
  Put("COMMAND/HELLO.txt", "x");
  struct Case {
    const char* script;
    const char* sent;
  } cases[] = {
      {"&CMD FC HELLO.txt\r%0", "1"},    {"&CMD FC NONE.txt\r%0", "0"},   {"&CMD FC ..\\REM\\GONE.TXT\r%0", "0"},
      {"&CMD FU GONE.TXT\r%0", "1"},     {"&CMD FU ..\\COMMAND\\HELLO.txt\r%0", "0"},
      {"&CMD FD GONE.TXT\r%0", "0"},     {"&CMD FD GONE.TXT\r%0", "255"},  {"&CMD FD *.*\r%0", "255"},
      {"&CMD FM NEW\r%0", "0"},          {"&CMD FR NEW\r%0", "0"},        {"&CMD FR NEW\r%0", "3"},
      {"&SET 0 -\r&CMD FX x\r%0", "-"},             {"&CMD + 5\r&CMD + -2\r%*", "3"}, {"&CMD + 999999\r%*", "100000"},
  };
  // The cases share one directory and depend on their order: GONE.TXT must exist for FU before FD
  // deletes it, and the second FD and FR find things changed by the first. An unknown command
  // leaves %0 alone, and the counter stops at 100000.
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.sent) << c.script;
}

// A variable is replaced once and its content is not looked at again. With %3 holding %M, a second
// replacement could find the file DL1ABC and answer 1.
TEST_F(Script, CmdNeverExpandsWhatACallerSent) {
  Put("COMMAND/DL1ABC", "x");
  Put("COMMAND/HELLO", "x");
  one_->scriptVariables[3] = "%M";
  EXPECT_EQ(Run("&CMD FC %3\r%0"), "0");
  EXPECT_EQ(Run("&SET 3 HELLO\r&CMD FC %3\r%0"), "1");
}

// The search runs down from 15, and the suffix asked for does not matter. 15 is taken by this
// channel's own call and 14 by a station with a different call, so 13 is the first one free.
TEST_F(Script, CmdFreeSsidSkipsThoseInUse) {
  one_->myCall = "DL1ABC-15";
  two_->remoteCall = "DB0XY-14 via DB0AB";
  EXPECT_EQ(Run("&CMD I dl1abc-3\r%0"), "DL1ABC-13");
}

// The well-known MD2 test strings. The last has 80 characters, five full blocks of 16, and so
// covers padding that adds a whole block. The empty text is padding alone.
TEST_F(Script, Md2PublishedVectors) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "8350E5A3E24C153DF2275C9F80692773"},
      {"a", "32EC01EC4A6DAC72C0AB96FB34C0B5D1"},
      {"abc", "DA853B0D3F88D99B30283A69E6DED6BB"},
      {"message digest", "AB4F496BFB2A530B219FF33031FE06B0"},
      {"abcdefghijklmnopqrstuvwxyz", "4E8DDFF3650292AB5A4108C3AA47940B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "DA33DEF2A42DF13975352846C30338CD"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "D5976F79D83D3A0DC9806C3C66F3EFD8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md2Hex(c.text), c.digest) << c.text;
}

// K picks ten positions in the key file, gives them in %1 as five digits each, and puts a digest
// in %2. k works out the digest for given positions, so the two must agree.
TEST_F(Script, KeyChallengeAndAnswerAgree) {
  Put("COMMAND/DL2BBB.KEY", "the secret text that both stations hold in a file");
  const std::string sent = Run("&CMD K DL2BBB.KEY\r%1\r%2");
  // 50 digits, one return and 32 hex digits. With less, the substr calls below could throw.
  ASSERT_EQ(sent.size(), 50u + 1 + 32) << sent;
  const std::string positions = sent.substr(0, 50), digest = sent.substr(51);
  EXPECT_EQ(Run("&CMD k DL2BBB.KEY " + positions + "\r%2"), digest);
  // Compares each pair of the ten positions, since a challenge must not use one twice.
  for (int i = 0; i < 10; ++i) {
    for (int j = i + 1; j < 10; ++j) EXPECT_NE(positions.substr(i * 5, 5), positions.substr(j * 5, 5));
  }
  // Positions that repeat, lie past the end or are no positions get nothing.
  for (const std::string& bad : {std::string(50, '0'), std::string("00000000010000200003000040000500006000070000800100"),
                                 std::string("0000000001000020000300004000050000600007000080000"),
                                 std::string("0000G000010000200003000040000500006000070000800009")}) {
    EXPECT_EQ(Run("&CMD k DL2BBB.KEY " + bad + "\r%2"), "") << bad;
  }
  EXPECT_EQ(Run("&CMD K ..\\USERS\\DL2BBB.ini\r%1%2"), "");
}

TEST_F(Script, InputWaitsOnItsOwnChannel) {
  Put("COMMAND/ASK.CMD", "name?\r&INPUT\rgot %0 on %P");
  RunScript(*one_, "C:\\QX\\COMMAND\\ASK.CMD");
  RunScript(*two_, "C:\\QX\\COMMAND\\ASK.CMD");
  // Sent hands over the text and empties it, which is why channel 1 later shows just its answer
  // while channel 2 still has its question.
  EXPECT_EQ(Sent(*one_), "name?\r");
  EXPECT_EQ(one_->scriptWait, 1);
  EXPECT_EQ(two_->scriptWait, 1);
  // Another script on the waiting channel leaves the wait in place.
  EXPECT_EQ(Run("timer text"), "timer text");
  EXPECT_EQ(one_->scriptWait, 1);
  two_->scriptVariables[0] = "Carl";
  // An empty name resumes the script that waits on this channel. The answer is in %0 by then, and
  // each channel must see its own.
  RunScript(*two_, "");
  one_->scriptVariables[0] = "Anna";
  RunScript(*one_, "");
  EXPECT_EQ(Sent(*one_), "got Anna on 1");
  EXPECT_EQ(Sent(*two_), "name?\rgot Carl on 2");
  EXPECT_EQ(one_->scriptWait, 0);
  EXPECT_FALSE(RunScript(*one_, ""));  // nothing waits any more
}

TEST_F(Script, WaitpwWaitsWhileConnected) {
  Run("&WAITPW\rafter");
  EXPECT_EQ(one_->scriptWait, 2);
  RunScript(*one_, "");
  EXPECT_EQ(Sent(*one_), "after");
  // Without a connected station there is nobody to wait for, so the line is passed over.
  one_->remoteCall.clear();
  EXPECT_EQ(Run("&WAITPW\rgoes on"), "goes on");
}

// &MACROCH changes whose values the macros show, while the text still goes to the script's own
// channel. &SENDCH does the opposite: the text goes to channel 2, but %P stays 1.
TEST_F(Script, MacroAndSendChannels) {
  two_->user.name = "Carl";
  EXPECT_EQ(Run("&MACROCH 2\r%P %N\r&MACROCH off\r%P"), "2 Carl\r1");
  // Empties channel 2, so that the check below sees just what &SENDCH sent there.
  Sent(*two_);
  EXPECT_EQ(Run("here\r&SENDCH 2\rthere %P\r&SENDCH OFF\rback"), "here\rback");
  EXPECT_EQ(Sent(*two_), "there 1\r");
}

// A script that spoke to the TNC gives the port buffers their own calls and
// unproto paths again, once at its end; one that did not leaves them be.
TEST_F(Script, PortIdentitiesAgainAfterATncCommand) {
  struct Identities : ChannelServices {
    void PortIdentities() override { ++sent; }
    int sent = 0;
  } services;
  SetChannelServices(&services);
  EXPECT_EQ(Run("&TNC I\r&TNC C\rdone"), "done");
  EXPECT_EQ(services.sent, 1);
  Run("no command");
  EXPECT_EQ(services.sent, 1);
  SetChannelServices(nullptr);
}

TEST_F(Script, OnlyTwoHundredFiftyFiveLinesRun) {
  std::string script;
  for (int i = 1; i <= 256; ++i) script += "&AUTORET OFF\r";
  script.replace(script.size() - 13, 13, "never\r");
  script.replace(254 * 13, 13, "last\r");
  EXPECT_EQ(Run(script), "last");
}

// Keywords are matched by their beginning and in capitals, so &ELSEWHERE is an &ELSE and &if is
// plain text. Operands are cut to what the keyword takes: two letters for &CMD, one digit for
// &LEVEL, eight characters for a &SHOW name. &EXEC keeps the whole rest as one operand.
TEST(ScriptCompiler, KeywordsAndOperands) {
  struct Case {
    const char* line;
    Keyword keyword;
    const char* first;
    const char* second;
  } cases[] = {
      {"&IF %N=Anna", Keyword::kIf, "%N", "Anna"},    {"&SET N Anna Lee", Keyword::kSet, "N", "Anna Lee"},
      {"&CMD FC12 x", Keyword::kCmd, "FC", "x"},      {"&REPEAT 3-%B1", Keyword::kRepeat, "3", "%B1"},
      {":loop", Keyword::kLabel, "LOOP", ""},         {"&GOTO loop", Keyword::kGoto, "LOOP", ""},
      {"&SHOW LONGERNAME", Keyword::kShow, "LONGERNA", ""}, {"&if lower", Keyword::kText, "&if lower", ""},
      {"&ELSEWHERE", Keyword::kElse, "", ""},         {"&LEVEL 25", Keyword::kLevel, "2", ""},
      {"&MACROCH 101", Keyword::kMacroCh, "101", ""}, {"&EXEC QTH JO62QM", Keyword::kExec, "QTH JO62QM", ""},
  };
  for (const Case& c : cases) {
    const CompiledLine l = CompileLine(c.line);
    EXPECT_EQ(l.keyword, c.keyword) << c.line;
    EXPECT_EQ(l.first, c.first) << c.line;
    EXPECT_EQ(l.second, c.second) << c.line;
  }
  EXPECT_TRUE(CompileLine("&AUTORET on").flag);
  EXPECT_FALSE(CompileLine("&AUTORET 0").flag);
}

}  // namespace
}  // namespace qx::channel
