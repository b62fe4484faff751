// Copying a host folder tree into a folder that does not exist yet, whole or
// not at all: the copy is made under a hidden temporary name beside the
// target and takes the target's name in one rename that never replaces
// anything, so a failed or interrupted copy leaves no half-made folder, and
// a folder that appeared meanwhile is left as it is.
#pragma once

#include <string>
#include <vector>

namespace qx::platform {

enum class TreeCopyResult {
  kCopied,
  kTargetExists,  // something (a folder, a file, a link) has the name already
  kFailed,        // `error` says what; the target does not exist
};

struct TreeCopyOutcome {
  TreeCopyResult result = TreeCopyResult::kFailed;
  std::string error;
};

// Copies the plain files, folders and symbolic links below `from` into the
// new folder `to` (its parent folders are made when missing); files keep
// their permission bits, so programs stay executable, and links are copied
// as links. Entries whose name is in `skip` (at any depth) and anything else
// (pipes, devices) are left out.
TreeCopyOutcome CopyTreeAsNew(const std::string& from, const std::string& to, const std::vector<std::string>& skip);

}  // namespace qx::platform
