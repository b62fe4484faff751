// The one check every name from outside passes before it becomes part of a
// path: a line a caller typed, an operand of a script, a name in a #BIN#
// header or a 7plus part, a call a spy slot is named after. A plain name is
// one component: it cannot climb out of the folder it is meant for, name
// another drive or reach into a subfolder.
#pragma once

#include <string_view>

namespace qx {

enum class NameKind {
  kFile,     // a file name: no wildcard
  kPattern,  // a search pattern: "*" and "?" allowed
  kCall,     // a callsign a folder or file is named after: letters and digits only
};

// True for a name that is not empty, is at most 255 characters, is not "."
// or "..", and holds no "\", "/", ":", control character or (for kFile) "*"
// or "?" anywhere. A kCall name holds nothing but ASCII letters and digits.
bool IsPlainName(std::string_view name, NameKind kind = NameKind::kFile);

}  // namespace qx
