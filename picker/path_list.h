// edit.lst: named files, one "label=full path" a line, offered by the
// picker's path-list button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

constexpr int kPathListCapacity = 3998;

// The part after the first "=", or the whole line when it has none.
std::string PathOfEditLine(std::string_view line);

// Reads up to 3998 lines of up to 255 characters; false when the file
// cannot be opened or read.
bool ReadPathList(const std::string& dosPath, std::vector<std::string>* lines);

// Shows the lines of edit.lst in the list directory and returns the path of
// the one chosen, or empty (cancelled, or the file cannot be opened, which
// is told with a question).
std::string ChooseFromPathList();

}  // namespace qx
