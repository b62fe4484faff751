// The stored form of the timed texts: each entry as its 56-byte record,
// the list as a line list of records (a 32-bit count, then per entry a
// length byte and the record), as the state file SCRIPT.QX keeps it.
//
// Record: name (length byte + 8), count (16-bit), channel (8-bit), type
// (8-bit), then the variant part of 43 bytes at offset 13:
//   pair:     first call (1 + 6), second call (1 + 6), content (1 + 28)
//   interval: interval (16-bit), countdown (16-bit)
//   time:     "HH:MM" (1 + 5)
// Numbers are little-endian; bytes past a string's length are zero when
// written and ignored when read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tnc/timed/timed_entry.h"

namespace qx::tnc {

constexpr std::size_t kTimedRecordSize = 56;

std::string EncodeTimedEntry(const TimedEntry& e);
// A record of another length is taken as far as it goes (the rest zero).
TimedEntry DecodeTimedEntry(std::string_view record);

std::string SerialiseTimedTexts(const std::vector<TimedEntry>& entries);
// False when the bytes end before the list does; `out` then holds nothing.
// `used` (when given) gets the number of bytes the list took.
bool DeserialiseTimedTexts(std::string_view bytes, std::vector<TimedEntry>* out, std::size_t* used = nullptr);

}  // namespace qx::tnc
