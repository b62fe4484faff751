#include "platform/tree_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qx::platform {
namespace fs = std::filesystem;
namespace {

std::string Describe(const fs::path& path, const std::error_code& ec) {
  return path.string() + ": " + ec.message();
}

bool Skipped(const std::vector<std::string>& skip, const fs::path& name) {
  return std::find(skip.begin(), skip.end(), name.filename().string()) != skip.end();
}

// Copies the contents of `from` into the existing folder `to`.
bool CopyContents(const fs::path& from, const fs::path& to, const std::vector<std::string>& skip, std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(from, ec);
  if (ec) {
    *error = Describe(from, ec);
    return false;
  }
  for (const fs::directory_entry& entry : it) {
    const fs::path source = entry.path();
    if (Skipped(skip, source)) continue;
    const fs::path target = to / source.filename();
    const fs::file_status status = fs::symlink_status(source, ec);
    if (ec) {
      *error = Describe(source, ec);
      return false;
    }
    if (fs::is_symlink(status)) {
      // A link stays a link (a program of BIN linked from elsewhere); it is
      // never followed, so a link to a folder above cannot loop.
      fs::copy_symlink(source, target, ec);
      if (ec) {
        *error = Describe(target, ec);
        return false;
      }
    } else if (fs::is_directory(status)) {
      if (!fs::create_directory(target, ec)) {
        *error = Describe(target, ec ? ec : std::make_error_code(std::errc::file_exists));
        return false;
      }
      if (!CopyContents(source, target, skip, error)) return false;
    } else if (fs::is_regular_file(status)) {
      // copy_file carries the permission bits over.
      if (!fs::copy_file(source, target, fs::copy_options::none, ec)) {
        *error = Describe(target, ec);
        return false;
      }
    }
  }
  return true;
}

// The rename that takes the final name; it never replaces what is there,
// not even an empty folder.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link of a folder is not possible,
  // so look first; the gap is as small as it can be made there.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

TreeCopyOutcome CopyTreeAsNew(const std::string& from, const std::string& to, const std::vector<std::string>& skip) {
  TreeCopyOutcome out;
  std::error_code ec;
  const fs::path target(to);
  if (fs::exists(fs::symlink_status(target, ec))) {
    out.result = TreeCopyResult::kTargetExists;
    return out;
  }
  if (!fs::is_directory(from, ec)) {
    out.error = from + ": not a folder";
    return out;
  }
  const fs::path parent = target.parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      out.error = Describe(parent, ec);
      return out;
    }
  }
  const fs::path temporary = parent / ("." + target.filename().string() + ".new-" + std::to_string(getpid()));
  fs::remove_all(temporary, ec);  // what an earlier run of this process id left
  if (!fs::create_directory(temporary, ec)) {
    out.error = Describe(temporary, ec ? ec : std::make_error_code(std::errc::file_exists));
    return out;
  }
  if (!CopyContents(from, temporary, skip, &out.error)) {
    fs::remove_all(temporary, ec);
    return out;
  }
  if (const int err = RenameNoReplace(temporary, target); err != 0) {
    fs::remove_all(temporary, ec);
    if (err == EEXIST || err == ENOTEMPTY) {
      out.result = TreeCopyResult::kTargetExists;
      out.error.clear();
    } else {
      out.error = to + ": " + std::strerror(err);
    }
    return out;
  }
  out.result = TreeCopyResult::kCopied;
  return out;
}

}  // namespace qx::platform
