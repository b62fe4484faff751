// The pure rules of the picker: the mask it starts with, the directory it
// starts in, and the full name it hands back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// NameOf + "." + ExtOf of the caller's default mask; "*.*" when that is ".".
std::string PickerMask(std::string_view defaultMask);

// DriveOf + ":" + DirOf of the caller's name: where the picker should open.
std::string PickerStartDirectory(std::string_view name);

// Whether a name-field text asks for a list rather than a file.
bool IsPattern(std::string_view text);

// The chosen file's full name from the name field's text, the directory
// current when the picker closed and the highlighted file-list entry.
// `currentDirectoryOf` gives the current directory of a drive ("D:\WORK").
std::string ResultName(std::string_view nameField, std::string_view finalDirectory,
                       std::string_view highlightedEntry,
                       const std::function<std::string(char drive)>& currentDirectoryOf);

}  // namespace qx
