// Room on the disk for what a caller sends: a transfer never fills the
// drive the station itself needs for its logs, user files and state.
#pragma once

#include <cstdint>
#include <string>

namespace qx::channel {

// Kept free on the drive of a receive.
constexpr std::int64_t kDiskReserve = 1024 * 1024;

// Whether `bytes` more fit on the drive of `path` with the reserve kept.
// A drive whose free space is unknown is not refused here: writing to it
// fails by itself.
bool RoomFor(const std::string& path, std::int64_t bytes);

// Where the free space of a drive comes from (dos::DiskFree unless a test
// sets another); null restores it.
using FreeSpaceProbe = std::int64_t (*)(char drive);
void SetFreeSpaceProbe(FreeSpaceProbe probe);

}  // namespace qx::channel
