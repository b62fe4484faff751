// Transfers through a TNC: channel 1 on a built-in emulator port, connected
// over a simulated radio channel to a second TNC whose host the test is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channel/transfer/bin_header.h"
#include "channel/transfer/script_transfers.h"
#include "channel/transfer/send_chunks.h"
#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "tests/transfer/transfer_fixture.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"
#include "tests/tnc/emulator_ports.h"

namespace qx::channel {
namespace {

// Nothing advances by itself here: the fake clock, the station's polls and the collecting of
// received data move only when a test calls Round, so each test decides how far a transfer has got
// before it checks.
class OverTheTnc : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    emulator::SimChannelConfig sim;
    sim.bitRate = 0;
    sim.delayMs = 0;
    air_ = std::make_shared<emulator::SimChannel>(sim);
    auto station = testing::EmulatorPort(air_, "DL1ABC");
    station->number = 1;
    ASSERT_TRUE(tnc::Synchronise(*station));
    tnc::ThePortTable().Clear();
    // The port table owns the station's port from here on; tests reach it through
    // ThePortTable().Port(1).
    tnc::ThePortTable().Add(std::move(station));
    remote_ = testing::EmulatorPort(air_, "DL2BBB");
    ASSERT_TRUE(tnc::Synchronise(*remote_));
    tnc::Command(*remote_, 0, "I DL2BBB");
    one_->packetLength = 10;
    // The script fixture's caller is removed, so that IsConnected can only turn true through the
    // remote's connect below.
    one_->remoteCall.clear();
    one_->SetMyCall();
    tnc::Command(*remote_, 1, "C DL1ABC");
    for (int i = 0; i < 100 && !one_->IsConnected(); ++i) Round();
    ASSERT_TRUE(one_->IsConnected());
    // Whatever the connect set off is dropped, because the tests compare events and notices with
    // exact lists.
    wiring_.events.clear();
    wiring_.notices.clear();
  }
  void TearDown() override {
    tnc::ThePortTable().Clear();
    TransferTest::TearDown();
  }

  // A moment of the station's idle loop and of the remote's host: the
  // channel is polled and its send advanced; what the remote received is
  // collected.
  void Round() {
    clock_.AdvanceMs(100);
    one_->Poll();
    SendChunks(*one_);
    // Each G fetches one answer, and code 0 means none is left. Answers that are not data are
    // fetched and dropped.
    for (;;) {
      const tnc::Answer a = tnc::Command(*remote_, 1, "G");
      if (a.code == 0) break;
      if (a.code == tnc::kAnswerData) {
        received_ += a.text;
        frames_.push_back(a.text);
      }
    }
  }
  void RunUntilIdle() {
    // The limit of 300 rounds, 30 seconds of fake time, ends a send that hangs and leaves the
    // failure to the test's own checks. The 20 further rounds collect what is still under way when
    // fileactive falls to 0.
    for (int i = 0; i < 300 && one_->user.fileactive != 0; ++i) Round();
    for (int i = 0; i < 20; ++i) Round();
  }
  void RemoteSends(const std::string& text) {
    tnc::DataBuffer b;
    for (char c : text) b.Append(static_cast<std::uint8_t>(c));
    ASSERT_TRUE(tnc::SendInfo(*remote_, 1, b));
    // The answer to the data is taken off the port, so that the next command does not read it as
    // its own.
    tnc::ReadAnswer(*remote_);
  }

  std::shared_ptr<emulator::SimChannel> air_;
  std::unique_ptr<tnc::PortRecord> remote_;
  std::string received_;
  // The same bytes as in received_, but one entry per data answer, so that frames can be counted.
  std::vector<std::string> frames_;
};

// As 37 is odd, the values pass through 256 different bytes before they repeat: 11, 48, 85 and so
// on.
std::string Bytes(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 37 + 11) % 256));
  return s;
}

// The header goes out first and fileactive stays 1; the file's bytes follow only after the
// remote's #OK#.
TEST_F(OverTheTnc, ABinaryFileReachesTheRemoteByteExact) {
  // A multiple of the packet length ends with an empty last record.
  for (std::size_t size : {30u, 35u}) {
    const std::string data = Bytes(size);
    Put("REM/FILE.BIN", data);
    received_.clear();
    frames_.clear();
    wiring_.events.clear();
    EXPECT_EQ(ScriptTransfer(*one_, 'r', "FILE.BIN"), "0");
    for (int i = 0; i < 20; ++i) Round();
    EXPECT_EQ(received_, MakeHeader("C:\\QX\\REM\\FILE.BIN") + "\r") << size;
    EXPECT_EQ(one_->user.fileactive, 1);
    received_.clear();
    frames_.clear();
    RemoteSends("#OK#\r");
    RunUntilIdle();
    EXPECT_EQ(received_, data) << size;
    // 30 bytes give 39 / 10 = 3 frames and 35 give 44 / 10 = 4, so the empty last record adds no
    // frame.
    EXPECT_EQ(frames_.size(), (size + 9) / 10) << size;
    EXPECT_EQ(wiring_.events, std::vector<std::string>{"BINTX_OK"}) << size;
    EXPECT_EQ(one_->user.fileactive, 0);
    EXPECT_EQ(one_->user.Filename, "");
  }
}

