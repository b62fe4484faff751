// Whole-file and directory operations on DOS paths.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::dos {
namespace internal {

// The name is passed separately because a stat result does not carry it, and the hidden bit
// depends on a leading dot. A writable directory ".qx" gives 0x12, a plain file of ours with mode
// 0444 gives 0x21.
std::uint8_t AttributesOf(const std::string& name, const struct stat& st) {
  std::uint8_t attributes = 0;
  if (S_ISDIR(st.st_mode)) {
    attributes |= kDirectory;
  } else {
    attributes |= kArchive;
  }
  // Read-only by the permission bits that apply to us (root ignores them,
  // but an operator who took the write bits away means it).
  mode_t write = S_IWOTH;
  // Only one permission class counts, the owner's before the group's. A file of our own with mode
  // 0464 is read-only here although its group may write.
  if (st.st_uid == geteuid()) {
    write = S_IWUSR;
  } else if (st.st_gid == getegid()) {
    write = S_IWGRP;
  }
  if ((st.st_mode & write) == 0) attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kHidden;
  return attributes;
}

platform::DosDateTime ToDosTime(std::int64_t unixSeconds) {
  const auto t = static_cast<time_t>(unixSeconds);
  std::tm tm{};
  // A time that cannot be converted becomes 1 January 1980, 00:00, the default DateTime.
  if (localtime_r(&t, &tm) == nullptr) return platform::PackDateTime(platform::DateTime{});
  platform::DateTime dt;
  dt.year = tm.tm_year + 1900;
  dt.month = tm.tm_mon + 1;
  dt.day = tm.tm_mday;
  dt.hour = tm.tm_hour;
  dt.minute = tm.tm_min;
  // A leap second arrives as 60, which is outside the range of a DateTime second.
  dt.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  return platform::PackDateTime(dt);
}

std::int64_t FromDosTime(platform::DosDateTime time) {
  const platform::DateTime dt = platform::UnpackDateTime(time);
  std::tm tm{};
  tm.tm_year = dt.year - 1900;
  tm.tm_mon = dt.month - 1;
  tm.tm_mday = dt.day;
  tm.tm_hour = dt.hour;
  tm.tm_min = dt.minute;
  tm.tm_sec = dt.second;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would shift
  // summer times by an hour.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(mktime(&tm));
}

}  // namespace internal

namespace {

using internal::Resolved;

// Shared first step of the calls that need an existing entry. Errors of the path itself pass
// through unchanged, and a missing last component becomes kFileNotFound. stat follows symbolic
// links, so `st` describes the target.
int ResolveExisting(const std::string& dosPath, Resolved* r, struct stat* st) {
  const int rc = internal::Resolve(internal::Split(dosPath), r);
  if (rc != kOk) return rc;
  if (!r->exists || stat(r->host.c_str(), st) != 0) return kFileNotFound;
  return kOk;
}

// Empty for a drive root, which therefore never counts as hidden.
std::string LastName(const Resolved& r) { return r.names.empty() ? std::string() : r.names.back(); }

// Builds the same form as the stored current directory: QX and USERS give "\QX\USERS", a root
// gives "". RemoveDirectory relies on this to compare the two as strings.
std::string BelowRoot(const Resolved& r) {
  std::string out;
  for (const std::string& n : r.names) out += "\\" + n;
  return out;
}

}  // namespace

// Directories, devices and pipes do not count.
bool FileExists(const std::string& dosPath) {
  Resolved r;
  struct stat st {};
  return ResolveExisting(dosPath, &r, &st) == kOk && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& dosPath) {
  Resolved r;
  struct stat st {};
  return ResolveExisting(dosPath, &r, &st) == kOk && S_ISDIR(st.st_mode);
}

int GetAttributes(const std::string& dosPath, std::uint8_t* attributes) {
  Resolved r;
  struct stat st {};
  const int rc = ResolveExisting(dosPath, &r, &st);
  if (rc != kOk) return rc;
  if (attributes != nullptr) *attributes = internal::AttributesOf(LastName(r), st);
  return kOk;
}

