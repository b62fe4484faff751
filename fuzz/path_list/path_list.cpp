// edit.lst is the operator's own file: any bytes must read as at most 3998
// lines that fit a string, and every line must give the path after its
// first "=".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "picker/path_list.h"
#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/EDIT.LST", data, size);
  std::vector<std::string> lines;
  if (!qx::ReadPathList("C:\\QX\\EDIT.LST", &lines)) std::abort();
  std::vector<std::string> all = qx::fuzzing::ReadLines("C:\\QX\\EDIT.LST", qx::cp437::kMaxString);
  if (all.size() > static_cast<std::size_t>(qx::kPathListCapacity)) all.resize(qx::kPathListCapacity);
  if (lines != all) std::abort();
  for (const std::string& line : lines) {
    const std::string path = qx::PathOfEditLine(line);
    const std::size_t eq = line.find('=');
    if (path != (eq == std::string::npos ? line : line.substr(eq + 1))) std::abort();
  }
  return 0;
}
