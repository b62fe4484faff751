// Fatal errors: the text on screen row 24 and exit code 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// Writes `text` at column 1 of row 24 on a black background and ends the
// process with exit code 1. Every fatal error of the station goes through it.
[[noreturn]] void Fatal(std::string_view text);

// How a fatal text reaches the screen. The toolkit installs a writer while
// the screen is up; without one the text goes to standard error.
using FatalScreenWriter = std::function<void(std::string_view text)>;
void SetFatalScreenWriter(FatalScreenWriter writer);

// For fuzz targets, which run many inputs in one process: while set, Fatal
// throws FatalStop with its text instead of ending the process, so a fatal
// error ends only the input that caused it.
struct FatalStop {
  std::string text;
};
void SetFatalThrows(bool throws);

}  // namespace qx
