// Typed lines on a channel of the built-in emulator: TNC commands and their
// answers in the scrollback, text sent in frames of the packet length.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channel/command_keys.h"
#include "channel/input_line.h"
#include "emulator/sim_channel.h"
#include "emulator/tfpcx_driver.h"
#include "platform/dos.h"
#include "tests/operator/operator_fixture.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"
#include "toolkit/key_codes.h"
#include "users/user_database.h"
#include "tests/tnc/emulator_ports.h"

namespace qx::channel::testing {
namespace {

namespace key = tk::key;

// Runs typed lines through a ChannelRecord and the built-in emulator. Two emulated TNCs share one
// simulated air: DL1ABC sits in the port table and serves the channel, DL2BBB is held by the test
// as the far station. Keys pass through HandleKey into the input line and from there to the
// station's TNC; its answers come back into the scrollback. Time is the fixture's fake clock, so
// the link tests loop, advancing it and giving both sides a turn.
class TncCommandTest : public OperatorTest {
 protected:
  // Done here and not in a constructor because ASSERT_TRUE returns from the function it stands in,
  // which a constructor does not allow. A failure here also keeps the test body from running.
  void SetUp() override {
    char tmpl[] = "/tmp/qx_oper_XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/QX/USERS");
    dos::MapDrive('C', dir_);
    TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");

    emulator::SimChannelConfig sim;
    sim.bitRate = 0;
    sim.delayMs = 0;
    air_ = std::make_shared<emulator::SimChannel>(sim);
    auto station = qx::testing::EmulatorPort(air_, "DL1ABC");
    station->number = 1;
    station->name = "2m";
    ASSERT_TRUE(tnc::Synchronise(*station));
    tnc::ThePortTable().Clear();
    // The table takes the port over and `station` is empty afterwards, so its number, name and
    // synchronisation come first. The number 1 is what c.port refers to below.
    tnc::ThePortTable().Add(std::move(station));
    remote_ = qx::testing::EmulatorPort(air_, "DL2BBB");
    ASSERT_TRUE(tnc::Synchronise(*remote_));
    tnc::Command(*remote_, 0, "I DL2BBB");

    ChannelConfig c;
    c.number = 1;
    c.port = 1;
    c.tncChannel = 1;
    c.myCall = "DL1ABC";
    c.sizeItem = 50;
    c.packetLength = 10;
    channel_.Configure(c);
    // Must follow Configure, which supplies the call.
    channel_.SetMyCall();
    channel_.inputLine = &in_;
  }
  // Undoes SetUp in reverse: the port, then the drive, then the directory behind it.
  void TearDown() override {
    tnc::ThePortTable().Clear();
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < channel_.LineCount(); ++n) lines.push_back(channel_.LineText(n));
    return lines;
  }
  // The frames the remote station got, one entry each.
  std::vector<std::string> RemoteFrames() {
    std::vector<std::string> frames;
    // 200 rounds of 100 ms give the frames 20 simulated seconds to cross. The inner loop empties
    // the remote TNC each round: code 0 means nothing is waiting, and answers other than data are
    // read but not kept.
    for (int round = 0; round < 200; ++round) {
      clock.AdvanceMs(100);
      channel_.Command("@B");  // the station's TNC sends meanwhile
      for (;;) {
        const tnc::Answer a = tnc::Command(*remote_, 1, "G");
        if (a.code == 0) break;
        if (a.code == tnc::kAnswerData) frames.push_back(a.text);
      }
    }
    return frames;
  }

  std::string dir_;
  std::shared_ptr<emulator::SimChannel> air_;
  std::unique_ptr<tnc::PortRecord> remote_;
  ChannelRecord channel_;
  InputLine in_{&channel_, 10};
};

TEST_F(TncCommandTest, CommandAndAnswerGoToTheScrollback) {
  struct Case {
    std::string command;
    std::string answer;
  } cases[] = {
      {"I", "DL1ABC"},
      {"@S", "0"},
  };
  for (const Case& c : cases) {
    // Each case compares the whole scrollback, so lines left from the one before would make it
    // fail.
    channel_.ClearLines();
    // Esc puts the command mark at the start of the line. Without the "//" of a program command,
    // the rest goes to the TNC.
    HandleKey(channel_, key::kEsc);
    for (char ch : c.command) HandleKey(channel_, static_cast<unsigned char>(ch));
    HandleKey(channel_, key::kEnter);
    const std::string status(1, char(kStatus));
    EXPECT_EQ(Lines(), (std::vector<std::string>{status + "TNC command: " + c.command, status + "TNC answer: " + c.answer,
                                                 status, status}))
        << c.command;
  }
}

TEST_F(TncCommandTest, TextGoesOutInFramesOfThePacketLength) {
  tnc::Command(*remote_, 1, "C DL1ABC");
  // Stops as soon as the channel has noticed the caller, or after 100 rounds; the assertion below
  // tells the two apart.
  for (int i = 0; i < 100 && channel_.remoteCall.empty(); ++i) {
    clock.AdvanceMs(100);
    channel_.Poll();
    tnc::Command(*remote_, 0, "@B");
  }
  ASSERT_FALSE(channel_.remoteCall.empty());
  const std::string text = "the quick brown fox jumps";  // 25 characters
  for (char ch : text) HandleKey(channel_, static_cast<unsigned char>(ch));
  HandleKey(channel_, key::kEnter);
  // The 25 characters and the carriage return make 26 bytes, cut at the packet length of 10 into
  // 10, 10 and 6, without regard to words.
  EXPECT_EQ(RemoteFrames(), (std::vector<std::string>{"the quick ", "brown fox ", "jumps\r"}));
  // The sent text is shown as such.
  EXPECT_EQ(channel_.LineText(channel_.LineCount() - 2), char(kSent) + text);
}

TEST_F(TncCommandTest, TheOperatorsConnectIsOutgoing) {
  // Waits for a link only while remoteCall is empty; with a call still set it would return at
  // once. That is why the first link is taken down completely before the second is awaited.
  auto poll = [&] {
    for (int i = 0; i < 100 && channel_.remoteCall.empty(); ++i) {
      clock.AdvanceMs(100);
      channel_.Poll();
      tnc::Command(*remote_, 0, "@B");
    }
  };
  // A station that calls in is incoming.
  tnc::Command(*remote_, 1, "C DL1ABC");
  poll();
  ASSERT_FALSE(channel_.remoteCall.empty());
  EXPECT_EQ(channel_.direction, kIncoming);
  tnc::Command(*remote_, 1, "D");
  for (int i = 0; i < 100 && !channel_.remoteCall.empty(); ++i) {
    clock.AdvanceMs(100);
    channel_.Poll();
    tnc::Command(*remote_, 0, "@B");
  }
  ASSERT_TRUE(channel_.remoteCall.empty());
  // The operator's "C call" on the command line makes the link outgoing;
  // a query of the call ("C" alone) does not.
  channel_.OwnCommand("C");
  // The direction still stands at kIncoming from the link that has ended, so this shows that the
  // query left it alone.
  EXPECT_EQ(channel_.direction, kIncoming);
  HandleKey(channel_, key::kEsc);
  for (char ch : std::string("C DL2BBB")) HandleKey(channel_, static_cast<unsigned char>(ch));
  HandleKey(channel_, key::kEnter);
  poll();
  ASSERT_FALSE(channel_.remoteCall.empty());
  EXPECT_EQ(channel_.direction, kOutgoing);
}

}  // namespace
}  // namespace qx::channel::testing
