// Drive C for a station test: a fresh copy of the built station template in
// C:\QX, on a simulated channel without stations, removed at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "tnc/port_record.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace qx::core {

class TemplateDrive {
 public:
  explicit TemplateDrive(const std::string& name) {
    namespace fs = std::filesystem;
    const char* bin = std::getenv("QX_BINARY_DIR");
    EXPECT_NE(bin, nullptr);
    root_ = fs::temp_directory_path() / ("qx-" + name + "-" + std::to_string(getpid()));
    fs::create_directories(root_ / "QX");
    if (bin != nullptr)
      fs::copy(fs::path(bin) / "data" / "station", root_ / "QX",
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(root_ / "QX" / "STATIONS.SIM") << "channel bitrate 1200\r\n";
    dos::MapDrive('C', root_.string());
  }
  ~TemplateDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TemplateDrive(const TemplateDrive&) = delete;
  TemplateDrive& operator=(const TemplateDrive&) = delete;

  // The station directory on the host.
  std::filesystem::path Station() const { return root_ / "QX"; }

 private:
  std::filesystem::path root_;
};

// The station started on the mapped drive, on a headless 80 x 50 screen,
// up to its main loop.
struct HeadlessStation {
  HeadlessStation() {
    run.StartUp("");
    run.FinishScreen();
  }
  // A station started earlier in this process left its tables behind.
  static bool ClearTables() {
    channel::TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
    return true;
  }
  bool cleared = ClearTables();
  platform::Poller poller;
  tk::HeadlessBackend display{50};
  tk::Toolkit tk{display, poller};
  platform::RecordingSoundSink silence;
  StationRun run{tk, silence, poller};
};

}  // namespace qx::core
