#include "screen/owner_layout.h"

#include "screen/layout_values.h"
#include "toolkit/owner_map.h"
#include "toolkit/region_registry.h"

namespace qx::screen {

void BuildOwnerMap(tk::OwnerMap& map, const LayoutValues& v, int rows, int channels, bool messageLineActive,
                   const tk::RegionRegistry& regions) {
  map.Fill(tk::kFreeCell);
  map.Mark({v.clockColumn, v.clockRow, v.clockColumn + kClockWidth - 1, v.clockRow + kClockHeight}, owner::kClock);
  map.Mark({v.inputX1, v.inputY1, v.inputX2 - 1, v.inputY2}, owner::kInputArea);
  map.Mark({1, v.statusRow, tk::kColumns, v.statusRow + 1}, owner::kStatus);
  map.Mark({1, v.barRow, tk::kColumns, v.barRow + LayoutValues::BarRows(channels) - 1}, owner::kStatus);
  // The message line is marked after the fixed elements so that a status
  // row or bar row moved to the bottom cannot draw over a typed notice.
  if (messageLineActive) map.Mark({1, rows, tk::kColumns, rows}, owner::kMessageLine);
  regions.MarkOwners(map);
}

}  // namespace qx::screen
