// What the text variables and the script lists read of the station beyond
// the channel: the station settings, the heard list, the operator's last
// key, the memory figure and the version. The station installs its own
// set at start-up; until then the defaults answer: the default settings, an
// empty heard list, the operator counted as just active (the last key is
// "now"), the free heap of platform::TheHeap() and the version "QX".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "settings/station_settings.h"

namespace qx::channel {

// One station of the heard list, as the lists of a script read it.
struct HeardStation {
  std::string call;
  platform::DosDateTime lastHeard = 0;
  std::int32_t count = 0;  // frames heard
  std::uint8_t port = 0;   // 1..4, 0 unknown
  bool active = false;     // heard within the heard list's time limit
};

class StationFacts {
 public:
  virtual ~StationFacts() = default;

  virtual const StationSettings& Settings() const;
  // The heard list, newest entry first.
  virtual std::vector<HeardStation> Heard() const { return {}; }
  // When the operator last pressed a key.
  virtual platform::DosDateTime LastKeyTime() const;
  // Free memory in kilobytes (the station's heap).
  virtual std::uint32_t FreeMemoryKb() const;
  // The version text (variable VV).
  virtual std::string VersionText() const;
};

StationFacts& TheStationFacts();
void SetStationFacts(StationFacts* facts);  // not owned; null restores

// The exec mode character of the external programs (variable VE, &SET VE),
// station-wide: 'Q' at program start (run the program directly while the
// station stays in memory); any other character selects the batch way.
char& ExecMode();

}  // namespace qx::channel
