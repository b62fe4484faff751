// The targets the connect dialog offers from what the station heard: the
// heard list's calls and the paths seen in a port's monitor.
#pragma once

#include <string>
#include <vector>

#include "channel/variables/station_facts.h"

namespace qx::channel {

class DisplayBuffer;

// From the monitor headers among the last 200 lines, newest first: each
// header with " via " gives its source call, a blank and the digipeaters
// (the marks of repeated ones removed); a path is listed once.
std::vector<std::string> MonitorPaths(const DisplayBuffer& monitor);

// The first list of the connect dialog: the heard stations newest first,
// a separator, the monitor's paths (none without a monitor).
std::vector<std::string> HeardAndPaths(const std::vector<HeardStation>& heard, const DisplayBuffer* monitor);

// The separator between the heard calls and the paths; it is no target.
inline constexpr const char* kPathSeparator = "-----------";

}  // namespace qx::channel
