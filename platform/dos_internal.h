// Shared by the dos_*.cpp files: the drive table and path resolution.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace qx::dos::internal {

// A DOS path taken apart: the drive and the components below its root,
// with "." and ".." already applied.
struct DosPath {
  char drive = 0;  // 'A'..'Z', 0 when the path names no valid drive
  std::vector<std::string> components;
};

DosPath Split(const std::string& path);
std::string Join(const DosPath& path);

// Where a resolved DOS path lies on the host.
struct Resolved {
  std::string root;       // real path of the drive directory
  std::string parent;     // host directory holding the last component
  std::string host;       // full host path
  std::vector<std::string> names;  // components as the host spells them
  bool exists = false;    // the last component exists (or the path is the root)
};

int Resolve(const DosPath& path, Resolved* out);

// The mapped host directory of a drive ("" when unmapped).
std::string DriveDirectory(char letter);
// Normalises a drive argument: 0 means the current drive; 0 on a bad letter.
char DriveLetter(char drive);
// The current directory of a drive below its root: "" or "\\QX\\USERS".
std::string CurrentDirectoryBelowRoot(char letter);
void SetCurrentDirectoryBelowRoot(char letter, const std::string& cwd);

int ErrnoToDos(int err, int fallback);

// Attributes of a host entry as DOS shows them.
std::uint8_t AttributesOf(const std::string& name, const struct stat& st);
platform::DosDateTime ToDosTime(std::int64_t unixSeconds);
std::int64_t FromDosTime(platform::DosDateTime time);

bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace qx::dos::internal
