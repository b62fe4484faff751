// File transfers on the script fixture's two channels (callers DL2BBB and
// DL3CCC, no TNC): the parts of the station that call into the transfer
// library wired as the station wires them, the settings that switch the
// automatic receive and the 7plus capture on, a free space the test sets,
// and the questions answered from a list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "channel/channel_services.h"
#include "channel/transfer/disk_space.h"
#include "channel/transfer/handshake.h"
#include "channel/transfer/prepare_transfer.h"
#include "channel/transfer/seven_plus.h"
#include "channel/transfer/write_received.h"
#include "channel/variables/station_facts.h"
#include "tests/script/script_fixture.h"

namespace qx::channel {

// What the station does with a channel's data, lines and events.
struct TransferWiring : ChannelServices {
  bool TransferData(ChannelRecord& c, const tnc::DataBuffer& data) override { return WriteReceived(c, data.View()); }
  void LineEnded(ChannelRecord& c, std::string_view line) override { Check7plus(c, line); }
  void ProcessLine(ChannelRecord& c, std::string_view line, std::uint8_t kind) override {
    if (kind != kReceived || SevenPlusLine(c, line)) return;
    if (DetectBin(c, line) || CheckHandshake(c, line)) return;
    // What goes on to the commands and the login.
    further.emplace_back(line);
  }
  void RunEvent(ChannelRecord&, std::string_view event) override { events.emplace_back(event); }
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }

  std::vector<std::string> further, events, notices;
};

struct TransferSettings : StationFacts {
  const StationSettings& Settings() const override { return settings; }
  StationSettings settings;
};

inline std::int64_t& FreeSpace() {
  static std::int64_t free = -1;
  return free;
}

class TransferTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    std::filesystem::create_directories(dir_ + "/QX/SAVE");
    facts_.settings.DetectBin = true;
    facts_.settings.Detect7p = true;
    SetStationFacts(&facts_);
    SetChannelServices(&wiring_);
    FreeSpace() = std::int64_t{1} << 40;
    SetFreeSpaceProbe([](char) { return FreeSpace(); });
    SetTransferAsk([this](int question, std::string_view arguments) {
      asked_.push_back(std::to_string(question) + " " + std::string(arguments));
      return answer_;
    });
  }
  void TearDown() override {
    SetTransferAsk(nullptr);
    SetFreeSpaceProbe(nullptr);
    SetChannelServices(nullptr);
    SetStationFacts(nullptr);
    ScriptFixture::TearDown();
  }

  // One delivery of connected data, as Poll hands it on: to a running
  // receive first, then (unless that ended a binary receive) to Receive.
  void Deliver(ChannelRecord& c, std::string_view data) {
    tnc::DataBuffer buffer;
    for (char ch : data) buffer.Append(static_cast<std::uint8_t>(ch));
    const bool receiving = c.user.fileactive == 2 && (c.user.filetype == 0 || c.user.filetype == 2);
    if (!(receiving && wiring_.TransferData(c, buffer))) c.Receive(data, kReceived, 1);
  }

  bool Exists(const std::string& relative) { return std::filesystem::exists(dir_ + "/QX/" + relative); }

  TransferWiring wiring_;
  TransferSettings facts_;
  std::vector<std::string> asked_;
  int answer_ = 0;
};

}  // namespace qx::channel
