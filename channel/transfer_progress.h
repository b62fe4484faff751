// How far a file transfer has come, as the channel's status row shows it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "users/user_record.h"

namespace qx::channel {

constexpr std::size_t kProgressWidth = 42;

// `n` right-aligned in `columns`, padded with blanks or zeros; a longer
// number is cut to its first digits.
std::string Digits(std::int64_t n, int columns, bool zeros = false);

// A text receive: the byte count padded with 0xFA to 42 characters. Other
// kinds: count/size, percentage, speed in characters per minute and the
// time left (ten blanks instead of speed and time for 7plus, which counts
// lines).
std::string TransferProgress(const UserRecord& user, platform::DosDateTime now);

}  // namespace qx::channel
