// The pairs of stations the monitors have seen talking, for the spy's
// start dialog: from the header lines of the port buffers, newest first.
#pragma once

#include <string>
#include <vector>

namespace qx::channel {
class DisplayBuffer;
}

namespace qx::tnc {

struct SpyPair {
  std::string first;
  std::string second;
  int port = 0;
};

struct MonitorLines {
  int port = 0;
  const channel::DisplayBuffer* lines = nullptr;
};

// For each port buffer in turn, from its newest line back: every header
// line ("fm", not "ctl UI") as the pair of its words 1 and 3. A pair listed
// for the same port already, in either order, and a station with itself
// are left out.
std::vector<SpyPair> HeardPairs(const std::vector<MonitorLines>& monitors);

// A pair as the list shows it: the calls padded to 9 with the character
// 250, " <-> " between them, a blank and the port name.
std::string PairLine(const SpyPair& pair, const std::string& portName);

}  // namespace qx::tnc
