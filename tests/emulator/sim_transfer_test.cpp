// The transfer steps of a dialogue: the "#BIN#" header and its CRC, the
// steps as read, a runner played by a scripted peer, and a transfer each
// way through the air with the station's TNC.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/autobin.h"
#include "emulator/sim_dialogue.h"
#include "gtest/gtest.h"
#include "tests/emulator/dialogue_run_fixture.h"

namespace qx::emulator {
namespace {

using Kind = DialogueStep::Kind;
using testing::DialogueRunTest;
using testing::Lines;

TEST(AutobinTest, CrcIsTheOneTheSendersWrite) {
  EXPECT_EQ(BinCrc("123456789"), 48879);
  EXPECT_EQ(BinCrc("6789", BinCrc("12345")), 48879) << "a running value";
  EXPECT_EQ(BinCrc(""), 0);
  EXPECT_EQ(BinCrc(std::string("\0\0", 2)), 0) << "from 0, zero bytes leave it there";
}

TEST(AutobinTest, HeadersInBothForms) {
  EXPECT_EQ(BinHeader(2048, "REPORT.BIN", std::nullopt), "#BIN#2048#$5A2C6B20?#REPORT.BIN");
  EXPECT_EQ(BinHeader(9, "../../X.BIN", 48879), "#BIN#9#|48879#$5A2C6B20#../../X.BIN");
  struct Case {
    const char* line;
    bool ok;
    std::optional<std::uint64_t> size;
    std::uint16_t crc;
    const char* name;
  } cases[] = {
      {"#BIN#2048#$5A2C6B20?#REPORT.BIN", true, 2048, 0, "REPORT.BIN"},
      {"#BIN#9#|48879#$5A2C6B20#R.BIN", true, 9, 48879, "R.BIN"},
      {"#BIN#9#|48879#R.BIN", true, 9, 48879, "R.BIN"},
      {"#BIN###$5A2C6B20#S.TXT", true, std::nullopt, 0, "S.TXT"},
      {"#BIN#0#$5A2C6B20?#EMPTY", true, 0, 0, "EMPTY"},
      {"#BIN#12", true, 12, 0, ""},
      {"#BIN#5#$1?#A#B", true, 5, 0, "A#B"},
      {"#BIN#12x#$1?#A", false, std::nullopt, 0, ""},
      {"#BIN#5#|65536#$1#A", false, std::nullopt, 0, ""},
      {"#BIN#5#|x#A", false, std::nullopt, 0, ""},
      {"#BIN#99999999999999999999#A", false, std::nullopt, 0, ""},
      {"#BIN#-5#A", false, std::nullopt, 0, ""},
      {"BIN#5#A", false, std::nullopt, 0, ""},
  };
  for (const Case& c : cases) {
    BinHeaderFields f;
    ASSERT_EQ(ParseBinHeader(c.line, &f), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(f.size, c.size) << c.line;
    EXPECT_EQ(f.crc, c.crc) << c.line;
    EXPECT_EQ(f.name, c.name) << c.line;
  }
}

TEST(TransferStepsTest, ReadsFilesAndOptions) {
  std::vector<DialogueStep> steps;
  std::string error;
  ASSERT_TRUE(ParseDialogue({"upload 30 UP.BIN", "UPLOAD 5 up.bin CRC as ../../X.BIN", "upload 5 U as #BIN# crc",
                             "refused 10 UP.BIN as ../X", "refused\t10 UP.BIN crc", "download 60 OUT.BIN "},
                            &steps, &error))
      << error;
  struct Want {
    Kind kind;
    int seconds;
    const char* file;
    const char* as;
    bool crc;
  } want[] = {
      {Kind::kUpload, 30, "UP.BIN", "", false},        {Kind::kUpload, 5, "up.bin", "../../X.BIN", true},
      {Kind::kUpload, 5, "U", "#BIN#", true},           {Kind::kRefused, 10, "UP.BIN", "../X", false},
      {Kind::kRefused, 10, "UP.BIN", "", true},         {Kind::kDownload, 60, "OUT.BIN", "", false},
  };
  ASSERT_EQ(steps.size(), std::size(want));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].kind, want[i].kind) << i;
    EXPECT_EQ(steps[i].seconds, want[i].seconds) << i;
    EXPECT_EQ(steps[i].file, want[i].file) << i;
    EXPECT_EQ(steps[i].as, want[i].as) << i;
    EXPECT_EQ(steps[i].crc, want[i].crc) << i;
    EXPECT_TRUE(steps[i].text.empty()) << i;
    EXPECT_EQ(steps[i].data, nullptr) << "read by the loader, not the parser";
  }
}

