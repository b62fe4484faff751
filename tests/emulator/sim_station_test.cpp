/*
 * Checks the simulated radio from the station file up to what a host sees at the TNC: parsing of
 * station files and radio settings, the byte-wise driver, and scripted stations at work on a
 * channel. The station tests share a fixture that installs a fake clock, builds the channel,
 * attaches one TNC with a host client and moves time on in small slices. After each slice the
 * TNC's reports are gathered into strings for status, data and monitor, which the tests search.
 * Start or Attach has to come before any command or Run, and the strings keep growing until a test
 * clears them.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/radio_setting.h"
#include "emulator/sim_file.h"
#include "emulator/tfpcx_driver.h"
#include "emulator/tnc.h"
#include "gtest/gtest.h"
#include "platform/clock.h"
#include "tests/emulator/host_client.h"

namespace qx::emulator {
namespace {

using testing::HostAnswer;
using testing::HostClient;

// Covers settings whose stored form differs from the text, and the defaults. The text setting
// takes the rest of its line, commas and blanks included.
TEST(SimFileTest, ParsesChannelAndStations) {
  SimFile file;
  std::string error;
  ASSERT_TRUE(ParseSimFile({"# a lively channel", "", "channel bitrate 1200 delay 50 loss 5 seed 9",
                            "beacon DB0ABC every 10 to BEACON via WIDE1-1,WIDE2-2 text DB0ABC digi, JO62QM",
                            "digi DB0ABC alias WIDE1-1", "mailbox DB0BOX text Hello there",
                            "chat DL2XYZ target DL1ABC every 0 after 5 text Hi!|73",
                            "file DL3FIL name REPORT.BIN size 3000", "sevenplus DL4SEV name PIC"},
                           &file, &error))
      << error;
  EXPECT_EQ(file.channel.bitRate, 1200);
  EXPECT_EQ(file.channel.delayMs, 50);
  // Loss is written in percent and kept as a fraction, so 5 becomes 0.05.
  EXPECT_DOUBLE_EQ(file.channel.loss, 0.05);
  EXPECT_EQ(file.channel.seed, 9u);
  ASSERT_EQ(file.stations.size(), 6u);
  EXPECT_EQ(file.stations[0].role, SimStationConfig::Role::kBeacon);
  EXPECT_EQ(file.stations[0].path.size(), 2u);
  EXPECT_EQ(file.stations[0].text, "DB0ABC digi, JO62QM");
  EXPECT_EQ(file.stations[1].alias.Text(), "WIDE1-1");
  EXPECT_EQ(file.stations[3].target, "DL1ABC");
  EXPECT_EQ(file.stations[3].everyMinutes, 0);
  EXPECT_EQ(file.stations[4].fileSize, 3000);
  // The sevenplus line names no target, so this is the default.
  EXPECT_EQ(file.stations[5].target, "*");
}

TEST(SimFileTest, BadLinesAreNamed) {
  // The error quotes the setting together with its value, and a call that is too long gets the
  // same message as a missing one. File names that lead out of the folder are refused for reading
  // and for logs alike.
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"channel bitrate fast", "line 2: bad channel setting \"bitrate fast\""},
      {"channel loss", "line 2: channel wants pairs of a name and a number"},
      {"repeater DB0ABC", "line 2: unknown kind \"repeater\""},
      {"beacon", "line 2: a call must follow \"beacon\""},
      {"beacon TOOLONGCALL", "line 2: a call must follow \"beacon\""},
      {"beacon DB0ABC every", "line 2: \"every\" wants a value"},
      {"beacon DB0ABC colour red", "line 2: bad setting \"colour red\""},
      {"file DL3FIL name ../../etc/passwd", "line 2: bad setting \"name ../../etc/passwd\""},
      {"pwmailbox DB0PW text Members only", "line 2: a pwmailbox wants \"key SECRET\""},
      {"mailbox DB0BOX key cxgas", "line 2: bad setting \"key cxgas\""},
      {"mailbox DB0BOX login PW", "line 2: bad setting \"login PW\""},
      {"mailbox DB0BOX miss often", "line 2: bad setting \"miss often\""},
      {"chat DL2XYZ frack 0", "line 2: bad setting \"frack 0\""},
      {"listener DL9EAR", "line 2: a listener wants \"log FILE\""},
      {"listener DL9EAR log ../HEARD.LOG", "line 2: bad setting \"log ../HEARD.LOG\""},
  };
  for (const Case& c : cases) {
    // A fresh SimFile for each case keeps one bad line from leaving anything behind for the next.
    SimFile file;
    std::string error;
    EXPECT_FALSE(ParseSimFile({"# first", c.line}, &file, &error)) << c.line;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RadioSettingTest, ParsesEveryKind) {
  // The defaults of the last two fields are what the parser must fill in when the text leaves them
  // out. The KISS port is a four-bit number, so 15 is accepted and 16 refused. An air bit rate of
  // 0 is accepted, but 20 is not.
  struct Case {
    const char* text;
    bool ok;
    RadioSetting::Kind kind;
    const char* detail;  // file, host or device
    int number;          // port or baud
    int airBitRate = 1200;
    int kissPort = 0;
  } cases[] = {
      {"", true, RadioSetting::Kind::kSim, "", 0},
      {"sim", true, RadioSetting::Kind::kSim, "", 0},
      {"SIM stations.sim", true, RadioSetting::Kind::kSim, "stations.sim", 0},
      {"kiss-tcp localhost:8001", true, RadioSetting::Kind::kKissTcp, "localhost", 8001},
      {"kiss-tcp [::1]:8001", true, RadioSetting::Kind::kKissTcp, "::1", 8001},
      {"kiss-serial /dev/ttyUSB0 9600", true, RadioSetting::Kind::kKissSerial, "/dev/ttyUSB0", 9600},
      {"kiss-tcp localhost:8001 9600", true, RadioSetting::Kind::kKissTcp, "localhost", 8001, 9600},
      {"kiss-serial /dev/ttyUSB0 9600 0", true, RadioSetting::Kind::kKissSerial, "/dev/ttyUSB0", 9600, 0},
      {"kiss-tcp localhost:8001 1200 kiss-port 1", true, RadioSetting::Kind::kKissTcp, "localhost", 8001, 1200, 1},
      {"kiss-serial /dev/ttyUSB0 9600 kiss-port 15", true, RadioSetting::Kind::kKissSerial, "/dev/ttyUSB0", 9600, 1200, 15},
      {"kiss-tcp localhost:8001 kiss-port 16", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-tcp localhost:8001 kiss-port", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-tcp localhost:8001 fast", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-tcp localhost:8001 20", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-serial /dev/ttyUSB0 9600 1200 x", false, RadioSetting::Kind::kSim, "", 0},
      {"axudp 10093 192.168.1.5:10093", true, RadioSetting::Kind::kAxudp, "192.168.1.5", 10093},
      {"kiss-tcp localhost", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-tcp localhost:99999", false, RadioSetting::Kind::kSim, "", 0},
      {"kiss-serial /dev/ttyS0 1234", false, RadioSetting::Kind::kSim, "", 0},
      {"axudp x host:1", false, RadioSetting::Kind::kSim, "", 0},
      {"sim a b", false, RadioSetting::Kind::kSim, "", 0},
      {"agwpe localhost:8000", false, RadioSetting::Kind::kSim, "", 0},
  };
  for (const Case& c : cases) {
    RadioSetting setting;
    std::string error;
    ASSERT_EQ(ParseRadioSetting(c.text, &setting, &error), c.ok) << c.text;
    // Rows that must fail only need some error text; their kind, detail and number are fillers and
    // are not compared.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(setting.kind, c.kind) << c.text;
    // The detail sits in a different field for each kind: file for sim, device for a serial line,
    // host for the network kinds.
    std::string detail = setting.kind == RadioSetting::Kind::kSim ? setting.file
                         : setting.kind == RadioSetting::Kind::kKissSerial ? setting.device
                                                                      : setting.host;
    EXPECT_EQ(detail, c.detail) << c.text;
    int number = setting.kind == RadioSetting::Kind::kKissSerial ? setting.baud : setting.port;
    EXPECT_EQ(number, c.number) << c.text;
    // The air bit rate and the KISS port are compared only for the two KISS kinds.
    if (setting.kind == RadioSetting::Kind::kKissTcp || setting.kind == RadioSetting::Kind::kKissSerial) {
      EXPECT_EQ(setting.airBitRate, c.airBitRate) << c.text;
      EXPECT_EQ(setting.kissPort, c.kissPort) << c.text;
    }
  }
}

TEST(TfpcxDriverTest, AnswersAFrameAsSoonAsItIsWritten) {
  std::string error;
  auto driver = TfpcxDriver::Create("sim", RadioContext{}, &error);
  ASSERT_TRUE(driver) << error;
  // Status is true while bytes wait to be read, so it must be false before anything was written.
  EXPECT_FALSE(driver->Status());
  // ESC, JHOST1 and a carriage return switch the TNC to host mode. What it printed until then is
  // read away, so that only the answer to the frame is left to compare.
  for (std::uint8_t b : Bytes{0x1B, 'J', 'H', 'O', 'S', 'T', '1', '\r'}) driver->Write(b);
  while (driver->Status()) driver->Read();
  // A host mode frame is channel, code, length less one, then the text. Code 1 is a command, and
  // the 4 stands for the five characters of JHOST.
  Bytes frame{0, 1, 4, 'J', 'H', 'O', 'S', 'T'};
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // Checked before each byte goes in, the last one included, so an answer to an incomplete frame
    // would be caught.
    EXPECT_FALSE(driver->Status()) << "answer before the last byte";
    driver->Write(frame[i]);
  }
  Bytes answer;
  while (driver->Status()) answer.push_back(driver->Read());
  // Channel 0, code 1 for success with a message, then the text "1" ended by a zero byte.
  EXPECT_EQ(answer, (Bytes{0, 1, '1', 0}));
  EXPECT_EQ(driver->Read(), 0);  // nothing waiting reads as 0
}

TEST(TfpcxDriverTest, RefusesBadRadioTextsAndFilesOutsideTheStation) {
  // The first text lacks a port. The others name a parent folder, a drive and an absolute path,
  // each of which has to give null together with an error text.
  for (const char* text : {"kiss-tcp nowhere", "sim ..\\..\\secret.sim", "sim C:\\OTHER\\X.SIM", "sim /etc/passwd"}) {
    std::string error;
    EXPECT_EQ(TfpcxDriver::Create(text, RadioContext{}, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Scripted stations and one emulated TNC on a channel, in simulated time.
class SimStationTest : public ::testing::Test {
 protected:
  void SetUp() override { qx::platform::SetClock(&clock_); }
  // The host client was built on the TNC, so it goes first, and both go while the fake clock is
  // still installed. The clock is a member of the fixture, so it must be taken out before the
  // fixture is destroyed.
  void TearDown() override {
    host_.reset();
    tnc_.reset();
    qx::platform::SetClock(nullptr);
  }
  // The adjust function runs between parsing and building, for things a station line can't
  // express, such as a callback in place of a log file. A parse error leaves only this function;
  // the calling test goes on.
  void Start(const std::vector<std::string>& lines, const std::function<void(SimFile&)>& adjust = {}) {
    SimFile file;
    std::string error;
    ASSERT_TRUE(ParseSimFile(lines, &file, &error)) << error;
    if (adjust) adjust(file);
    // Replaces whatever rate the lines gave, so the waiting times in the tests are all measured
    // against 9600.
    file.channel.bitRate = 9600;
    Attach(BuildSimChannel(file));
  }
  // The TNC on a channel built here.
  void Attach(const std::shared_ptr<SimChannel>& channel) {
    // A second call replaces the TNC and its host client, as in the password test, so a link of
    // the former TNC doesn't carry over. The strings with the reports are not cleared here.
    TncConfig config;
    config.channels = 4;
    config.call = "DL1ABC";
    tnc_ = std::make_unique<Tnc>(config, SimChannel::Attach(channel));
    host_ = std::make_unique<HostClient>(*tnc_);
    host_->EnterHost();
    host_->Command(0, "P 255");
  }
  // Runs and collects what the TNC reports, as the station polls.
  void Run(int ms) {
    // Time moves in steps of 20 ms, with the TNC serviced and then drained after each one, so a
    // time that is no multiple of 20 is rounded up.
    for (int t = 0; t < ms; t += 20) {
      clock_.AdvanceMs(20);
      tnc_->Service();
      // Channel 0 brings the monitored frames and channel 1 the one connection these tests use.
      for (int ch = 0; ch <= 1; ++ch) {
        for (const HostAnswer& a : host_->Drain(ch)) {
          // Code 3 is a link status, 4 and 5 are monitor headers, 6 is monitored text and 7 is
          // data from the link. Data is joined without separators, because frame borders mean
          // nothing in it.
          if (a.code == 3) status_ += a.text + "\n";
          else if (a.code == 7) data_ += a.text;
          else if (a.code == 4 || a.code == 5) monitor_ += a.text + "\n";
          else if (a.code == 6) monitor_ += a.text + "\n";
        }
      }
    }
  }
  qx::platform::FakeClock clock_;
  std::unique_ptr<Tnc> tnc_;
  std::unique_ptr<HostClient> host_;
  std::string status_, data_, monitor_;
};

TEST_F(SimStationTest, BeaconSendsEveryPeriod) {
  Start({"beacon DB0ABC every 1 after 2 to ID text DB0ABC digipeater"});
  Run(3000);
  // The first beacon is due after 2 seconds, so 3 seconds must show it.
  EXPECT_NE(monitor_.find("fm DB0ABC to ID ctl UI^ pid F0\nDB0ABC digipeater\n"), std::string::npos) << monitor_;
  std::size_t first = monitor_.size();
  // The period is one minute; 61 seconds leave room for the next beacon to be sent and heard.
  Run(61000);
  EXPECT_GT(monitor_.size(), first);
}

TEST_F(SimStationTest, ListenerLogsTheUnprotoFramesItHears) {
  std::vector<std::string> log;
  // The listener is the first station, and its lines go to a vector here instead of to HEARD.LOG.
  Start({"listener DL9EAR log HEARD.LOG", "digi DB0DIG", "beacon DB0ABC every 0 after 1 to ID via DB0DIG text wx"},
        [&log](SimFile& f) { f.stations[0].writeLog = [&log](const std::string& line) { log.push_back(line); }; });
  host_->Command(0, "C CQ");
  host_->Data(0, "QX beacon\r2nd line");
  Run(3000);
  // A carriage return inside a frame is logged as "|", which keeps one frame on one line. The
  // beacon is heard twice, once from its sender and once repeated, and the star marks the
  // digipeater that has passed it on.
  EXPECT_EQ(log, (std::vector<std::string>{"DL1ABC>CQ: QX beacon|2nd line", "DB0ABC>ID,DB0DIG: wx", "DB0ABC>ID,DB0DIG*: wx"}));
}

TEST_F(SimStationTest, MailboxAnswersCommandsAndKeepsTheConnection) {
  Start({"mailbox DB0BOX text Welcome to DB0BOX"});
  ASSERT_EQ(host_->Command(1, "C DB0BOX").code, 0);
  Run(3000);
  EXPECT_NE(status_.find("(1) CONNECTED to DB0BOX"), std::string::npos) << status_;
  EXPECT_NE(data_.find("Welcome to DB0BOX\rDB0BOX> "), std::string::npos) << data_;
  host_->Data(1, "L\r");
  Run(6000);
  EXPECT_NE(data_.find("1   Club meeting on Friday"), std::string::npos) << data_;
  // The small letters here and the full word "bye" further down show that commands are accepted in
  // either case and not just as single capitals.
  host_->Data(1, "r 2\r");
  Run(6000);
  EXPECT_NE(data_.find("Subject: Digipeater DB0XYZ back on air"), std::string::npos);
  Run(200000);  // idle for minutes: link supervision keeps it
  EXPECT_EQ(host_->Command(1, "@S").text, "4");
  host_->Data(1, "bye\r");
  Run(5000);
  EXPECT_NE(status_.find("(1) DISCONNECTED fm DB0BOX"), std::string::npos) << status_;
}

TEST_F(SimStationTest, ChatStationCallsInTalksAndLeaves) {
  Start({"chat DL2XYZ every 0 after 5 text Hello Fred!|How is the weather?|73"});
  // One second short of the start at 5 seconds, so no call may have come in yet.
  Run(4000);
  EXPECT_TRUE(status_.empty());
  Run(60000);
  EXPECT_NE(status_.find("(1) CONNECTED to DL2XYZ"), std::string::npos) << status_;
  // Each "|" in the text setting splits off a line, and each line is sent with its own carriage
  // return. The station hangs up by itself after the last one.
  EXPECT_EQ(data_, "Hello Fred!\rHow is the weather?\r73\r");
  EXPECT_NE(status_.find("(1) DISCONNECTED fm DL2XYZ"), std::string::npos) << status_;
}

TEST_F(SimStationTest, FileStationSendsAfterTheHandshake) {
  Start({"file DL3FIL every 0 after 1 name REPORT.BIN size 1000"});
  Run(8000);
  ASSERT_NE(status_.find("(1) CONNECTED to DL3FIL"), std::string::npos) << status_;
  EXPECT_EQ(data_.substr(0, 5), "#BIN#");
  EXPECT_NE(data_.find("#BIN#1000#$"), std::string::npos);
  EXPECT_NE(data_.find("#REPORT.BIN\r"), std::string::npos);
  // The whole header has arrived by now, so any growth before the go-ahead would be file data sent
  // too early.
  std::size_t header = data_.size();
  Run(10000);
  EXPECT_EQ(data_.size(), header) << "data before #OK#";
  host_->Data(1, "#OK#\r");
  Run(30000);
  // Exactly the announced number of bytes may follow the header.
  EXPECT_EQ(data_.size(), header + 1000);
  EXPECT_NE(status_.find("(1) DISCONNECTED fm DL3FIL"), std::string::npos);
}

// The file is made as the link's window takes it: a large one arrives
// whole, and the station never holds more than its window and one frame.
TEST_F(SimStationTest, ALargeFileIsSentAsTheWindowTakesIt) {
  // Built by hand instead of with Start, because the test needs a pointer to the station to watch
  // its queue, and a bit rate that Start would overwrite.
  SimFile file;
  std::string error;
  ASSERT_TRUE(ParseSimFile({"file DL3FIL every 0 after 1 name BIG.BIN size 300000"}, &file, &error)) << error;
  file.channel.bitRate = 0;
  auto channel = std::make_shared<SimChannel>(file.channel);
  auto station = std::make_unique<SimStation>(channel.get(), file.stations[0]);
  // Taken before the station moves into the channel, which owns it from then on. The local channel
  // pointer keeps it alive for the length of the test.
  const SimStation* sender = station.get();
  channel->AddNode(std::move(station));
  Attach(channel);
  host_->Command(0, "@T2 1");

  std::string header;
  std::size_t most = 0;
  // At most 60000 steps of 10 ms, or 600 simulated seconds, so a stalled transfer ends the loop
  // and fails the size check below. The target grows by the header's length once that is known.
  for (int step = 0; step < 60000 && data_.size() < 300000 + header.size(); ++step) {
    clock_.AdvanceMs(10);
    tnc_->Service();
    for (const HostAnswer& a : host_->Drain(1)) {
      if (a.code == 3) status_ += a.text + "\n";
      if (a.code == 7) data_ += a.text;
    }
    // The first carriage return ends the header. Storing the header makes this branch run just
    // once, so the go-ahead is sent once.
    if (header.empty() && data_.find('\r') != std::string::npos) {
      header = data_.substr(0, data_.find('\r') + 1);
      ASSERT_EQ(header, "#BIN#300000#$5A2C6B20?#BIG.BIN\r");
      ASSERT_EQ(host_->Data(1, "#OK#\r").code, 0);
    }
    // Sampled after every step, so that the peak over the whole transfer is judged and not just
    // the level at its end.
    most = std::max(most, sender->QueuedBytes());
  }
  ASSERT_EQ(data_.size(), header.size() + 300000);
  // Makes the station's byte sequence again: a 32-bit generator that wraps on overflow, with bits
  // 23 to 30 of each state as the byte. From 0x1234 the first state is 1305200733, which gives the
  // byte 155.
  std::uint32_t x = 0x1234u;
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < 300000; ++i) {
    x = x * 1103515245u + 12345u;
    // Counted instead of checked one by one, so that a shifted stream gives one failure and not up
    // to 300000.
    wrong += static_cast<std::uint8_t>(data_[header.size() + i]) != static_cast<std::uint8_t>(x >> 23) ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0u);
  // More than 200 bytes must have been queued at some point, yet never more than 5 * 200 = 1000 of
  // the 300000.
  EXPECT_GT(most, 200u);
  EXPECT_LE(most, 5u * 200u) << "the station queued more than its window";
  Run(5000);
  EXPECT_NE(status_.find("(1) DISCONNECTED fm DL3FIL"), std::string::npos) << status_;
}

TEST_F(SimStationTest, SevenPlusPartHasTheColumnsReceiversRead) {
  Start({"sevenplus DL4SEV every 0 after 1 name PICTURE"});
  Run(30000);
  ASSERT_NE(status_.find("(1) CONNECTED to DL4SEV"), std::string::npos) << status_;
  std::string first = data_.substr(0, data_.find('\r'));
  // The last column read below starts at 45 and is 3 wide, so 48 characters are needed; substr
  // throws if it starts beyond the end.
  ASSERT_GE(first.size(), 48u);
  EXPECT_EQ(first.substr(0, 8), " go_7+. ");
  EXPECT_EQ(first.substr(8, 3), "001");
  EXPECT_EQ(first.substr(19, 11), "PICTURE.7PL");
  EXPECT_EQ(first.substr(45, 3), "008");
  EXPECT_NE(data_.find("\r stop_7+. "), std::string::npos);
}

// The test plays the station's side of the key-file login: the first
// prompt, the login command, the number prompt and the characters asked for.
TEST_F(SimStationTest, PasswordMailboxAsksForFivePositionsOfTheKey) {
  // Positions count from 1, so in this key 1 asks for "c" and 10 for "z".
  const std::string key = "cxgasbqmtz";
  // The order matters: the second case has the same station line as the first and so meets the
  // same running station, which allows their two challenges to be compared at the end.
  struct Case {
    const char* station;
    const char* command;
    bool right;
  } cases[] = {
      {"pwmailbox DB0PW key cxgasbqmtz text Members only", "PW", true},
      {"pwmailbox DB0PW key cxgasbqmtz text Members only", "PW", false},  // calls the same station again
      {"pwmailbox DB0PW key cxgasbqmtz login SYS text Members only", "SYS", true},
  };
  std::vector<std::string> asked;
  std::string station;
  for (const Case& c : cases) {
    status_.clear();
    data_.clear();
    // Only a changed station line builds a new channel.
    if (station != c.station) Start({c.station});
    station = c.station;
    ASSERT_EQ(host_->Command(1, "C DB0PW").code, 0);
    Run(3000);
    ASSERT_NE(status_.find("(1) CONNECTED to DB0PW"), std::string::npos) << status_;
    EXPECT_EQ(data_, "Members only\rDB0PW> Login: \r");
    data_.clear();
    host_->Data(1, "L\r");
    Run(3000);
    EXPECT_EQ(data_, "Please log in first.\rDB0PW> Login: \r") << "no commands before the login";
    data_.clear();
    host_->Data(1, std::string(c.command) + "\r");
    Run(3000);
    // "DB0PW> 3 11 7 1 5": five positions from 1 within the key.
    ASSERT_EQ(data_.rfind("DB0PW> ", 0), 0u) << data_;
    ASSERT_EQ(data_.back(), '\r');
    // Cuts off the 7 characters of "DB0PW> " and the closing carriage return. From "DB0PW> 3 1 7 1
    // 5" with its return, 17 characters, 9 remain: "3 1 7 1 5".
    std::istringstream numbers(data_.substr(7, data_.size() - 8));
    std::string answer;
    int n = 0, count = 0;
    while (numbers >> n) {
      ASSERT_GE(n, 1);
      ASSERT_LE(n, static_cast<int>(key.size()));
      // With the numbers 3 1 7 1 5 the answer becomes "gcqcs"; a position may be asked for more
      // than once.
      answer.push_back(key[static_cast<std::size_t>(n - 1)]);
      ++count;
    }
    EXPECT_EQ(count, 5) << data_;
    asked.push_back(data_);
    // Spoils one character and keeps the length. Choosing "y" when the right one is "x" makes sure
    // that the answer really is wrong.
    if (!c.right) answer[2] = answer[2] == 'x' ? 'y' : 'x';
    data_.clear();
    host_->Data(1, answer + "\r");
    Run(5000);
    // A wrong answer ends the link at once, which leaves channel 1 free for the next case.
    if (!c.right) {
      EXPECT_EQ(data_, "Login failed.\r");
      EXPECT_NE(status_.find("(1) DISCONNECTED fm DB0PW"), std::string::npos) << status_;
      continue;
    }
    EXPECT_EQ(data_, "Login OK, welcome.\rDB0PW> ");
    host_->Data(1, "L\r");
    Run(5000);
    EXPECT_NE(data_.find("1   Club meeting on Friday"), std::string::npos) << data_;
    // Hangs up so that the next case can connect on the same channel again.
    host_->Data(1, "B\r");
    Run(5000);
    EXPECT_NE(status_.find("(1) DISCONNECTED fm DB0PW"), std::string::npos) << status_;
  }
  // Each challenge of a station asks anew.
  EXPECT_NE(asked[0], asked[1]);
}

TEST_F(SimStationTest, DigipeaterCarriesAConnection) {
  Start({"digi DB0DIG alias WIDE1-1", "mailbox DB0BOX"});
  host_->Command(0, "R 0");
  ASSERT_EQ(host_->Command(1, "C DB0BOX via WIDE1-1").code, 0);
  Run(5000);
  // The alias is replaced by the digipeater's own call on the way.
  EXPECT_NE(monitor_.find("via DB0DIG*"), std::string::npos) << monitor_;
  // The status names the path as it was asked for, with the alias, although the frames on the air
  // carry the digipeater's own call.
  EXPECT_NE(status_.find("(1) CONNECTED to DB0BOX via WIDE1-1"), std::string::npos) << status_;
  EXPECT_NE(data_.find("DB0BOX> "), std::string::npos);
}

}  // namespace
}  // namespace qx::emulator
