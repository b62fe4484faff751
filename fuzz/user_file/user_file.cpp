// User files lie in the users directory, where an operator edits them: any
// bytes must load into the record within its widths, and what the end of a
// connection writes must load again as the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/support/temp_drive.h"
#include "users/user_database.h"
#include "users/user_record.h"

namespace {

void CheckWidths(const qx::UserRecord& r) {
  using R = qx::UserRecord;
  if (r.name.size() > R::kNameWidth || r.level.size() > R::kLevelWidth || r.mode.size() > R::kModeWidth ||
      r.place.size() > R::kPlaceWidth || r.Filename.size() > R::kFilenameWidth || r.ctext.size() > R::kCtextWidth ||
      r.Holdmode > 3)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qx::UserDatabase* database = [] {
    std::filesystem::create_directories(qx::fuzzing::TempDrive() / "QX" / "USERS");
    auto* db = new qx::UserDatabase("C:\\QX\\USERS");
    db->SetMessageSink([](int, std::string_view) {});
    return db;
  }();
  qx::fuzzing::PutFile("QX/USERS/DL1ABC.INI", data, size);
  qx::UserRecord first;
  database->LoadUser("DL1ABC-3", first);
  if (first.unregistered) std::abort();
  CheckWidths(first);
  if (!database->SaveUser("DL1ABC-3", first)) std::abort();
  qx::UserRecord again;
  database->LoadUser("DL1ABC", again);
  CheckWidths(again);
  first.activityTime = again.activityTime;
  if (!(again == first)) std::abort();
  return 0;
}