TEST(TransferStepsTest, BadLinesAreNamed) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"upload 30", "line 2: \"upload\" wants a file name"},
      {"upload UP.BIN", "line 2: \"upload\" wants a number of seconds (0..86400)"},
      {"download 86401 OUT.BIN", "line 2: \"download\" wants a number of seconds (0..86400)"},
      {"upload 30 ../UP.BIN", "line 2: \"upload\": \"../UP.BIN\" is not a plain file name"},
      {"refused 30 C:UP.BIN", "line 2: \"refused\": \"C:UP.BIN\" is not a plain file name"},
      {"download 30 ..", "line 2: \"download\": \"..\" is not a plain file name"},
      {"download 30 \\OUT.BIN", "line 2: \"download\": \"\\OUT.BIN\" is not a plain file name"},
      {"upload 30 UP.BIN as", "line 2: \"as\" wants a name"},
      {"upload 30 UP.BIN crc crc", "line 2: \"upload\": \"crc\" is neither \"crc\" nor \"as NAME\" (each once)"},
      {"upload 30 UP.BIN as A as B", "line 2: \"upload\": \"as\" is neither \"crc\" nor \"as NAME\" (each once)"},
      {"refused 30 UP.BIN zip", "line 2: \"refused\": \"zip\" is neither \"crc\" nor \"as NAME\" (each once)"},
      {"download 30 OUT.BIN crc", "line 2: \"download\" takes nothing after the file"},
  };
  for (const Case& c : cases) {
    std::vector<DialogueStep> steps;
    std::string error;
    EXPECT_FALSE(ParseDialogue({"# first", c.line}, &steps, &error)) << c.line;
    EXPECT_EQ(error, c.error);
  }
}

// The runner alone, with the test as the station on the other end of the
// link: what it sends is collected, what it receives is fed in by hand.
class TransferRunnerTest : public ::testing::Test {
 protected:
  void Start(const Lines& lines, const std::string& upload = "hello") {
    std::vector<DialogueStep> steps;
    std::string error;
    ASSERT_TRUE(ParseDialogue(lines, &steps, &error)) << error;
    auto data = std::make_shared<const std::string>(upload);
    for (DialogueStep& s : steps) {
      if (s.kind == Kind::kUpload || s.kind == Kind::kRefused) s.data = data;
    }
    DialogueRunner::Hooks hooks;
    hooks.send = [this](const std::string& bytes) { sent_ += bytes; };
    hooks.connect = [] { return std::string("DB0QX"); };
    hooks.disconnect = [] {};
    hooks.log = [this](const std::string& line) { log_.push_back(line); };
    hooks.create = [this](const std::string& name) -> FileWriter {
      files_[name].clear();
      return [this, name](const std::string& bytes) {
        files_[name] += bytes;
        return true;
      };
    };
    runner_ = std::make_unique<DialogueRunner>(std::move(steps), std::move(hooks));
    runner_->Start(now_);
    runner_->Connected();
    runner_->Run(now_);
  }
  void Peer(const std::string& bytes) {
    runner_->Received(Bytes(bytes.begin(), bytes.end()));
    runner_->Run(now_);
  }
  void Later(std::int64_t ms) {
    now_ += ms;
    runner_->Run(now_);
  }
  std::string Sent() {
    std::string s = sent_;
    sent_.clear();
    return s;
  }
  std::int64_t now_ = 1000;
  std::string sent_;
  Lines log_;
  std::map<std::string, std::string> files_;
  std::unique_ptr<DialogueRunner> runner_;
};

