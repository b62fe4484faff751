// Who may use a serial line. Two agreements between programs:
//
// - The lock file of a device ("LCK..ttyUSB0" in /var/lock, the process id
//   in ten columns), which terminal programs and modem daemons keep while
//   they hold the line. A lock of a process that no longer runs is stale and
//   taken over.
// - A link to a pseudo-terminal that the TNC emulator keeps (tncemu --link):
//   beside the link lies LINK.lock, which names the pseudo-terminal and is
//   locked (flock) by the emulator for as long as it runs. Once the emulator
//   has gone, its pseudo-terminal's number soon belongs to another program's
//   terminal, so a link without a live lock must never be followed.
#pragma once

#include <string>
#include <sys/types.h>

namespace qx::platform::serial {

// --- lock files under /var/lock ------------------------------------------

// Where lock files go (tests point it elsewhere).
void SetLockDirectory(std::string directory);
const std::string& LockDirectory();

// The lock file of a device path: LCK.. and the device's last component.
std::string LockFilePath(const std::string& device);

// One held lock file; removed by Release and by the destructor.
class DeviceLock {
 public:
  enum Result { kTaken, kHeldByOther, kNoLockDirectory };
  DeviceLock() = default;
  ~DeviceLock() { Release(); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

  // kHeldByOther with `holder` set when a running process holds it.
  // kNoLockDirectory when the directory is missing or not writable: the
  // line is then used without a lock file (as on a machine without one).
  Result Take(const std::string& device, pid_t* holder);
  void Release();
  bool Held() const { return !path_.empty(); }

 private:
  std::string path_;
};

// --- links kept by the emulator ------------------------------------------

std::string LinkLockPath(const std::string& link);

enum class LinkState {
  kNotPseudoTerminalLink,  // no link, or a link to a real device
  kLive,                   // a link to a pseudo-terminal its emulator holds
  kStale,                  // a link to a pseudo-terminal nobody holds
};
LinkState CheckLink(const std::string& path);

// The emulator's side: the lock and the link, made in that order and
// removed in the reverse order. The paths are kept as plain character
// arrays so that RemoveInSignal may run in a signal handler.
class HeldLink {
 public:
  HeldLink() = default;
  ~HeldLink() { Remove(); }
  HeldLink(const HeldLink&) = delete;
  HeldLink& operator=(const HeldLink&) = delete;

  // Replaces a link (and lock) left by an earlier run. False with `error`.
  bool Make(const std::string& link, const std::string& target, std::string* error);
  // Removes the link only while it still points at our pseudo-terminal
  // (another run may have taken the name over), then the lock.
  void Remove();
  // The same, async-signal-safe.
  void RemoveInSignal();
  // Lets go of the lock and leaves both files, as a program killed hard
  // does (tests).
  void Abandon();

 private:
  char link_[512] = {};
  char lock_[520] = {};
  char target_[128] = {};
  int lockFd_ = -1;
};

}  // namespace qx::platform::serial
