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
#include "tnc/port_record.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A layout loaded or saved under another name in the layout dialog is the
// one the settings name at the end, so the next start shows it.
TEST(StationShutdown, TheSettingsNameTheLayoutInUse) {
  const char* bin = std::getenv("QX_BINARY_DIR");
  ASSERT_NE(bin, nullptr);
  const fs::path drive = fs::temp_directory_path() / ("qx-shutdown-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX");
  fs::copy(fs::path(bin) / "data" / "station", drive / "QX", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ofstream(drive / "QX" / "STATIONS.SIM") << "channel bitrate 1200\r\n";
  dos::MapDrive('C', drive.string());
  ASSERT_NE(Slurp(drive / "QX" / "CONFIG.INI").find("screen=DEFAULT\r\n"), std::string::npos);

  // A station started earlier in this process left its tables behind.
  channel::TheChannelTable().Clear();
  tnc::ThePortTable().Clear();
  platform::Poller poller;
  tk::HeadlessBackend display(50);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  {
    StationRun run(tk, silence, poller);
    run.StartUp("");
    run.FinishScreen();
    run.TheStation().layouts->SetName("EVENING");
    run.Shutdown(kExitNormal);
  }
  const std::string config = Slurp(drive / "QX" / "CONFIG.INI");
  EXPECT_NE(config.find("screen=EVENING\r\n"), std::string::npos) << config;
  EXPECT_EQ(fs::file_size(drive / "QX" / "EVENING.scr"), screen::kLayoutFileSize);
  fs::remove_all(drive);
}

}  // namespace
}  // namespace qx::core