TEST_F(TransferRunnerTest, UploadAndRefusedGoByTheAnswer) {
  const std::string plain = "#BIN#5#$5A2C6B20?#UP.BIN\r";
  const std::string withCrc = "#BIN#5#|1872#$5A2C6B20#";  // the CRC of "hello"
  struct Case {
    Lines lines;
    std::string before;  // fed before the answer
    std::string header;
    std::string answer;  // "" lets the time run out
    std::string sent;    // after the header
    Lines log;
  } cases[] = {
      {{"upload 30 UP.BIN"}, "", plain, "#OK#\r", "hello",
       {"pass connect DB0QX", "pass upload UP.BIN (5 bytes, crc 1872)", "done passed=2 failed=0"}},
      {{"upload 30 UP.BIN crc as ../../X.BIN"}, "", withCrc + "../../X.BIN\r", "#OK#\r", "hello",
       {"pass connect DB0QX", "pass upload UP.BIN as ../../X.BIN (5 bytes, crc 1872)", "done passed=2 failed=0"}},
      {{"upload 30 UP.BIN"}, "", plain, "#NO#\r", "",
       {"pass connect DB0QX", "FAIL upload UP.BIN (#NO#)", "done passed=1 failed=1"}},
      {{"upload 30 UP.BIN"}, "", plain, "#ABORT#\r", "",
       {"pass connect DB0QX", "FAIL upload UP.BIN (#ABORT#)", "done passed=1 failed=1"}},
      {{"upload 30 UP.BIN"}, "", plain, "", "",
       {"pass connect DB0QX", "FAIL upload UP.BIN (no answer, got: )", "done passed=1 failed=1"}},
      {{"refused 30 UP.BIN as ../X"}, "", "#BIN#5#$5A2C6B20?#../X\r", "#ABORT#\r", "",
       {"pass connect DB0QX", "pass refused UP.BIN as ../X (#ABORT#)", "done passed=2 failed=0"}},
      {{"refused 30 UP.BIN crc"}, "", withCrc + "UP.BIN\r", "#NO#\r", "",
       {"pass connect DB0QX", "pass refused UP.BIN (#NO#)", "done passed=2 failed=0"}},
      {{"refused 30 UP.BIN"}, "", plain, "#OK#\r", "",
       {"pass connect DB0QX", "FAIL refused UP.BIN (#OK#)", "done passed=1 failed=1"}},
      // An answer from before the header does not count; the text around
      // the answer stays for the next expect.
      {{"expect 5 ready", "upload 30 UP.BIN", "expect 1 #NO# Saving  as U"}, "ready #NO# ", plain,
       "Saving #OK#\r as U\r", "hello",
       {"pass connect DB0QX", "pass expect ready", "pass upload UP.BIN (5 bytes, crc 1872)",
        "pass expect #NO# Saving  as U", "done passed=4 failed=0"}},
  };
  for (const Case& c : cases) {
    sent_.clear();
    log_.clear();
    Start(c.lines);
    if (!c.before.empty()) Peer(c.before);
    EXPECT_EQ(Sent(), c.header) << c.lines[0];
    EXPECT_EQ(runner_->NextDeadlineMs(), now_ + 30000) << c.lines[0];
    if (c.answer.empty()) {
      Later(29999);
      EXPECT_TRUE(runner_->Active());
      Later(1);
    } else {
      Peer(c.answer);
    }
    EXPECT_EQ(Sent(), c.sent) << c.lines[0];
    EXPECT_EQ(log_, c.log) << c.lines[0];
  }
}

TEST_F(TransferRunnerTest, DownloadTakesTheBytesAfterTheHeaderAndLeavesTheTextAround) {
  // The file holds text a later check looks for: it must not be seen.
  const std::string file = "INSIDE\r#OK#\rafter\0\xff!";
  const std::string crc = std::to_string(BinCrc(file));
  Start({"download 60 OUT.BIN", "expect 1 before", "expect 1 after", "never 0 INSIDE"});
  EXPECT_EQ(files_.count("OUT.BIN"), 1u) << "created when the step begins";
  EXPECT_EQ(runner_->NextDeadlineMs(), now_ + 60000);
  Peer("text before\r#BIN#" + std::to_string(file.size()) + "#|");
  EXPECT_EQ(Sent(), "") << "a header line ends with its CR";
  Peer(crc + "#$5A2C6B20#REPORT.BIN\r" + file.substr(0, 9));
  EXPECT_EQ(Sent(), "#OK#\r");
  EXPECT_EQ(files_["OUT.BIN"], file.substr(0, 9)) << "written as it arrives";
  Peer(file.substr(9) + "after\r");
  EXPECT_FALSE(runner_->Active());
  EXPECT_EQ(files_["OUT.BIN"], file);
  EXPECT_EQ(log_, (Lines{
                      "pass connect DB0QX",
                      "pass download OUT.BIN (" + std::to_string(file.size()) + " bytes, crc " + crc +
                          ", name REPORT.BIN)",
                      "pass expect before",
                      "pass expect after",
                      "pass never INSIDE",
                      "done passed=5 failed=0",
                  }));
}

