// fastdir.lst is the operator's own file: any bytes must give at most nine
// buttons whose texts and paths fit their fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "picker/fast_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/FASTDIR.LST", data, size);
  std::vector<qx::FastDir> dirs;
  if (!qx::ReadFastDirList("C:\\QX\\FASTDIR.LST", &dirs)) std::abort();
  const std::vector<std::string> lines = qx::fuzzing::ReadLines("C:\\QX\\FASTDIR.LST", 255);
  if (dirs.size() != std::min<std::size_t>(lines.size(), qx::kFastDirButtons)) std::abort();
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    const qx::FastDir& d = dirs[i];
    const std::string lead = "~F" + std::to_string(i + 1) + "~=";
    if (d.buttonText.size() > qx::kButtonTextWidth || d.buttonText.rfind(lead, 0) != 0) std::abort();
    if (d.path.size() > qx::kFastDirPathWidth) std::abort();
    if (lines[i].empty() && d.path != "--") std::abort();
    // The path is what follows the first "=", never part of the label.
    const std::size_t eq = lines[i].find('=');
    const std::string path = eq == std::string::npos ? lines[i] : lines[i].substr(eq + 1);
    if (!lines[i].empty() && path.compare(0, d.path.size(), d.path) != 0) std::abort();
  }
  return 0;
}
