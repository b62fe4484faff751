#include "picker/file_names.h"

#include <array>

#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtWidth = 4;  // with the dot
constexpr std::size_t kCopyBlock = 2048;

// A path taken apart the DOS way: "C:\QX\" + "CONFIG" + ".INI". The
// extension starts at the last dot of the last component.
struct PathParts {
  std::string dir;
  std::string name;
  std::string ext;
};

PathParts Split(std::string_view path) {
  path = path.substr(0, cp437::kMaxString);
  PathParts parts;
  const std::size_t end = path.find_last_of("\\:");
  const std::size_t dirLength = end == std::string_view::npos ? 0 : end + 1;
  parts.dir = std::string(path.substr(0, dirLength));
  const std::string_view rest = path.substr(dirLength);
  const std::size_t dot = rest.rfind('.');
  parts.name = cp437::Cut(rest.substr(0, dot), kNameWidth);
  if (dot != std::string_view::npos) parts.ext = cp437::Cut(rest.substr(dot), kExtWidth);
  return parts;
}

bool HasDrive(std::string_view dir) { return dir.size() >= 2 && dir[1] == ':'; }

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The first entry a search finds, if any.
bool FindEntry(const std::string& path, std::uint8_t attributes, dos::SearchRec* rec) {
  const int rc = dos::FindFirst(cp437::Cut(path), attributes, rec);
  const bool found = rc == dos::kOk;
  dos::FindClose(rec);
  return found;
}

// Two names for one file: the same text, or the same host file once case,
// "." and ".." are resolved (copying a file onto itself would truncate it).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::string hostA, hostB;
  return dos::HostPath(dos::ExpandPath(a), &hostA) == dos::kOk &&
         dos::HostPath(dos::ExpandPath(b), &hostB) == dos::kOk && hostA == hostB;
}

}  // namespace

std::string StripWildcards(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, cp437::kMaxString)) {
    if (c != '*' && c != '?') out += c;
  }
  return out;
}

bool FileExists(const std::string& path) {
  dos::SearchRec rec;
  return FindEntry(path, dos::kAnyFile, &rec);
}

bool IsDirectory(const std::string& path) {
  if (HasWildcard(path)) return false;
  dos::SearchRec rec;
  return FindEntry(path, dos::kDirectory, &rec) && (rec.attributes & dos::kDirectory) != 0;
}

std::int64_t SizeOfFile(const std::string& path) {
  dos::SearchRec rec;
  return FindEntry(path, dos::kAnyFile, &rec) ? rec.size : -1;
}

std::string DriveOf(std::string_view path) {
  const PathParts parts = Split(path);
  if (!HasDrive(parts.dir)) return "";
  return std::string(1, cp437::UpCase(parts.dir[0]));
}

std::string DirOf(std::string_view path) {
  std::string dir = Split(path).dir;
  if (HasDrive(dir)) dir.erase(0, 2);
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  return dir;
}

std::string NameOf(std::string_view path) { return Split(path).name; }

std::string ExtOf(std::string_view path) {
  const std::string ext = Split(path).ext;
  if (ext.size() <= 1) return ext;  // "" or a bare "."
  return ext.substr(1);
}

std::string WithBackslash(std::string_view s) {
  std::string out = cp437::Cut(s);
  if (!out.empty() && out.back() != ':' && out.back() != '\\') out += '\\';
  return cp437::Cut(out);
}

int DeleteFile(const std::string& path) {
  if (!FileExists(path)) return kDeleteNotFound;
  // DOS erases one file by name; a pattern is never taken as a list.
  if (HasWildcard(path)) return kDeleteRefused;
  return dos::DeleteFile(cp437::Cut(path)) == dos::kOk ? kDeleteDone : kDeleteRefused;
}

int RenameFile(const std::string& oldPath, const std::string& newPath) {
  if (!FileExists(oldPath)) return kRenameNotFound;
  if (HasWildcard(oldPath) || HasWildcard(newPath)) return kRenameRefused;
  return dos::RenameFile(cp437::Cut(oldPath), cp437::Cut(newPath)) == dos::kOk ? kRenameDone : kRenameRefused;
}

int CopyFile(const std::string& sourcePath, const std::string& targetPath, bool append) {
  const std::string source = cp437::Cut(sourcePath);
  const std::string target = cp437::Cut(targetPath);
  if (SameFile(source, target)) return kCopySameFile;

  dos::File in;
  if (in.Open(source, dos::OpenMode::kRead) != dos::kOk) return kCopySourceError;
  dos::File out;
  int rc = dos::kFileNotFound;
  if (append) {
    // Only a missing target is created: one that is there but cannot be
    // opened or wound to its end is never cut short.
    rc = out.Open(target, dos::OpenMode::kReadWrite);
    if (rc == dos::kOk && out.Seek(out.Size()) != dos::kOk) {
      out.Close();
      rc = dos::kAccessDenied;
    }
  }
  if (rc == dos::kFileNotFound) rc = out.Create(target);
  if (rc != dos::kOk) {
    in.Close();
    return kCopyTargetError;
  }

  // A read error is the source's fault and ends only this copy.
  int result = kCopyDone;
  std::array<char, kCopyBlock> block;
  for (;;) {
    std::size_t got = 0;
    if (in.Read(block.data(), block.size(), &got) != dos::kOk) {
      result = kCopySourceError;
      break;
    }
    if (got == 0) break;
    if (out.Write(block.data(), got) != dos::kOk) {
      result = kCopyShortWrite;
      break;
    }
  }
  in.Close();
  out.Close();
  return result;
}

std::string BackupName(std::string_view name) {
  std::string base = cp437::Cut(name);
  // Only a dot of the last component starts an extension: "C:\A.B\C" keeps
  // its directory.
  const std::size_t lastSeparator = base.find_last_of("\\:");
  const std::size_t componentStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot >= componentStart && dot + 4 >= base.size()) base.erase(dot);
  return cp437::Cut(base + ".BAK");
}

}  // namespace qx
