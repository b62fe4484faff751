/*
 * Compares a receive's size with the free space of its drive, asked through a replaceable function
 * that all callers share.
 */
#include "channel/transfer/disk_space.h"

#include "picker/file_names.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

std::int64_t SystemFree(char drive) { return dos::DiskFree(drive); }

FreeSpaceProbe& Probe() {
  static FreeSpaceProbe probe = SystemFree;
  return probe;
}

}  // namespace

void SetFreeSpaceProbe(FreeSpaceProbe probe) { Probe() = probe != nullptr ? probe : SystemFree; }

bool RoomFor(const std::string& path, std::int64_t bytes) {
  const std::string drive = DriveOf(path);
  const std::int64_t free = Probe()(drive.empty() ? '\0' : drive[0]);
  if (free < 0) return true;
  // With 3 MiB free, at most 2 MiB are accepted; below the reserve even 0 bytes are refused.
  return bytes <= free - kDiskReserve;
}

}  // namespace qx::channel
