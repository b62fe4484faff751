// The answer to a challenge of the password-by-positions kind: the bytes of
// a key file at ten hexadecimal positions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::qxkey {

// One group of the challenge read as a hexadecimal position; a group that is
// not a hexadecimal number (an optional leading "$", then digits) gives 0.
std::uint32_t GroupPosition(std::string_view group);

// The byte at a position, or nothing when the position lies beyond the file.
using ByteAt = std::function<std::optional<std::uint8_t>(std::uint32_t position)>;

// The answer line (without its line end) for a challenge of ten groups of
// `groupLength` characters; the caller has checked the length.
std::string Answer(std::string_view challenge, int groupLength, const ByteAt& byteAt);

// The key file's host path below `programDirectory`: backslashes become
// slashes; nothing when a component is ".." (it would leave the directory).
std::optional<std::string> KeyFilePath(const std::string& programDirectory,
                                       const std::string& name);

// Runs the program (`args` without the program name) and returns what goes
// to standard output; the exit code is always 0.
std::string Run(int groupLength, const std::string& programDirectory,
                const std::vector<std::string>& args);

}  // namespace qx::qxkey