TEST_F(TransferRunnerTest, DownloadFailuresAreNamed) {
  enum class Then { kNothing, kTimeOut, kLinkDown };
  struct Case {
    std::string peer;
    Then then;
    const char* answer;
    const char* file;
    std::string log;
  } cases[] = {
      {"#BIN#4#|1#$5A2C6B20#X.BIN\rabcd", Then::kNothing, "#OK#\r", "abcd",
       "FAIL download OUT.BIN (4 bytes, crc 6043, the header says 1, name X.BIN)"},
      {"#BIN#4194305#$5A2C6B20?#BIG\r", Then::kNothing, "#NO#\r", "",
       "FAIL download OUT.BIN (4194305 bytes, more than 4194304)"},
      {"#BIN#abc#X\r", Then::kNothing, "#NO#\r", "", "FAIL download OUT.BIN (bad header #BIN#abc#X)"},
      {"#BIN###$5A2C6B20#S.TXT\r", Then::kNothing, "#NO#\r", "",
       "FAIL download OUT.BIN (bad header #BIN###$5A2C6B20#S.TXT)"},
      {"#BIN#" + std::string(1100, '9'), Then::kNothing, "#NO#\r", "",
       "FAIL download OUT.BIN (bad header #BIN#" + std::string(195, '9') + ")"},
      {"#BIN#10#$5A2C6B20?#X\rabc", Then::kTimeOut, "#OK#\r", "abc",
       "FAIL download OUT.BIN (time out after 3 of 10 bytes)"},
      {"#BIN#10#$5A2C6B20?#X\rabc", Then::kLinkDown, "#OK#\r", "abc",
       "FAIL download OUT.BIN (link down after 3 of 10 bytes)"},
      {"nothing\r", Then::kTimeOut, "", "", "FAIL download OUT.BIN (time out, no header, got: nothing|)"},
  };
  for (const Case& c : cases) {
    log_.clear();
    files_["OUT.BIN"] = "from an earlier run";
    Start({"download 60 OUT.BIN"});
    Peer(c.peer);
    if (c.then == Then::kTimeOut) Later(60000);
    if (c.then == Then::kLinkDown) {
      runner_->Down(LinkEvent::kFailure);
      runner_->Run(now_);
    }
    EXPECT_FALSE(runner_->Active()) << c.log;
    EXPECT_EQ(Sent(), c.answer) << c.log;
    EXPECT_EQ(files_["OUT.BIN"], c.file) << c.log;
    ASSERT_GE(log_.size(), 2u);
    EXPECT_EQ(log_[log_.size() - 2], c.log);
  }
}

// UP.BIN holds every byte value, CR and "#OK#" among them.
std::string EveryByte(std::size_t size) {
  std::string s;
  for (std::size_t i = 0; i < size; ++i) s.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  return s;
}

