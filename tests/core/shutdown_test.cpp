// The station's end on its template (headless screen): what the operator
// arranged comes back at the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "screen/screen_layouts.h"
#include "tests/host_files.h"
#include "tests/core/template_drive.h"
#include "tnc/port_record.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;

// A layout loaded or saved under another name in the layout dialog is the
// one the settings name at the end, so the next start shows it.
TEST(StationShutdown, TheSettingsNameTheLayoutInUse) {
  TemplateDrive drive("shutdown");
  ASSERT_NE(Slurp(drive.Station() / "CONFIG.INI").find("screen=DEFAULT\r\n"), std::string::npos);

  {
    HeadlessStation station;
    station.run.TheStation().layouts->SetName("EVENING");
    station.run.Shutdown(kExitNormal);
  }
  const std::string config = Slurp(drive.Station() / "CONFIG.INI");
  EXPECT_NE(config.find("screen=EVENING\r\n"), std::string::npos) << config;
  EXPECT_EQ(fs::file_size(drive.Station() / "EVENING.scr"), screen::kLayoutFileSize);
}

}  // namespace
}  // namespace qx::core
