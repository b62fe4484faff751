// A station directory C:\QX with a station file, its dialogues and logs,
// driven in simulated time as the station's loop drives the channel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/radio_setting.h"
#include "emulator/tnc.h"
#include "gtest/gtest.h"
#include "platform/clock.h"
#include "tests/emulator/host_client.h"
#include "tests/platform/temp_drive.h"

namespace qx::emulator::testing {

using Lines = std::vector<std::string>;

class DialogueRunTest : public qx::testing::TempDrive {
 protected:
  void SetUp() override {
    TempDrive::SetUp();
    qx::platform::SetClock(&clock_);
  }
  void TearDown() override {
    host_.reset();
    tnc_.reset();
    radio_.reset();
    qx::platform::SetClock(nullptr);
    TempDrive::TearDown();
  }
  std::unique_ptr<Radio> Make(const std::string& simFile, std::string* error, RadioContext context = {"C:\\QX"}) {
    RadioSetting setting;
    EXPECT_TRUE(ParseRadioSetting("sim " + simFile, &setting, error)) << *error;
    return MakeRadio(setting, context, error);
  }
  void Build(const std::string& stations) {
    Put("QX/STATIONS.SIM", stations);
    std::string error;
    radio_ = Make("STATIONS.SIM", &error);
    ASSERT_NE(radio_, nullptr) << error;
  }
  Lines Log(const std::string& name) {
    std::string text = Slurp(root_ + "/QX/" + name);
    Lines lines;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }
  bool Done(const std::string& name) {
    Lines log = Log(name);
    return !log.empty() && log.back().rfind("done ", 0) == 0;
  }
  // As the station's loop runs the channel: asleep until the next deadline.
  bool RunByDeadlines(const std::function<bool()>& finished, std::int64_t limitMs) {
    const std::int64_t end = clock_.MonotonicMs() + limitMs;
    for (int i = 0; i < 100000 && !finished(); ++i) {
      const std::int64_t next = radio_->NextDeadlineMs();
      if (next < 0 || next > end) return false;
      if (next > clock_.MonotonicMs()) clock_.AdvanceMs(next - clock_.MonotonicMs());
      radio_->Service();
    }
    return finished();
  }
  // The station's TNC on the channel Build() made; the dialogues call it.
  void StartTnc() {
    TncConfig config;
    config.channels = 4;
    config.call = "DL1ABC";
    tnc_ = std::make_unique<Tnc>(config, std::move(radio_));
    host_ = std::make_unique<testing::HostClient>(*tnc_);
    host_->EnterHost();
    host_->Command(0, "P 255");
  }
  // Polls until `until` holds, at most `ms`.
  bool PollUntil(const std::function<bool()>& until, int ms) {
    for (int t = 0; t < ms && !until(); t += 100) Poll(100);
    return until();
  }
  // What channel 1 received, in one text.
  std::string Data() const {
    std::string all;
    for (const std::string& item : items_) all += item;
    return all;
  }
  // As the station polls the TNC, collecting channel 1.
  void Poll(int ms) {
    for (int t = 0; t < ms; t += 20) {
      clock_.AdvanceMs(20);
      tnc_->Service();
      for (const testing::HostAnswer& a : host_->Drain(1)) {
        if (a.code == 3) status_ += a.text + "\n";
        if (a.code == 7) items_.push_back(a.text);
      }
    }
  }
  qx::platform::FakeClock clock_;
  std::unique_ptr<Radio> radio_;
  std::unique_ptr<Tnc> tnc_;
  std::unique_ptr<testing::HostClient> host_;
  std::string status_;
  Lines items_;
};

}  // namespace qx::emulator::testing
