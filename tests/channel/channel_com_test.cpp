// Channels on a COM port: the standalone emulator `tncemu` on a
// pseudo-terminal held to 38400 baud, its radio an AX.25-over-UDP link to a
// second emulated TNC in the test, which plays the calling station.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "channel/channel_table.h"
#include "emulator/radio_setting.h"
#include "emulator/tfpcx_driver.h"
#include "gtest/gtest.h"
#include "platform/dos.h"
#include "platform/serial.h"
#include "tests/channel/station_fixture.h"
#include "tests/tnc/tncemu_process.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/link_start.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

class ChannelCom : public StationFixture {
 protected:
  void SetUp() override {
    MakeDrive("/tmp/qx_chcom_XXXXXX");
    tnc::TheLinkHooks().showCentreBar = [this](std::string_view t) { bar_.emplace_back(t); };

    // Two UDP ports of this process's own.
    const int stationUdp = 30000 + (getpid() % 15000) * 2;
    const int remoteUdp = stationUdp + 1;
    emu_ = std::make_unique<tnc::testing::TncEmuProcess>(
        tnc::testing::TncEmuProcess::Find(QX_TNCEMU), dir_ + "/com1",
        std::vector<std::string>{"--pace", "--baud", "38400", "--channels", "4", "--call", "DL1ABC", "--radio",
                                 "axudp " + std::to_string(stationUdp) + " 127.0.0.1:" + std::to_string(remoteUdp)});
    ASSERT_TRUE(emu_->Start()) << tnc::testing::TncEmuProcess::Find(QX_TNCEMU);

    SerialLineConfig line = SerialLineConfig::Default(1);
    line.device = dir_ + "/com1";
    line.parameters = "8 N 1 38400";
    auto station = tnc::ConstructCom(1, line);
    ASSERT_EQ(station->kind, tnc::kKindCom);
    station->number = 1;
    station->name = "com";
    ASSERT_TRUE(tnc::Synchronise(*station));
    station->resyncEnabled = true;
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(station));

    emulator::RadioSetting setting;
    std::string error;
    ASSERT_TRUE(emulator::ParseRadioSetting(
        "axudp " + std::to_string(remoteUdp) + " 127.0.0.1:" + std::to_string(stationUdp), &setting, &error));
    auto radio = emulator::MakeRadio(setting, emulator::RadioContext{}, &error);
    ASSERT_NE(radio, nullptr) << error;
    emulator::TncConfig config;
    config.channels = 4;
    config.call = "DL2BBB";
    remote_ = tnc::MakeEmulatorPort(std::make_unique<emulator::Tnc>(config, std::move(radio)));
    ASSERT_TRUE(tnc::Synchronise(*remote_));
    BuildChannel();
  }
  void TearDown() override {
    TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
    platform::serial::CloseAllPorts();
    remote_.reset();
    if (emu_) emu_->Kill();
    tnc::TheLinkHooks() = tnc::LinkHooks{};
    TearDownStation();
  }
  // The station polls its channel as the idle loop does, in real time.
  template <typename Done>
  bool Run(Done done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      PollChannel();
      platform::serial::Sleep(10);
    }
    return done();
  }
  bool PollUntil(const std::function<bool()>& done) override { return Run(done); }
  void ConnectFromRemote() {
    tnc::Command(*remote_, 1, "C DL1ABC");
    ASSERT_TRUE(Run([&] { return channel_->IsConnected(); }));
  }

  std::vector<std::string> bar_;
  std::unique_ptr<tnc::testing::TncEmuProcess> emu_;
};

TEST_F(ChannelCom, CallerConnectsTalksAndLeaves) {
  ConnectFromRemote();
  EXPECT_EQ(UserBaseCall(channel_->remoteCall), "DL2BBB");
  EXPECT_EQ(channel_->user.name, "Bob");
  EXPECT_EQ(channel_->direction, kIncoming);
  ASSERT_FALSE(recorder_.history.empty());
  EXPECT_EQ(recorder_.history.back().substr(0, 9), "1 DL2BBB ");

  ExchangeLines();
  if (HasFatalFailure()) return;

  tnc::Command(*remote_, 1, "D");
  ASSERT_TRUE(Run([&] { return !channel_->IsConnected(); }));
  EXPECT_NE(UserFile().find("totalconn=6"), std::string::npos) << UserFile();
  EXPECT_EQ(recorder_.history.back().substr(0, 9), "3 DL2BBB ");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/QX/QSO/DL2BBB.TXT"));
  EXPECT_TRUE(bar_.empty());  // no resynchronisation on the way
}

TEST_F(ChannelCom, RestartedEmulatorIsFoundAgainAndWorks) {
  emu_->Kill();
  ASSERT_TRUE(emu_->Start());  // a new TNC in terminal mode on a new pseudo-terminal
  // The operator's Enter skips the sync tests and sends "JHOST1" at once.
  bool pressed = false;
  tnc::TheLinkHooks().takeKey = [&]() -> std::optional<int> {
    if (pressed || bar_.size() < 3) return std::nullopt;
    pressed = true;
    return tnc::kKeyEnter;
  };
  channel_->Poll();  // the answer does not come: resynchronised inside
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(bar_.empty());
  EXPECT_FALSE(channel_->IsConnected());

  bar_.clear();
  ConnectFromRemote();
  EXPECT_EQ(channel_->user.name, "Bob");
  EXPECT_TRUE(bar_.empty());
}

}  // namespace
}  // namespace qx::channel
