// Which element owns each cell of the station's screen: the message line,
// the clock, the input area, the status rows and the channel bar, and in
// front of them every registered region (windows, dialogs, boxes).
#pragma once

namespace qx::tk {
class OwnerMap;
class RegionRegistry;
}

namespace qx::screen {

struct LayoutValues;

namespace owner {
constexpr int kMessageLine = 1;
constexpr int kClock = 50;
constexpr int kStatus = 60;
constexpr int kInputArea = 65;
constexpr int kInputWriteLevel = 45;
}  // namespace owner

void BuildOwnerMap(tk::OwnerMap& map, const LayoutValues& v, int rows, int channels, bool messageLineActive,
                   const tk::RegionRegistry& regions);

}  // namespace qx::screen
