// A temporary directory mapped as drive C for the whole run, so that a
// target hands its bytes to a parser as the file the station would open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/text_file.h"

namespace qx::fuzzing {

// Never destroyed, so the clean-up at exit still finds it. C:\QX is the
// station directory.
inline const std::filesystem::path& TempDrive() {
  static const std::filesystem::path* root = [] {
    // In memory where the machine offers it: the station syncs every file
    // it saves, which on a disk would hold a target to a few hundred runs
    // a second.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "qx-fuzz-XXXXXX").string();
    auto* dir = new std::filesystem::path(mkdtemp(pattern.data()));
    std::filesystem::create_directory(*dir / "QX");
    qx::dos::MapDrive('C', dir->string());
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(TempDrive(), ignored);
    });
    return dir;
  }();
  return *root;
}

// `relative` below the drive's root, e.g. "QX/FASTDIR.LST".
inline void PutFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(TempDrive() / relative, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void PutFile(const std::string& relative, const std::string& text) {
  PutFile(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

inline std::string GetFile(const std::string& relative) {
  std::ifstream in(TempDrive() / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a file as the station's text reader gives them.
inline std::vector<std::string> ReadLines(const std::string& dosPath, std::size_t maxLength) {
  std::vector<std::string> lines;
  platform::TextReader reader;
  if (reader.Open(dosPath) != 0) return lines;
  std::string line;
  while (reader.ReadLine(&line, maxLength)) lines.push_back(line);
  return lines;
}

}  // namespace qx::fuzzing
