// Where the names of scripts and callers' files lead: texts and command
// files in the text directory, files in the file area. Every name that
// comes from a caller or a script passes the plain-name check here, so a
// caller reaches nothing outside those two folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::channel {

// The text directory with the channel's subdirectory `textDir` when set:
// "C:\QX\COMMAND" or "C:\QX\COMMAND\DE". Empty when textDir is no plain name.
std::string TextDirectory(std::string_view textDir);

// The path of an existing file `name` in the text directory; a leading
// backslash of the name is dropped. Empty when there is no such file or the
// name is no plain name.
std::string TextPath(std::string_view name, std::string_view textDir);

// The path of `name` in the file area below the caller's directory `dir`
// ("C:\QX\REM\PUB\FILE.TXT"). A trailing backslash, a leading drive letter
// and a leading backslash are dropped from the name; every part of dir and
// name must be a plain name (a pattern's last part may hold wildcards).
// Nothing when the name is refused; an empty name gives the directory.
std::optional<std::string> AreaPath(std::string_view dir, std::string_view name, bool pattern = false);

// The caller's directory after a change to `value` from `dir` (the "CD" of
// the file area): ".." goes up (never above the area), a value starting
// with a backslash starts at the top, anything else is taken from dir. A
// trailing "." and a drive letter are dropped, the result is in capitals.
// Nothing when the result is refused or does not exist.
std::optional<std::string> ChangeFileDir(std::string_view dir, std::string_view value);

}  // namespace qx::channel