int DeleteFile(const std::string& dosPath) {
  Resolved r;
  struct stat st {};
  const int rc = ResolveExisting(dosPath, &r, &st);
  if (rc != kOk) return rc;
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  // DOS refuses to delete a read-only file; so do we.
  if ((internal::AttributesOf(LastName(r), st) & kReadOnly) != 0) return kAccessDenied;
  // unlink looks at the permissions of the directory, not of the file, so it would not have
  // enforced the read-only rule by itself.
  if (unlink(r.host.c_str()) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

// Refuses to replace another entry, which std::rename alone would do silently. Both paths are
// resolved before anything changes.
int RenameFile(const std::string& from, const std::string& to) {
  Resolved source;
  struct stat st {};
  int rc = ResolveExisting(from, &source, &st);
  if (rc != kOk) return rc;
  if (source.names.empty()) return kAccessDenied;  // a drive root
  const internal::DosPath target = internal::Split(to);
  if (target.drive == 0) return kInvalidDrive;
  if (target.components.empty()) return kAccessDenied;
  Resolved dest;
  rc = internal::Resolve(target, &dest);
  if (rc != kOk) return rc;
  std::string destHost = dest.host;
  if (dest.exists) {
    struct stat dst {};
    // Only a change of case of the same entry may land on an existing name.
    if (stat(dest.host.c_str(), &dst) != 0 || dst.st_ino != st.st_ino || dst.st_dev != st.st_dev) {
      return kAccessDenied;
    }
    // `dest.host` carries the spelling already on disk, so renaming to it would change nothing.
    // Taking the last component as typed lets "log.txt" become "LOG.TXT".
    destHost = dest.parent + "/" + target.components.back();
  }
  if (std::rename(source.host.c_str(), destHost.c_str()) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

// Creates the last component only; a missing directory on the way is an error. An existing entry
// of any kind gives kAccessDenied.
int MakeDirectory(const std::string& dosPath) {
  Resolved r;
  const int rc = internal::Resolve(internal::Split(dosPath), &r);
  if (rc != kOk) return rc;
  if (r.exists) return kAccessDenied;
  if (mkdir(r.host.c_str(), 0777) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

// Resolves the path itself instead of using ResolveExisting, because a missing directory or a
// plain file has to give kPathNotFound here. A directory that still has entries is refused by
// rmdir.
int RemoveDirectory(const std::string& dosPath) {
  const internal::DosPath path = internal::Split(dosPath);
  Resolved r;
  struct stat st {};
  int rc = internal::Resolve(path, &r);
  if (rc != kOk) return rc;
  if (!r.exists || stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  // Neither a root nor the current directory of its drive can go.
  if (r.names.empty() || BelowRoot(r) == internal::CurrentDirectoryBelowRoot(path.drive)) return kAccessDenied;
  if (rmdir(r.host.c_str()) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

// Nothing is stored until every check has passed, so a failed call leaves the current directory
// and the current drive as they were.
int ChangeDirectory(const std::string& dosPath) {
  if (dosPath.empty()) return kPathNotFound;
  const internal::DosPath path = internal::Split(dosPath);
  if (path.drive == 0) return kInvalidDrive;
  Resolved r;
  struct stat st {};
  const int rc = internal::Resolve(path, &r);
  if (rc != kOk) return rc;
  if (!r.exists || stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  // Kept as the host spells it, so the picker shows the real names.
  internal::SetCurrentDirectoryBelowRoot(path.drive, BelowRoot(r));
  // "D:\LOG" also makes D: current, while "\LOG" moves only within the current drive. The result
  // can be ignored, since the path has already been resolved on that drive.
  if (dosPath.size() >= 2 && dosPath[1] == ':') SetCurrentDrive(path.drive);
  return kOk;
}

// Works for directories as well as files.
int GetFileTime(const std::string& dosPath, platform::DosDateTime* time) {
  Resolved r;
  struct stat st {};
  const int rc = ResolveExisting(dosPath, &r, &st);
  if (rc != kOk) return rc;
  if (time != nullptr) *time = internal::ToDosTime(st.st_mtime);
  return kOk;
}

// Works by path, so the file need not be opened first. Only the modification time changes;
// UTIME_OMIT keeps the access time.
int SetFileTime(const std::string& dosPath, platform::DosDateTime time) {
  Resolved r;
  struct stat st {};
  const int rc = ResolveExisting(dosPath, &r, &st);
  if (rc != kOk) return rc;
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(internal::FromDosTime(time));
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, r.host.c_str(), times, 0) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

}  // namespace qx::dos
