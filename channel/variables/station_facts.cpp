#include "channel/variables/station_facts.h"

#include "platform/heap.h"

namespace qx::channel {
namespace {

StationFacts*& Installed() {
  static StationFacts* facts = nullptr;
  return facts;
}

}  // namespace

const StationSettings& StationFacts::Settings() const {
  static const StationSettings defaults;
  return defaults;
}

// Without a station that counts key presses the operator counts as just
// active: present, and no time since the last key.
platform::DosDateTime StationFacts::LastKeyTime() const { return platform::TheClock().Now(); }

std::uint32_t StationFacts::FreeMemoryKb() const { return platform::TheHeap().Free() / 1024; }

std::string StationFacts::VersionText() const { return "QX"; }

StationFacts& TheStationFacts() {
  static StationFacts none;
  return Installed() != nullptr ? *Installed() : none;
}
void SetStationFacts(StationFacts* facts) { Installed() = facts; }

char& ExecMode() {
  // "Q" at program start: external programs run directly while the station
  // stays in memory; any other character selects the batch way.
  static char mode = 'Q';
  return mode;
}

}  // namespace qx::channel
