// The drive table, the current drive and the current directory of each drive.
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::dos {
namespace {

// `cwd` has a leading backslash and no trailing one; the root is the empty string, not "\".
struct Drive {
  std::string directory;  // absolute host directory, "" when unmapped
  std::string cwd;        // current directory below the root: "" or "\QX\USERS"
};

struct DriveTable {
  std::array<Drive, 26> drives;
  char current = 'C';
};

// Built on first use, so drives can be mapped even from the constructors of other static objects.
DriveTable& Table() {
  static DriveTable table;
  return table;
}

// 'c' and 'C' both give 2. Call ValidLetter first: '1' would give -16, which turns into a huge
// array index once cast to size_t.
int Index(char letter) { return cp437::UpCase(letter) - 'A'; }

bool ValidLetter(char letter) {
  const char up = cp437::UpCase(letter);
  return up >= 'A' && up <= 'Z';
}

// Ties a relative directory to the process's working directory at the time of mapping, so a later
// chdir does not move the drive. Trailing slashes go, except for "/" itself: "/srv/qx//" becomes
// "/srv/qx".
std::string Absolute(const std::string& dir) {
  std::string path = dir;
  if (path.empty() || path[0] != '/') {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) path = std::string(buffer) + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeDirectory() {
  std::string home = GetEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

}  // namespace

namespace internal {

// The empty string covers both an invalid letter and an unmapped drive.
std::string DriveDirectory(char letter) {
  if (!ValidLetter(letter)) return {};
  return Table().drives[static_cast<std::size_t>(Index(letter))].directory;
}

// Turns the public "0 = current drive" convention into an upper-case letter. 0 comes back for a
// character that is no letter; whether the drive is mapped is not checked here.
char DriveLetter(char drive) {
  if (drive == 0) return Table().current;
  return ValidLetter(drive) ? cp437::UpCase(drive) : 0;
}

}  // namespace internal

namespace internal {

std::string CurrentDirectoryBelowRoot(char letter) {
  if (!ValidLetter(letter)) return {};
  return Table().drives[static_cast<std::size_t>(Index(letter))].cwd;
}

void SetCurrentDirectoryBelowRoot(char letter, const std::string& cwd) {
  if (ValidLetter(letter)) Table().drives[static_cast<std::size_t>(Index(letter))].cwd = cwd;
}

}  // namespace internal

void MapDrive(char letter, const std::string& hostDirectory) {
  if (!ValidLetter(letter) || hostDirectory.empty()) return;
  Drive& d = Table().drives[static_cast<std::size_t>(Index(letter))];
  d.directory = Absolute(hostDirectory);
  // The old current directory belonged to the previous root, so a remapped drive starts at its
  // root again.
  d.cwd.clear();
}

void UnmapDrive(char letter) {
  if (!ValidLetter(letter)) return;
  Table().drives[static_cast<std::size_t>(Index(letter))] = Drive{};
}

std::optional<std::string> DriveRoot(char letter) {
  std::string dir = internal::DriveDirectory(letter);
  if (dir.empty()) return std::nullopt;
  return dir;
}

// A variable that is set replaces an earlier mapping of its letter, so mappings that should win
// over the environment have to be made after this call. The default for C: applies only if nothing
// has mapped C: yet.
void MapDrivesFromEnvironment() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string dir = GetEnv(std::string("QX_DRIVE_") + letter);
    if (!dir.empty()) MapDrive(letter, dir);
  }
  if (internal::DriveDirectory('C').empty()) {
    std::string home = HomeDirectory();
    if (!home.empty()) MapDrive('C', home + "/.qx");
  }
}

bool MapDriveOption(const std::string& option) {
  // Three characters are the least that name a directory: "C=" is refused, "c=/srv/qx" maps C:.
  if (option.size() < 3 || !ValidLetter(option[0]) || option[1] != '=') return false;
  MapDrive(option[0], option.substr(2));
  return true;
}

char CurrentDrive() { return Table().current; }

int SetCurrentDrive(char letter) {
  if (!ValidLetter(letter) || internal::DriveDirectory(letter).empty()) return kInvalidDrive;
  Table().current = cp437::UpCase(letter);
  return kOk;
}

std::string CurrentDirectory(char drive) {
  const char letter = internal::DriveLetter(drive);
  if (letter == 0) return {};
  std::string cwd = internal::CurrentDirectoryBelowRoot(letter);
  // `cwd` brings its own leading backslash, so only the root needs one added: "C:" with
  // "\QX\USERS" gives "C:\QX\USERS".
  return std::string(1, letter) + ":" + (cwd.empty() ? "\\" : cwd);
}

namespace {

bool DriveStat(char drive, struct statvfs* vfs) {
  const char letter = internal::DriveLetter(drive);
  if (letter == 0) return false;
  const std::string dir = internal::DriveDirectory(letter);
  return !dir.empty() && statvfs(dir.c_str(), vfs) == 0;
}

}  // namespace

std::int64_t DiskFree(char drive) {
  struct statvfs vfs {};
  if (!DriveStat(drive, &vfs)) return -1;
  // f_bavail leaves out the blocks reserved for root, and counts are in units of f_frsize. The
  // casts come before the product: 1,000,000 blocks of 4096 bytes already exceed a signed 32-bit
  // value.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

std::int64_t DiskSize(char drive) {
  struct statvfs vfs {};
  if (!DriveStat(drive, &vfs)) return -1;
  return static_cast<std::int64_t>(vfs.f_blocks) * static_cast<std::int64_t>(vfs.f_frsize);
}

// A variable set to nothing looks the same as one that is not set.
std::string GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "";
}

std::string ProgramDirectory() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length has to come from `n`.
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  // "/opt/qx/station" gives "/opt/qx"; a program directly under the root gives "/".
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace qx::dos
