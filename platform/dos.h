// DOS services on Linux. Paths stay DOS paths inside the station
// ("C:\QX\USERS\DL1ABC.INI"); a drive letter maps to a host directory and
// names are matched case-insensitively, component by component.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace qx::dos {

// DOS error numbers, as the run-time's IOResult gives them.
enum Error : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidDrive = 15,
  kNoMoreFiles = 18,
  kReadFault = 100,
  kWriteFault = 101,
  kFileNotOpen = 103,
};

// File attribute bits.
enum Attribute : std::uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeId = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
  kAnyFile = 0x3F,
};

// --- Drives -------------------------------------------------------------

// Maps drive `letter` (A..Z, either case) to a host directory.
void MapDrive(char letter, const std::string& hostDirectory);
void UnmapDrive(char letter);
// The host directory behind a drive, if mapped.
std::optional<std::string> DriveRoot(char letter);
// Maps the drives named by QX_DRIVE_A .. QX_DRIVE_Z; C: defaults to $HOME/.qx.
void MapDrivesFromEnvironment();
// Parses a --drive option value "C=DIR"; false when malformed.
bool MapDriveOption(const std::string& option);

char CurrentDrive();  // 'C' ...
int SetCurrentDrive(char letter);

// --- Paths --------------------------------------------------------------

// The full DOS path ("C:\QX\FILE.TXT") of `path` relative to the current
// drive and its current directory; "." and ".." resolved, '/' taken as '\'.
std::string ExpandPath(const std::string& path);

// The host path of a DOS path. Existing components are found
// case-insensitively (an exact match wins); components that do not exist
// keep the case given. kPathNotFound when a directory on the way is missing,
// kInvalidDrive when the drive is not mapped. A host path can never lie
// outside its drive's directory.
int HostPath(const std::string& dosPath, std::string* hostPath);

// --- Files and directories ----------------------------------------------

bool FileExists(const std::string& dosPath);      // a plain file
bool DirectoryExists(const std::string& dosPath);
int GetAttributes(const std::string& dosPath, std::uint8_t* attributes);
int DeleteFile(const std::string& dosPath);
int RenameFile(const std::string& from, const std::string& to);
int MakeDirectory(const std::string& dosPath);
int RemoveDirectory(const std::string& dosPath);
// Changes the current directory of the drive the path names (and makes that
// drive current when the path has a drive letter).
int ChangeDirectory(const std::string& dosPath);
// The current directory of `drive` (0 = current drive) as "C:\DIR".
std::string CurrentDirectory(char drive = 0);

int GetFileTime(const std::string& dosPath, platform::DosDateTime* time);
int SetFileTime(const std::string& dosPath, platform::DosDateTime time);

// Free and total bytes of a drive (0 = current); -1 when it is not mapped.
std::int64_t DiskFree(char drive = 0);
std::int64_t DiskSize(char drive = 0);

// Environment lookup ("" when unset).
std::string GetEnv(const std::string& name);

// --- Find first / next --------------------------------------------------

struct SearchRec {
  std::uint8_t attributes = 0;
  platform::DosDateTime time = 0;
  std::int64_t size = 0;
  std::string name;  // as the host spells it

  struct State;
  std::shared_ptr<State> state;  // internal
};

// Finds the entries matching `pattern` ("C:\QX\*.INI", DOS wildcards on name
// and extension) whose attributes are allowed by `attributes` (plain files
// always; hidden, system, directory only when asked). kNoMoreFiles at the end.
int FindFirst(const std::string& pattern, std::uint8_t attributes, SearchRec* rec);
int FindNext(SearchRec* rec);
void FindClose(SearchRec* rec);
// The DOS wildcard match of one name against one pattern component.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// --- Byte files ---------------------------------------------------------

enum class OpenMode { kRead, kWrite, kReadWrite };

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  int Open(const std::string& dosPath, OpenMode mode = OpenMode::kRead);
  int Create(const std::string& dosPath);  // create or truncate, read-write
  int OpenHost(const std::string& hostPath, OpenMode mode = OpenMode::kRead);
  int CreateHost(const std::string& hostPath);

  int Read(void* buffer, std::size_t count, std::size_t* got);
  int Write(const void* buffer, std::size_t count);
  int Seek(std::int64_t position);
  std::int64_t Position() const;
  std::int64_t Size() const;
  int Truncate();  // at the current position
  int GetTime(platform::DosDateTime* time) const;
  int SetTime(platform::DosDateTime time);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

// The host directory the running program lies in.
std::string ProgramDirectory();

}  // namespace qx::dos
