/*
 * Reads the current directory through DOS searches, turns the finds into text lines for the two
 * lists and the info line, and turns a directory line back into a target to change to. Reading is
 * kept apart from formatting: the formatting functions work on the data passed in and learn about
 * drives through a callback. The bracket format is shared knowledge: DirectoryListLines writes it,
 * while IsDriveEntry and DirectoryListTarget take it apart by position, so they must change
 * together.
 */
#include "picker/directory_lists.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx {
namespace {

// Name before the last dot and extension after it, for sorting.
std::pair<std::string, std::string> SortKey(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A name that starts with its only dot counts as all name and no extension. Splitting matters
  // for the order: "A.TXT" sorts before "A-B.TXT" because "A" is shorter, though "-" comes before
  // "." as a character.
  if (dot == std::string::npos || dot == 0) return {cp437::UpCase(name), {}};
  return {cp437::UpCase(name.substr(0, dot)), cp437::UpCase(name.substr(dot + 1))};
}

std::string Padded(std::string s, std::size_t width) {
  s = cp437::Cut(s, width);
  s.resize(width, ' ');
  return s;
}

}  // namespace

void SortFileList(std::vector<FileEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
    const auto ka = SortKey(a.name), kb = SortKey(b.name);
    if (ka != kb) return ka < kb;
    // Names that differ only in case have equal keys; comparing the raw text gives them a fixed
    // order.
    return a.name < b.name;
  });
}

std::vector<FileEntry> ReadFileList(const std::string& mask) {
  std::vector<FileEntry> out;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(cp437::Cut(mask), 0, &rec); rc == dos::kOk; rc = dos::FindNext(&rec)) {
    if ((rec.attributes & (dos::kDirectory | dos::kVolumeId)) != 0) continue;
    out.push_back({cp437::Cut(rec.name), rec.size, rec.time, rec.attributes});
  }
  dos::FindClose(&rec);
  SortFileList(out);
  return out;
}

std::vector<std::string> FileListLines(const std::vector<FileEntry>& entries) {
  // The placeholder makes the list one line long while `entries` is empty, so a caller must test
  // the entries, not the lines, before using a highlight as an index.
  if (entries.empty()) return {std::string(kNoFiles)};
  std::vector<std::string> lines;
  lines.reserve(entries.size());
  for (const FileEntry& e : entries) lines.push_back(e.name);
  return lines;
}

std::vector<std::string> ReadDirectoryNames() {
  std::vector<std::string> out;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst("*.*", dos::kAnyFile, &rec); rc == dos::kOk; rc = dos::FindNext(&rec)) {
    if ((rec.attributes & dos::kDirectory) != 0) out.push_back(cp437::Cut(rec.name));
  }
  dos::FindClose(&rec);
  return out;
}

std::vector<std::string> DirectoryListLines(const std::vector<std::string>& directories, char currentDrive,
                                            int floppies, const std::function<bool(char)>& driveExists) {
  std::vector<std::string> lines;
  for (const std::string& d : directories) {
    // ".." stays in, as "[..]", and is the way up to the parent directory.
    if (d != ".") lines.push_back(cp437::Cut("[" + d + "]"));
  }
  currentDrive = cp437::UpCase(currentDrive);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter == currentDrive) continue;
    const bool listed = letter == 'A' ? true : letter == 'B' ? floppies >= 2 : driveExists(letter);
    if (listed) lines.push_back(std::string("[ -") + letter + "- ]");
  }
  return lines;
}

bool IsDriveEntry(std::string_view entry) {
  return entry.size() == 7 && entry.substr(0, 3) == "[ -" && entry.substr(4) == "- ]";
}

std::string DirectoryListTarget(std::string_view entry) {
  // Drives are tested first because "[ -D- ]" also passes the bracket test below and would give "
  // -D- " instead of "D:".
  if (IsDriveEntry(entry)) return std::string(1, entry[3]) + ":";
  if (entry.size() >= 3 && entry.front() == '[' && entry.back() == ']')
    return std::string(entry.substr(1, entry.size() - 2));
  return {};
}

std::string DirectoryEntryLine(const FileEntry& e, std::size_t width) {
  const platform::DosDateTime t = e.time;
  // A packed DOS time holds the date in the high word and the time in the low one: 0x1E6F73C0
  // gives 15.03.1995 14:30. The low five bits, the seconds, are not shown.
  const unsigned day = (t >> 16) & 31, month = (t >> 21) & 15, year = 1980 + ((t >> 25) & 127);
  const unsigned hour = (t >> 11) & 31, minute = (t >> 5) & 63;
  char size[16];
  if (e.attributes & dos::kDirectory) std::snprintf(size, sizeof size, "%10s", "<DIR>");
  else std::snprintf(size, sizeof size, "%10lld", static_cast<long long>(e.size));
  char when[24];
  std::snprintf(when, sizeof when, "%02u.%02u.%04u %02u:%02u", day % 100, month % 100, year % 10000, hour % 100,
                minute % 100);
  std::string attr;
  attr += (e.attributes & dos::kReadOnly) ? 'R' : '-';
  attr += (e.attributes & dos::kHidden) ? 'H' : '-';
  attr += (e.attributes & dos::kSystem) ? 'S' : '-';
  attr += (e.attributes & dos::kArchive) ? 'A' : '-';
  // The name gets what the fixed columns leave.
  const std::string tail = std::string(" ") + size + " " + when + " " + attr;
  // The tail takes 33 characters for sizes of up to ten digits, so a width of 45 leaves 12, just
  // enough for an 8.3 name. At 33 or less the name disappears and the tail is cut.
  const std::size_t nameWidth = width > tail.size() ? width - tail.size() : 0;
  return Padded(Padded(e.name, nameWidth) + tail, width);
}

}  // namespace qx
