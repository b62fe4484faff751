// The station's own lists hold as many lines as the settings give them.
#include <gtest/gtest.h>

#include <string>

#include "core/station_run.h"
#include "tests/core/template_drive.h"

namespace qx::core {
namespace {

TEST(StationLists, TheirLineCountsComeFromTheSizeItems) {
  TemplateDrive drive("lists");
  HeadlessStation station;
  Station& s = station.run.TheStation();
  // The template: size_heard=60, size_log=50, size_all=200, SizeSpy 10 each.
  EXPECT_EQ(s.heardList.MaxLines(), 60);
  EXPECT_EQ(s.historyLog.MaxLines(), 50);
  EXPECT_EQ(s.trafficLog.MaxLines(), 200);
  EXPECT_EQ(s.spy[9].MaxLines(), 10);
  for (int i = 0; i < 30; ++i) s.heard.HeardUpdate(1, "DL" + std::to_string(i) + "AA");
  EXPECT_EQ(s.heard.Entries().size(), 30u);
  EXPECT_EQ(s.heardList.LineCount(), 30u);
  station.run.Shutdown(kExitNormal);
}

}  // namespace
}  // namespace qx::core
