// Whatever a TNC sends, read past the framing: the answers to the polls of
// a port buffer (monitor headers, their information, status texts) and of
// two channels, with the automatic resynchronisation that a lost framing
// starts. The port's driver hands out the input first; once it is used up
// a real host-mode TNC (the emulator, which has been getting every byte the
// station wrote) answers in its place. From whatever state the input left,
// the start-up synchronisation must then find that TNC again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>

#include "channel/channel_table.h"
#include "emulator/tnc.h"
#include "fuzz/support/temp_drive.h"
#include "tests/channel/test_channels.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/link_start.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/port_record.h"

namespace {

using namespace qx;

class StreamThenTnc : public tnc::TfpcxDriver {
 public:
  StreamThenTnc() {
    emulator::TncConfig config;
    config.channels = 4;
    config.call = "DB0TNC";
    tnc_ = std::make_unique<emulator::Tnc>(config, nullptr);
  }
  void Reset(const std::uint8_t* data, std::size_t size) {
    input_.assign(data, data + size);
    emulator::TncConfig config;
    config.channels = 4;
    config.call = "DB0TNC";
    tnc_ = std::make_unique<emulator::Tnc>(config, nullptr);
    const std::uint8_t host[] = {27, 'J', 'H', 'O', 'S', 'T', '1', '\r'};
    tnc_->Input(host, sizeof host);
    tnc_->TakeOutput();
  }
  bool InputLeft() const { return !input_.empty(); }
  bool Status() override { return !input_.empty() || tnc_->OutputReady(); }
  std::uint8_t Read() override {
    if (!input_.empty()) {
      const std::uint8_t b = input_.front();
      input_.pop_front();
      return b;
    }
    return tnc_->OutputReady() ? tnc_->TakeByte() : 0;
  }
  void Write(std::uint8_t b) override { tnc_->Input(&b, 1); }

 private:
  std::deque<std::uint8_t> input_;
  std::unique_ptr<emulator::Tnc> tnc_;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Station {
  Station() {
    const auto& root = fuzzing::TempDrive();
    for (const char* sub : {"QX/USERS", "QX/REM"}) std::filesystem::create_directories(root / sub);
    auto owned = std::make_unique<StreamThenTnc>();
    driver = owned.get();
    auto port = std::make_unique<tnc::TfpcxPort>(std::move(owned));
    port->kind = tnc::kKindTfpcx;
    port->number = 1;
    port->name = "fuzz";
    tnc::ThePortTable().Add(std::move(port));
    for (int n = 1; n <= 2; ++n) testing::BuildChannel(testing::ChannelOn(n, 1, "DL1ABC", 20, 255));
    MonitorConfig m;
    m.number = 1;
    m.sizeItem = 20;
    m.decode = true;
    monitor = std::make_unique<tnc::PortBuffer>(m);
  }
  StreamThenTnc* driver = nullptr;
  std::unique_ptr<tnc::PortBuffer> monitor;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Station station;
  tnc::PortRecord& port = *tnc::ThePortTable().Port(1);
  station.driver->Reset(data, size);
  port.resyncEnabled = true;
  port.receiveFailed = false;
  port.askedChannel = -1;
  tnc::PendingData() = tnc::kNoPending;

  // Every poll reads one answer; the input is used up long before the
  // bound unless the answers are empty.
  for (int poll = 0; poll < 400 && station.driver->InputLeft(); ++poll) {
    switch (poll % 3) {
      case 0: station.monitor->Poll(); break;
      default: channel::TheChannelTable().Channel(poll % 3)->Poll(); break;
    }
    Check(channel::ReceiveBuffer().count <= tnc::DataBuffer::kSize);
    if (poll % 7 == 0) {
      const tnc::MonitorHeader h = tnc::ParseMonitorHeader(channel::ReceiveBuffer().View());
      Check(h.source.size() <= 9 && h.destination.size() <= 9 && h.control.size() <= 4);
    }
  }
  // Only the emulator is left: the start-up synchronisation finds it.
  port.resyncEnabled = false;
  port.setUpNeeded = false;
  Check(tnc::Synchronise(port));
  const tnc::Answer a = tnc::Command(port, 0, "JHOST");
  Check(a.channel == 0 && a.code == tnc::kAnswerText && a.text == "1");
  return 0;
}
