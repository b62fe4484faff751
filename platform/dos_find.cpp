// Find first / next with the DOS wildcard and attribute rules.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::dos {

struct SearchRec::State {
  struct Entry {
    std::uint8_t attributes;
    platform::DosDateTime time;
    std::int64_t size;
    std::string name;
  };
  std::vector<Entry> entries;
  std::size_t next = 0;
};

namespace {

// Name and extension of a file name: the extension follows the last dot.
// "." and ".." have no extension.
void SplitName(const std::string& name, std::string* base, std::string* ext) {
  const auto dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string::npos) {
    *base = name;
    ext->clear();
    return;
  }
  *base = name.substr(0, dot);
  *ext = name.substr(dot + 1);
}

// One part against one pattern part: "*" takes the rest of the part, "?"
// one character or nothing at the end.
bool MatchPart(const std::string& pattern, const std::string& text) {
  std::size_t j = 0;
  for (char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (j < text.size()) ++j;
      continue;
    }
    if (j >= text.size() || cp437::UpCase(p) != cp437::UpCase(text[j])) return false;
    ++j;
  }
  return j == text.size();
}

bool Inside(const std::string& root, const std::string& path) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

bool Allowed(std::uint8_t entry, std::uint8_t asked) {
  // Plain files always; hidden, system and directory entries only when asked.
  constexpr std::uint8_t kSpecial = kHidden | kSystem | kDirectory;
  return (entry & kSpecial & ~asked) == 0;
}

bool DotsFirst(const SearchRec::State::Entry& a, const SearchRec::State::Entry& b) {
  auto rank = [](const std::string& n) { return n == "." ? 0 : (n == ".." ? 1 : 2); };
  const int ra = rank(a.name);
  const int rb = rank(b.name);
  if (ra != rb) return ra < rb;
  const std::string ua = cp437::UpCase(a.name);
  const std::string ub = cp437::UpCase(b.name);
  return ua != ub ? ua < ub : a.name < b.name;
}

void Fill(SearchRec* rec) {
  const SearchRec::State::Entry& e = rec->state->entries[rec->state->next++];
  rec->attributes = e.attributes;
  rec->time = e.time;
  rec->size = e.size;
  rec->name = e.name;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::string patternBase, patternExt, nameBase, nameExt;
  // A pattern without a dot asks for names without an extension, as DOS
  // has it; "*.*" takes both.
  const auto dot = pattern.rfind('.');
  if (dot == std::string::npos) {
    patternBase = pattern;
  } else {
    patternBase = pattern.substr(0, dot);
    patternExt = pattern.substr(dot + 1);
  }
  SplitName(name, &nameBase, &nameExt);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExt, nameExt);
}

int FindFirst(const std::string& pattern, std::uint8_t attributes, SearchRec* rec) {
  FindClose(rec);
  internal::DosPath path = internal::Split(pattern);
  if (path.drive == 0) return kInvalidDrive;
  if (path.components.empty()) return kNoMoreFiles;
  const std::string mask = path.components.back();
  path.components.pop_back();
  internal::Resolved dir;
  int rc = internal::Resolve(path, &dir);
  if (rc != kOk) return rc;
  struct stat dirStat {};
  if (!dir.exists || stat(dir.host.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) return kPathNotFound;
  DIR* d = opendir(dir.host.c_str());
  if (d == nullptr) return internal::ErrnoToDos(errno, kPathNotFound);

  auto state = std::make_shared<SearchRec::State>();
  const bool atRoot = path.components.empty();
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    const bool dots = name == "." || name == "..";
    if (dots && atRoot) continue;  // a drive root has no "." or ".."
    if (!WildcardMatch(mask, name)) continue;
    const std::string host = dir.host + "/" + name;
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // Links that lead out of the drive (or nowhere) are not shown.
      char* real = realpath(host.c_str(), nullptr);
      if (real == nullptr) continue;
      const bool inside = Inside(dir.root, real);
      std::free(real);
      if (!inside || stat(host.c_str(), &st) != 0) continue;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // devices, sockets, pipes
    const std::uint8_t attr = internal::AttributesOf(name, st);
    if (!Allowed(attr, attributes)) continue;
    state->entries.push_back({attr, internal::ToDosTime(st.st_mtime),
                              S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size), name});
  }
  closedir(d);
  std::sort(state->entries.begin(), state->entries.end(), DotsFirst);
  if (state->entries.empty()) return kNoMoreFiles;
  rec->state = std::move(state);
  Fill(rec);
  return kOk;
}

int FindNext(SearchRec* rec) {
  if (rec == nullptr || !rec->state || rec->state->next >= rec->state->entries.size()) {
    if (rec != nullptr) rec->state.reset();
    return kNoMoreFiles;
  }
  Fill(rec);
  return kOk;
}

void FindClose(SearchRec* rec) {
  if (rec != nullptr) rec->state.reset();
}

}  // namespace qx::dos
