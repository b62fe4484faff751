// The picker's two lists: the files of the current directory that match
// the mask, and the subdirectories followed by the other drives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace qx {

inline constexpr std::string_view kNoFiles = "No Files";

struct FileEntry {
  std::string name;
  std::int64_t size = 0;
  platform::DosDateTime time = 0;
  std::uint8_t attributes = 0;
};

// Plain files of the current directory matching `mask`, sorted by the name
// before the last dot and then by the extension (letters without case).
std::vector<FileEntry> ReadFileList(const std::string& mask);
// In place, as ReadFileList sorts.
void SortFileList(std::vector<FileEntry>& entries);
// The list's lines: the names, or the single "No Files".
std::vector<std::string> FileListLines(const std::vector<FileEntry>& entries);

// "[" + name + "]" for each directory name (the search's order, "." left
// out), then "[ -X- ]" for every drive but the current one: A always, B
// with two floppies, C..Z when `driveExists` says so.
std::vector<std::string> DirectoryListLines(const std::vector<std::string>& directories, char currentDrive,
                                            int floppies, const std::function<bool(char)>& driveExists);
// The subdirectory names of the current directory, as the search gives them.
std::vector<std::string> ReadDirectoryNames();

// What an entry of the directory list changes to: the name between the
// brackets, or the drive letter and ":"; empty for anything else.
std::string DirectoryListTarget(std::string_view entry);
bool IsDriveEntry(std::string_view entry);

// The info line of an entry: name, size or "<DIR>", date, time, attributes,
// exactly `width` characters.
std::string DirectoryEntryLine(const FileEntry& e, std::size_t width);

}  // namespace qx