// Each carriage return stays and each line feed goes, so the two bare line feeds leave no blank
// line. A text send waits for no answer from the remote.
TEST_F(OverTheTnc, ATextSendLeavesOutLineFeeds) {
  Put("REM/NOTE.TXT", "line one\r\nline two\r\n\n\nend");
  EXPECT_EQ(ScriptTransfer(*one_, 'R', "NOTE.TXT"), "0");
  RunUntilIdle();
  EXPECT_EQ(received_, "line one\rline two\rend");
  EXPECT_EQ(wiring_.events, std::vector<std::string>{"TXTTX_OK"});
}

TEST_F(OverTheTnc, TheTncsQueueSetsThePace) {
  Put("REM/BIG.BIN", Bytes(200));
  ASSERT_EQ(tnc::Command(*tnc::ThePortTable().Port(1), 1, "O 1").code, tnc::kAnswerOk);
  // Setting the fields by hand starts in the middle of a send, without header or handshake.
  UserRecord& u = one_->user;
  u.Filename = "C:\\QX\\REM\\BIG.BIN";
  u.filetype = 3;
  u.fileactive = 2;
  u.filepos = 0;
  // Twice the maximum frame count, then nothing until the TNC has sent.
  SendChunks(*one_);
  // One frame of 10 bytes is allowed, so 2 * 10 = 20 are handed over. No round passes before the
  // second call, so the position stands still.
  EXPECT_EQ(u.filepos, 20);
  SendChunks(*one_);
  EXPECT_EQ(u.filepos, 20);
  RunUntilIdle();
  EXPECT_EQ(received_, Bytes(200));
}

TEST_F(OverTheTnc, ASendCarriedOverARestartGoesOnWhereItWas) {
  Put("REM/HALF.BIN", Bytes(45));
  UserRecord& u = one_->user;
  u.Filename = "C:\\QX\\REM\\HALF.BIN";
  u.filetype = 3;
  u.fileactive = 2;
  u.filepos = 17;  // also off the records of this packet length
  u.Filesize = 45;
  RunUntilIdle();
  // 45 - 17 = 28 bytes are left, and none of the first 17 is sent again.
  EXPECT_EQ(received_, Bytes(45).substr(17));
  EXPECT_EQ(wiring_.events, std::vector<std::string>{"BINTX_OK"});
  // Its file gone, it ends and says so.
  u.Filename = "C:\\QX\\REM\\GONE.BIN";
  u.fileactive = 2;
  received_.clear();
  RunUntilIdle();
  EXPECT_EQ(received_, "#ABORT#\r");
  EXPECT_EQ(wiring_.notices.size(), 1u);
}

TEST_F(OverTheTnc, AnUploadOfTheRemoteArrivesWhole) {
  // 600 + 9 + 3 = 612 bytes. The abort line and the zeros inside the data must count as file
  // content, as the announced length decides where the upload ends.
  const std::string data = Bytes(600) + "\r#ABORT#\r" + std::string(3, '\0');
  RemoteSends("#BIN#" + std::to_string(data.size()) + "#|" + std::to_string(BinCrc(data)) +
              "#$5A2C6B20#../../EVIL.BIN\r");
  for (int i = 0; i < 20; ++i) Round();
  EXPECT_EQ(received_, "#OK#\r");
  for (std::size_t at = 0; at < data.size(); at += 200) RemoteSends(data.substr(at, 200));
  for (int i = 0; i < 50; ++i) Round();
  // The directories in the announced name are dropped; the file lands in the receive area under
  // its last part.
  EXPECT_EQ(Read("REM/EVIL.BIN"), data);
  EXPECT_EQ(wiring_.events, std::vector<std::string>{"BINRX_OK"});
  EXPECT_EQ(one_->scriptVariables[2], "OK");
  EXPECT_TRUE(wiring_.further.empty());
}

}  // namespace
}  // namespace qx::channel
