#include "picker/result_name.h"

#include "picker/file_names.h"
#include "platform/cp437.h"

namespace qx {

std::string PickerMask(std::string_view defaultMask) {
  const std::string mask = NameOf(defaultMask) + "." + ExtOf(defaultMask);
  return mask == "." ? "*.*" : mask;
}

std::string PickerStartDirectory(std::string_view name) { return DriveOf(name) + ":" + DirOf(name); }

bool IsPattern(std::string_view text) {
  return text.empty() || text.find_first_of("*?") != std::string_view::npos;
}

std::string ResultName(std::string_view nameField, std::string_view finalDirectory,
                       std::string_view highlightedEntry,
                       const std::function<std::string(char drive)>& currentDirectoryOf) {
  const std::string t = cp437::UpCase(nameField);
  const std::string f(finalDirectory);
  std::string result;
  if (IsPattern(t)) {
    result = WithBackslash(f) + cp437::UpCase(highlightedEntry);
  } else {
    const std::string drive = DriveOf(t);
    // The directory part as typed, after a drive letter and colon.
    const std::string_view rest = drive.empty() ? std::string_view(t) : std::string_view(t).substr(2);
    const bool rooted = !rest.empty() && rest.front() == '\\';
    if (drive.empty()) {
      result = rooted ? DriveOf(f) + ":" + t : WithBackslash(f) + t;
    } else if (rooted) {
      result = t;
    } else {
      result = WithBackslash(cp437::UpCase(currentDirectoryOf(drive.front()))) + std::string(rest);
    }
  }
  return cp437::Cut(result);
}

}  // namespace qx
