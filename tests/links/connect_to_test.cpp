// The operator's connect on the built-in emulator: the SSID chosen so that
// two channels can call the same station, and the disconnect.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "channel/channel_table.h"
#include "channel/links/connect_to.h"
#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_events.h"
#include "tnc/link_start.h"
#include "users/user_database.h"
#include "tests/tnc/emulator_ports.h"
#include "tests/channel/test_channels.h"

namespace qx::channel {
namespace {

// Runs the operator's connect between two emulated TNCs on one simulated channel. The near one
// goes into the port table as port 1 and serves channels 1 and 2, both with the call N0CALL; the
// far one stays in remote_ and answers as DB0XYZ. The fake clock moves only in PollUntil, so a
// test has to poll there before it looks at what a connect or disconnect did.
class ConnectToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qx-connect-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/QX/USERS");
    dos::MapDrive('C', dir_);
    TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");
    platform::SetClock(&clock_);
    emulator::SimChannelConfig sim;
    sim.bitRate = 0;
    sim.delayMs = 0;
    air_ = std::make_shared<emulator::SimChannel>(sim);
    auto station = testing::EmulatorPort(air_, "N0CALL");
    station->number = 1;
    station->name = "2m";
    ASSERT_TRUE(tnc::Synchronise(*station));
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(station));
    remote_ = testing::EmulatorPort(air_, "DB0XYZ");
    ASSERT_TRUE(tnc::Synchronise(*remote_));
    tnc::Command(*remote_, 0, "I DB0XYZ");
    TheChannelTable().Clear();
    for (int n = 1; n <= 2; ++n) {
      ASSERT_NE(qx::testing::BuildChannel(qx::testing::ChannelOn(static_cast<std::uint8_t>(n), 1, "N0CALL", 50, 255)), nullptr);
      TheChannelTable().Channel(n)->SetMyCall();
    }
  }
  void TearDown() override {
    // The channels go before the ports, and the clock is unset while clock_ still exists, since
    // the fixture's members are destroyed after this.
    TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
    platform::SetClock(nullptr);
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }
  // Polls until the channel is connected (the link status came) or gone.
  bool PollUntil(ChannelRecord& c, bool connected) {
    // At most 200 rounds of 100 ms, 20 seconds on the fake clock; then the wait has failed.
    for (int i = 0; i < 200; ++i) {
      clock_.AdvanceMs(100);
      c.Poll();
      // The mark is cleared before the next poll, so the loop ends unless that poll leaves data
      // pending for this channel again.
      while (tnc::PendingData() == c.ContentCode) {
        tnc::PendingData() = tnc::kNoPending;
        c.Poll();
      }
      tnc::Command(*remote_, 0, "@B");
      // The TNC's own link status and the channel record must both show the wanted state in the
      // same round.
      const bool up = tnc::StatusNumber(c.Command("@S").text) != 0;
      if (up == connected && c.IsConnected() == connected) return true;
    }
    return false;
  }

  platform::FakeClock clock_;
  std::string dir_;
  std::shared_ptr<emulator::SimChannel> air_;
  std::unique_ptr<tnc::PortRecord> remote_;
};

TEST_F(ConnectToTest, ASecondLinkToTheSameStationTakesTheNextSsid) {
  ChannelRecord& one = *TheChannelTable().Channel(1);
  ChannelRecord& two = *TheChannelTable().Channel(2);
  ConnectTo(one, "db0xyz");
  EXPECT_EQ(one.direction, kOutgoing);
  ASSERT_TRUE(PollUntil(one, true));
  EXPECT_EQ(one.Command("I").text, "N0CALL");
  ConnectTo(two, "DB0XYZ");
  ASSERT_TRUE(PollUntil(two, true));
  // The far station sees the two links as N0CALL and N0CALL-1.
  const std::string calls = tnc::Command(*remote_, 1, "C").text + "|" + tnc::Command(*remote_, 2, "C").text;
  EXPECT_NE(calls.find("N0CALL-1"), std::string::npos) << calls;
  // The bar pins the plain call to the far TNC's channel 1: a reply ending in N0CALL-1 would not
  // match.
  EXPECT_NE(calls.find("N0CALL|"), std::string::npos) << calls;
  EXPECT_EQ(one.remoteCall.substr(0, 6), "DB0XYZ");
  DisconnectChannel(two);
  EXPECT_TRUE(PollUntil(two, false));
}

}  // namespace
}  // namespace qx::channel
