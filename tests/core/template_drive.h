// Drive C for a station test: a fresh copy of the built station template in
// C:\QX, on a simulated channel without stations, removed at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"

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

}  // namespace qx::core
