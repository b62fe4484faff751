// The stored user record comes from the state file, which may be damaged:
// reading it must never fail badly, and what it reads must store again
// within the record's widths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "users/user_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::UserRecord record;
  if (!qx::DeserializeUserRecord(std::span<const std::uint8_t>(data, size), &record)) {
    if (size >= qx::kUserRecordSize) std::abort();
    return 0;
  }
  if (record.name.size() > qx::UserRecord::kNameWidth || record.level.size() > qx::UserRecord::kLevelWidth ||
      record.mode.size() > qx::UserRecord::kModeWidth || record.place.size() > qx::UserRecord::kPlaceWidth ||
      record.Filename.size() > qx::UserRecord::kFilenameWidth || record.ctext.size() > qx::UserRecord::kCtextWidth) {
    std::abort();
  }
  // Once read, a record stores and reads back unchanged.
  const qx::UserRecordBytes stored = qx::SerializeUserRecord(record);
  qx::UserRecord again;
  if (!qx::DeserializeUserRecord(stored, &again) || !(again == record)) std::abort();
  return 0;
}
