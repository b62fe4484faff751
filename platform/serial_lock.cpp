/*
 * Keeps two programs off one serial device, and tells a live pseudo-terminal link from one left
 * behind. A device is guarded by a lock file that names its owner's process: DeviceLock::Take
 * makes it, Release removes it, and it counts only while that process runs. A link is guarded by a
 * flock on a file beside it, which HeldLink::Make holds through an open descriptor and CheckLink
 * probes. The kernel drops that lock when the holder's descriptor goes, so a killed emulator is
 * found out without any clean-up of its own.
 */
#include "platform/serial_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qx::platform::serial {
namespace {

std::string& Directory() {
  static std::string dir = "/var/lock";
  return dir;
}

bool IsPseudoTerminal(const std::string& path) { return path.rfind("/dev/pts/", 0) == 0; }

std::string Resolved(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// The holder a lock file names: ten ASCII columns, or the four binary bytes
// of old programs.
pid_t LockHolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[32] = {};
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  if (n == 4) {
    int binary = 0;
    std::memcpy(&binary, buf, 4);
    return binary;
  }
  // strtol skips the padding, so "      1234" gives 1234; text without a number gives 0, which
  // Running() counts as nobody.
  return static_cast<pid_t>(std::strtol(buf, nullptr, 10));
}

// Signal 0 only asks whether the process exists; EPERM means it does, under another user. Zero and
// negative numbers are kept out because kill() takes them for process groups.
bool Running(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

void CopyInto(char* out, std::size_t size, const std::string& text) {
  std::snprintf(out, size, "%s", text.c_str());
}

}  // namespace

void SetLockDirectory(std::string directory) { Directory() = std::move(directory); }
const std::string& LockDirectory() { return Directory(); }

// Links are followed first, so that every name of a device leads to one lock: a link to
// /dev/ttyUSB0 gives "/var/lock/LCK..ttyUSB0" in the default directory.
std::string LockFilePath(const std::string& device) {
  std::string real = Resolved(device);
  if (real.empty()) real = device;
  return Directory() + "/LCK.." + real.substr(real.find_last_of('/') + 1);
}

DeviceLock::Result DeviceLock::Take(const std::string& device, pid_t* holder) {
  Release();
  const std::string path = LockFilePath(device);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // O_EXCL makes the creation itself the test, so of two programs only one succeeds. The second
    // attempt is for the file made after a dead owner's lock was removed.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char pid[16];
      const int n = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
      const bool written = write(fd, pid, static_cast<std::size_t>(n)) == n;
      close(fd);
      if (!written) {
        unlink(path.c_str());
        return kNoLockDirectory;
      }
      path_ = path;
      return kTaken;
    }
    if (errno != EEXIST) return kNoLockDirectory;
    const pid_t pid = LockHolder(path);
    if (Running(pid)) {
      if (holder != nullptr) *holder = pid;
      return kHeldByOther;
    }
    // The lock of a program that has ended.
    unlink(path.c_str());
  }
  return kNoLockDirectory;
}

void DeviceLock::Release() {
  if (path_.empty()) return;
  // Another program may have put its own lock under this name meanwhile; that one stays.
  if (LockHolder(path_) == getpid()) unlink(path_.c_str());
  path_.clear();
}

std::string LinkLockPath(const std::string& link) { return link + ".lock"; }

LinkState CheckLink(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return LinkState::kNotPseudoTerminalLink;
  std::string real = Resolved(path);
  if (real.empty()) {
    // The link points nowhere: only a pseudo-terminal's link is our matter.
    char target[PATH_MAX] = {};
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 && IsPseudoTerminal(std::string(target, static_cast<std::size_t>(n))) ? LinkState::kStale
                                                                                          : LinkState::kNotPseudoTerminalLink;
  }
  if (!IsPseudoTerminal(real)) return LinkState::kNotPseudoTerminalLink;
  const int fd = open(LinkLockPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LinkState::kStale;
  LinkState state = LinkState::kStale;
  // Asked for shared, so that two stations looking at once do not take each other for a live
  // emulator; only the emulator's exclusive lock refuses it.
  if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
    flock(fd, LOCK_UN);  // nobody holds it: its emulator has ended
  } else if (errno == EWOULDBLOCK) {
    char named[PATH_MAX] = {};
    const ssize_t n = read(fd, named, sizeof named - 1);
    std::string text(named, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // A held lock vouches only for the terminal written in it, not for a link that now leads
    // elsewhere.
    if (text == real) state = LinkState::kLive;
  }
  close(fd);
  return state;
}

bool HeldLink::Make(const std::string& link, const std::string& target, std::string* error) {
  Remove();
  auto failed = [&](const std::string& what) {
    if (error != nullptr) *error = what + ": " + std::strerror(errno);
    return false;
  };
  const std::string lock = LinkLockPath(link);
  if (link.size() >= sizeof link_ || lock.size() >= sizeof lock_ || target.size() >= sizeof target_) {
    // failed() words its message from errno, which no system call has set here.
    errno = ENAMETOOLONG;
    return failed(link);
  }
  unlink(lock.c_str());  // the lock of an earlier run
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return failed("cannot make the lock " + lock);
  // A station that is just looking holds it shared for a moment.
  flock(fd, LOCK_EX);
  const std::string line = target + "\n";
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    close(fd);
    unlink(lock.c_str());
    return failed("cannot write the lock " + lock);
  }
  unlink(link.c_str());  // a link of an earlier run
  // The link comes last, when the lock is already held and names the target; a station that finds
  // the new link never sees it unguarded.
  if (symlink(target.c_str(), link.c_str()) != 0) {
    const int saved = errno;
    close(fd);
    unlink(lock.c_str());
    errno = saved;
    return failed("cannot make the link " + link);
  }
  lockFd_ = fd;
  CopyInto(link_, sizeof link_, link);
  CopyInto(lock_, sizeof lock_, lock);
  CopyInto(target_, sizeof target_, target);
  return true;
}

void HeldLink::RemoveInSignal() {
  if (lockFd_ < 0) return;
  char named[sizeof target_] = {};
  const ssize_t n = readlink(link_, named, sizeof named - 1);
  if (n > 0 && std::strcmp(named, target_) == 0) unlink(link_);
  // The lock file is ours only while no later run has made its own.
  struct stat held{}, named_lock{};
  // The open descriptor keeps its inode from being reused, so equal inode and device numbers prove
  // it is the same file.
  if (fstat(lockFd_, &held) == 0 && stat(lock_, &named_lock) == 0 && held.st_ino == named_lock.st_ino &&
      held.st_dev == named_lock.st_dev)
    unlink(lock_);
  close(lockFd_);
  lockFd_ = -1;
}

void HeldLink::Remove() { RemoveInSignal(); }

// Leaves the link and the lock file on disk, unlike Remove().
void HeldLink::Abandon() {
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
}

}  // namespace qx::platform::serial
