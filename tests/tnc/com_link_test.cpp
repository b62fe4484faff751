// A COM port over a pseudo-terminal to the emulator: start-up
// synchronisation, the TNC killed and started again, noise on the line.
#include <unistd.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/serial.h"
#include "tests/tnc/pty_tnc.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/link_start.h"

namespace qx::tnc {
namespace {

class ComLink : public ::testing::Test {
 protected:
  void SetUp() override {
    link_ = "/tmp/qx_com_" + std::to_string(getpid());
    tnc_ = std::make_unique<testing::PtyTnc>(link_);
    ASSERT_TRUE(tnc_->Start());
    SerialLineConfig line = SerialLineConfig::Default(1);
    line.device = link_;
    line.parameters = "8 N 1 38400";
    TheLinkHooks().showCentreBar = [this](std::string_view t) { bar_.emplace_back(t); };
    port_ = ConstructCom(1, line);
    ASSERT_EQ(port_->kind, kKindCom);
    port_->name = "com";
  }
  void TearDown() override {
    TheLinkHooks() = LinkHooks{};
    platform::serial::CloseAllPorts();
    tnc_->Kill();
    unlink(link_.c_str());
  }
  std::string link_;
  std::unique_ptr<testing::PtyTnc> tnc_;
  std::unique_ptr<PortRecord> port_;
  std::vector<std::string> bar_;
};

TEST_F(ComLink, SecondPortOnTheSameComStaysNone) {
  SerialLineConfig line = SerialLineConfig::Default(1);
  line.device = link_;
  EXPECT_EQ(ConstructCom(1, line)->kind, kKindNone);
}

TEST_F(ComLink, RestartedTncIsFoundAgain) {
  ASSERT_TRUE(Synchronise(*port_));
  port_->resyncEnabled = true;
  EXPECT_EQ(Command(*port_, 0, "JHOST").text, "1");

  tnc_->Kill();
  ASSERT_TRUE(tnc_->Start());  // a new TNC, in terminal mode, on a new pseudo-terminal
  // Unattended: the TNC echoes the test byte, so "JHOST1" goes out at once
  // instead of after 255 tests.
  const Answer lost = Command(*port_, 1, "@S");
  EXPECT_EQ(lost.code, 0);  // the interrupted answer reads as zeros
  EXPECT_FALSE(bar_.empty());
  EXPECT_LT(bar_.size(), 20u) << "tested as often as a TNC in host mode";
  EXPECT_TRUE(port_->setUpNeeded);
  const Answer a = Command(*port_, 1, "@S");
  EXPECT_EQ(a.code, kAnswerText);
  EXPECT_EQ(a.text, "0");
}

TEST_F(ComLink, AStaleLinkIsReportedAtConstruction) {
  platform::serial::CloseAllPorts();
  tnc_->KillLeavingLink();
  SerialLineConfig line = SerialLineConfig::Default(1);
  line.device = link_;
  line.parameters = "8 N 1 38400";
  auto port = ConstructCom(1, line);
  EXPECT_EQ(port->kind, kKindNone);
  EXPECT_EQ(port->device, link_);
  EXPECT_FALSE(port->failure.empty());
  line.parameters = "8 N 1 38401";
  ASSERT_TRUE(tnc_->Start());
  port = ConstructCom(1, line);
  EXPECT_EQ(port->kind, kKindNone);
  EXPECT_FALSE(platform::serial::IsOpen(1));
}

TEST_F(ComLink, NoiseOnTheLineGivesAResynchronisation) {
  ASSERT_TRUE(Synchronise(*port_));
  port_->resyncEnabled = true;
  // Noise before an answer: the frame boundary is lost.
  tnc_->Inject(std::string("\x01\x07\xfe" "garbage", 10));
  for (int i = 0; i < 3; ++i) Command(*port_, 1, "@S");
  const Answer a = Command(*port_, 1, "@S");
  EXPECT_EQ(a.code, kAnswerText);
  EXPECT_EQ(a.text, "0");
}

}  // namespace
}  // namespace qx::tnc
