// The station's file-name helpers: existence, size, copy, delete, rename and
// the parts of a DOS path. Every text in and out is at most 255 characters;
// a path splits into directory (with drive and trailing backslash), name of
// up to 8 and extension of up to 4 characters including the dot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// `s` without any "*" or "?".
std::string StripWildcards(std::string_view s);

// True when a search with all attributes finds an entry; wildcards are
// allowed and directories count.
bool FileExists(const std::string& path);
// False for a path with a wildcard; else true when the entry found is a
// directory.
bool IsDirectory(const std::string& path);
// Size in bytes of the entry found, -1 when nothing is found.
std::int64_t SizeOfFile(const std::string& path);

// Drive letter in capitals ("C"), or empty when the path names none.
std::string DriveOf(std::string_view path);
// Directory without drive and trailing backslash ("\QX"); the root stays "\".
std::string DirOf(std::string_view path);
// Name without extension, up to 8 characters.
std::string NameOf(std::string_view path);
// Extension without the dot, up to 3 characters; a bare "." stays ".".
std::string ExtOf(std::string_view path);
// `s` and a backslash, unless `s` is empty or ends with ":" or a backslash.
std::string WithBackslash(std::string_view s);

// Results of DeleteFile.
constexpr int kDeleteDone = 0;
constexpr int kDeleteRefused = 1;
constexpr int kDeleteNotFound = 255;
int DeleteFile(const std::string& path);

// Results of RenameFile.
constexpr int kRenameDone = 0;
constexpr int kRenameNotFound = 1;
constexpr int kRenameRefused = 2;
int RenameFile(const std::string& oldPath, const std::string& newPath);

// Results of CopyFile.
constexpr int kCopyDone = 0;
constexpr int kCopySameFile = 1;
constexpr int kCopySourceError = 2;
constexpr int kCopyTargetError = 3;
constexpr int kCopyShortWrite = 4;
// Copies `source` onto `target` (appended at its end with `append`, which
// creates a missing target; otherwise the target is created or truncated).
int CopyFile(const std::string& source, const std::string& target, bool append);

// The name with its extension replaced by ".BAK".
std::string BackupName(std::string_view name);

}  // namespace qx
