// The programs callers may run: only those in the station's program folder,
// named by a plain word. Nothing is looked up on the host's PATH, so a
// caller reaches no shell and no system program the operator did not put
// there.
#pragma once

#include <string>
#include <string_view>

namespace qx::channel {

inline constexpr char kProgramFolder[] = "C:\\QX\\BIN";

enum class Lookup {
  kFound,
  kNotPlain,    // a path, a drive, a wildcard: never looked up
  kMissing,     // not in the program folder
  kNotProgram,  // there, but no file this station may execute
};

struct FoundProgram {
  Lookup result = Lookup::kMissing;
  std::string hostPath;
};

// The program `word` names in `folder` (a DOS path): matched without regard
// to case, with a DOS extension (.EXE, .COM, .BAT) left off when the word
// as typed is not there.
FoundProgram FindProgram(std::string_view word, const std::string& folder = kProgramFolder);

// The DOS error code a start that failed with errno `e` reports (variable 1).
int DosStartError(int e);

}  // namespace qx::channel
