// Any text received on a channel with the 7plus capture on: a part file
// only ever lies in the 7plus folder and holds no more lines than its start
// line announced (and the spare ones), and every received line is either
// captured or handed on, once.
#include "channel/transfer/seven_plus.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/transfer/transfer_state.h"
#include "channel/variables/station_facts.h"
#include "fuzz/support/temp_drive.h"
#include "tests/channel/test_channels.h"

namespace {

using namespace qx::channel;

struct Facts : StationFacts {
  Facts() { settings.Detect7p = true; }
  const qx::StationSettings& Settings() const override { return settings; }
  qx::StationSettings settings;
};

struct Wiring : ChannelServices {
  void LineEnded(ChannelRecord& c, std::string_view line) override { Check7plus(c, line); }
  void ProcessLine(ChannelRecord& c, std::string_view line, std::uint8_t kind) override {
    if (kind == kReceived) SevenPlusLine(c, line);
  }
};

ChannelRecord& Channel() {
  static ChannelRecord* channel = [] {
    const auto& root = qx::fuzzing::TempDrive();
    for (const char* sub : {"QX/SAVE", "QX/USERS"}) std::filesystem::create_directories(root / sub);
    static Facts facts;
    static Wiring wiring;
    SetStationFacts(&facts);
    SetChannelServices(&wiring);
    qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "DL1ABC", 50, 255));
    return TheChannelTable().Channel(1);
  }();
  return *channel;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChannelRecord& c = Channel();
  c.Reset();
  c.ClearLines();
  c.remoteCall = "DL2BBB";
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // In deliveries of at most 512 bytes, as the TNC gives them.
  while (!text.empty()) {
    const std::string_view delivery = text.substr(0, 512);
    text.remove_prefix(delivery.size());
    c.Receive(delivery, kReceived, 1);
    Check(StateOf(c).taken.empty());
    if (c.user.filetype == 6 && c.user.fileactive == 2) Check(c.user.filepos < c.user.Filesize + kSevenPlusSpareLines);
  }
  const auto& root = qx::fuzzing::TempDrive();
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    Check(e.path().parent_path() == root / "QX" / "SAVE");
  }
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(root / "QX" / "SAVE"))
    std::filesystem::remove_all(e.path(), ignored);
  return 0;
}
