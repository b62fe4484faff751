// Any line as a "#BIN#" header: its items stay in their ranges and read
// back the same from a header written in the other programs' form, and as
// the start of an automatic upload it leaves files only in the file area.
#include "channel/transfer/bin_header.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "channel/transfer/air_names.h"
#include "channel/transfer/handshake.h"
#include "channel/transfer/write_received.h"
#include "channel/variables/station_facts.h"
#include "fuzz/support/temp_drive.h"
#include "picker/plain_name.h"
#include "tests/channel/test_channels.h"

namespace {

using namespace qx::channel;

// Station settings with DetectBin switched on, for the upload half of the test.
struct Facts : StationFacts {
  Facts() { settings.DetectBin = true; }
  const qx::StationSettings& Settings() const override { return settings; }
  qx::StationSettings settings;
};

// Built on the first call and shared by every later input. The facts are static too, because
// SetStationFacts is given their address and the channel outlives this call.
ChannelRecord& Channel() {
  static ChannelRecord* channel = [] {
    const auto& root = qx::fuzzing::TempDrive();
    for (const char* sub : {"QX/REM", "QX/USERS"}) std::filesystem::create_directories(root / sub);
    static Facts facts;
    SetStationFacts(&facts);
    qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "DL1ABC", 50, 255));
    return TheChannelTable().Channel(1);
  }();
  return *channel;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// Size 10, no checksum, time 0x1F and name A.TXT give "#BIN#10#|0#$1F#A.TXT". A missing size or
// time leaves its field empty; a missing checksum (-1) is written as 0, which must read back as
// -1.
std::string OutsideForm(const HeaderItems& h) {
  char time[12] = "";
  if (h.time) std::snprintf(time, sizeof time, "%X", static_cast<unsigned>(*h.time));
  return "#BIN#" + (h.size >= 0 ? std::to_string(h.size) : std::string()) + "#|" +
         std::to_string(h.checksum >= 0 ? h.checksum : 0) + "#$" + time + "#" + h.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  const HeaderItems h = ParseHeader(line);
  Check(h.size >= -1 && h.size <= kLargestTransfer);
  Check(!h.badSize || h.size == -1);
  Check(h.checksum == -1 || (h.checksum >= 1 && h.checksum <= 0xFFFF));
  Check(h.name.find('#') == std::string::npos);
  // A line that is no header must leave every item at its default.
  Check(h.header || h == HeaderItems{});
  if (h.header) {
    const HeaderItems again = ParseHeader(OutsideForm(h));
    Check(again.size == h.size && again.checksum == h.checksum && again.name == h.name);
    // Compared only when the line had a time; an empty time field may read back as anything.
    Check(!h.time || again.time == h.time);
  }
  const std::string plain = PlainAirName(h.name);
  Check(plain.empty() || (qx::IsPlainName(plain) && plain.find_first_of("/\\:") == std::string::npos));

  // As an upload: whatever it names, the file lies in REM.
  ChannelRecord& c = Channel();
  // The record still carries the previous input's state, so it is reset first and given its caller
  // afterwards.
  c.Reset();
  c.remoteCall = "DL2BBB";
  // With the prefix added, even input that is no header by itself reaches DetectBin as one, at
  // most 205 characters long.
  const std::string header = "#BIN#" + std::string(line.substr(0, 200));
  DetectBin(c, header);
  WriteReceived(c, "some data");
  const auto& root = qx::fuzzing::TempDrive();
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    // The parent must be REM itself: a file in a directory below it fails as well.
    Check(e.path().parent_path() == root / "QX" / "REM");
  }
  std::error_code ignored;
  // Emptied so that files of this input cannot affect the next one.
  for (const auto& e : std::filesystem::directory_iterator(root / "QX" / "REM"))
    std::filesystem::remove_all(e.path(), ignored);
  return 0;
}