TEST_F(DialogueRunTest, AFileGoesEachWayThroughTheAir) {
  const std::string up = EveryByte(3000) + "#OK#\r";
  const std::string back = EveryByte(700);
  Put("QX/UP.BIN", up);
  Put("QX/T.DLG",
      "upload 60 UP.BIN crc as ../../X.BIN\nexpect 60 saved\nsend SEND IT\ndownload 120 OUT.BIN\n"
      "expect 30 that was it\n");
  Build("channel bitrate 9600\ndialogue DL1TST target * after 1 script T.DLG log T.LOG\n");
  StartTnc();
  const std::string header = "#BIN#" + std::to_string(up.size()) + "#|" + std::to_string(BinCrc(up)) +
                             "#$5A2C6B20#../../X.BIN\r";
  ASSERT_TRUE(PollUntil([&] { return Data().size() >= header.size(); }, 10000)) << status_;
  ASSERT_EQ(Data(), header);
  Poll(3000);
  EXPECT_EQ(Data(), header) << "nothing before #OK#";
  host_->Data(1, "#OK#\r");
  ASSERT_TRUE(PollUntil([&] { return Data().size() >= header.size() + up.size(); }, 60000));
  EXPECT_EQ(Data(), header + up);
  items_.clear();
  host_->Data(1, "saved\r");
  ASSERT_TRUE(PollUntil([&] { return Data() == "SEND IT\r"; }, 10000)) << Data();
  items_.clear();
  // The first bytes come in the header's frame.
  host_->Data(1, "#BIN#700#$5A2C6B20?#BACK.BIN\r" + back.substr(0, 200));
  ASSERT_TRUE(PollUntil([&] { return Data() == "#OK#\r"; }, 10000)) << Data();
  host_->Data(1, back.substr(200, 256));
  host_->Data(1, back.substr(456) + "that was");
  host_->Data(1, " it\r");
  ASSERT_TRUE(PollUntil([&] { return Done("T.LOG"); }, 60000)) << ::testing::PrintToString(Log("T.LOG"));
  EXPECT_EQ(Log("T.LOG"), (Lines{
                              "pass connect DL1ABC",
                              "pass upload UP.BIN as ../../X.BIN (" + std::to_string(up.size()) + " bytes, crc " +
                                  std::to_string(BinCrc(up)) + ")",
                              "pass expect saved",
                              "send SEND IT",
                              "pass download OUT.BIN (700 bytes, crc " + std::to_string(BinCrc(back)) +
                                  ", name BACK.BIN)",
                              "pass expect that was it",
                              "done passed=5 failed=0",
                          }));
  EXPECT_EQ(Slurp(root_ + "/QX/OUT.BIN"), back);
}

TEST_F(DialogueRunTest, TransferFilesAreCheckedWhenTheDialogueIsRead) {
  struct Case {
    const char* stations;
    const char* script;
    const char* error;
  } cases[] = {
      {"dialogue DL1TST script T.DLG log T.LOG\n", "wait 1\nupload 5 NONE.BIN\n",
       "T.DLG: line 2: cannot open NONE.BIN"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "refused 5 BIG.BIN\n",
       "T.DLG: line 1: BIG.BIN is larger than 1048576 bytes"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "download 5 stations.sim\n",
       "T.DLG: line 1: download stations.sim would overwrite the station file"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "download 5 T.DLG\n",
       "T.DLG: line 1: download T.DLG would overwrite a dialogue file"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "download 5 t.log\n",
       "T.DLG: line 1: download t.log would overwrite a log"},
      {"dialogue DL1TST script T.DLG log T.LOG\n", "upload 5 UP.BIN\ndownload 5 UP.BIN\n",
       "T.DLG: line 2: download UP.BIN would overwrite a file to upload"},
      {"dialogue DL1TST script T.DLG log T.LOG\ndialogue DL2TST script T.DLG log U.LOG\n", "download 5 OUT.BIN\n",
       "T.DLG: line 1: download OUT.BIN is named in another station's dialogue too"},
  };
  Put("QX/UP.BIN", "data");
  Put("QX/BIG.BIN", std::string(kUploadMaxBytes + 1, 'x'));
  for (const Case& c : cases) {
    Put("QX/STATIONS.SIM", c.stations);
    Put("QX/T.DLG", c.script);
    std::string error;
    EXPECT_EQ(Make("STATIONS.SIM", &error), nullptr) << c.script;
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/QX/T.LOG"));
  }
  // The same download twice in one dialogue, and a file of exactly the limit.
  Put("QX/BIG.BIN", std::string(kUploadMaxBytes, 'x'));
  Put("QX/T.DLG", "upload 5 BIG.BIN\nupload 5 big.bin\ndownload 5 OUT.BIN\ndownload 5 OUT.BIN\n");
  Put("QX/STATIONS.SIM", "dialogue DL1TST script T.DLG log T.LOG\n");
  std::string error;
  EXPECT_NE(Make("STATIONS.SIM", &error), nullptr) << error;
}

}  // namespace
}  // namespace qx::emulator
