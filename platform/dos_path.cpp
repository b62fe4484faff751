// DOS paths to host paths: drive letters, per-drive current directories and
// case-insensitive lookup that never leaves the drive's directory.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::dos::internal {
namespace {

// Path translation runs in two stages. Split works on the text alone: it picks the drive, puts
// that drive's current directory in front of a relative path and folds "." and ".." away. Resolve
// then walks the components on disk from the drive's real root, checking every symlink's target
// against that root. ExpandPath needs only the first stage, HostPath runs both.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Appends to what the vector already holds, so ".." can also remove parts of the current
// directory: "\QX\USERS" followed by "..\A" leaves QX, A.
void AddComponents(const std::string& text, std::vector<std::string>* components) {
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    const std::string part = text.substr(i, j - i);
    if (part == "..") {
      // At the root ".." stays at the root, as DOS has it.
      if (!components->empty()) components->pop_back();
    } else if (!part.empty() && part != ".") {
      components->push_back(part);
    }
    i = j + 1;
  }
}

// With a null buffer realpath allocates the result, which must be freed here. An empty return
// means failure, such as a missing file or a dangling link.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string out(real);
  std::free(real);
  return out;
}

bool Inside(const std::string& root, const std::string& path) {
  if (path == root) return true;
  if (root == "/") return !path.empty() && path[0] == '/';
  // The separator after the prefix matters: with root "/srv/c", "/srv/cd" shares the prefix but
  // lies outside.
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

// Wildcards are refused here, so FindFirst has to take its mask off before it calls Resolve. A NUL
// would cut the name short in the host calls.
bool BadComponent(const std::string& name) {
  if (name.size() > NAME_MAX) return true;
  for (char c : name) {
    if (c == '\0' || c == '*' || c == '?') return true;
  }
  return false;
}

// The host spelling of `name` inside `dir`: the exact name when it exists,
// else the first case-insensitive match in byte order; "" when none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  struct stat st {};
  // lstat also finds a dangling link, which Resolve must see in order to refuse it.
  if (lstat((dir + "/" + name).c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (const dirent* e = readdir(d)) {
    const std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    // readdir gives no fixed order; keeping the smallest name makes the choice repeatable.
    if (EqualNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  closedir(d);
  return best;
}

}  // namespace

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (cp437::UpCase(a[i]) != cp437::UpCase(b[i])) return false;
  }
  return true;
}

DosPath Split(const std::string& path) {
  DosPath out;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    const char up = cp437::UpCase(path[0]);
    out.drive = (up >= 'A' && up <= 'Z') ? up : 0;
    rest = path.substr(2);
  } else {
    out.drive = CurrentDrive();
  }
  if (out.drive == 0) return out;
  // "C:A" starts from the current directory of C, "C:\A" from its root.
  if (rest.empty() || !IsSeparator(rest[0])) AddComponents(CurrentDirectoryBelowRoot(out.drive), &out.components);
  AddComponents(rest, &out.components);
  return out;
}

std::string Join(const DosPath& path) {
  std::string out(1, path.drive);
  out += ":";
  if (path.components.empty()) return out + "\\";
  for (const std::string& c : path.components) out += "\\" + c;
  return out;
}

// Folders on the way must exist, but a missing last component still returns kOk with exists false,
// so callers can create it.
int Resolve(const DosPath& path, Resolved* out) {
  if (path.drive == 0) return kInvalidDrive;
  const std::string dir = DriveDirectory(path.drive);
  if (dir.empty()) return kInvalidDrive;
  out->root = RealPath(dir);
  if (out->root.empty()) return kPathNotFound;
  out->names.clear();
  std::string current = out->root;
  const std::size_t n = path.components.size();
  // Writing i + 1 < n avoids n - 1, which would wrap around for the root's empty list.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::string& component = path.components[i];
    if (BadComponent(component)) return kPathNotFound;
    const std::string name = FindEntry(current, component);
    if (name.empty()) return kPathNotFound;
    // A symlink in the tree may point anywhere: only its target counts.
    const std::string real = RealPath(current + "/" + name);
    struct stat st {};
    if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    if (!Inside(out->root, real)) return kAccessDenied;
    out->names.push_back(name);
    // Going on from the real path keeps links out of the part already walked.
    current = real;
  }
  out->parent = current;
  if (n == 0) {
    out->host = out->root;
    out->exists = true;
    return kOk;
  }
  const std::string& last = path.components[n - 1];
  if (BadComponent(last)) return kFileNotFound;
  const std::string name = FindEntry(current, last);
  out->exists = !name.empty();
  // A missing name keeps the caller's spelling.
  out->names.push_back(out->exists ? name : last);
  out->host = current + "/" + out->names.back();
  if (out->exists) {
    struct stat st {};
    if (lstat(out->host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      // Also refuses a dangling link: creating through it would write
      // wherever it points.
      const std::string real = RealPath(out->host);
      if (real.empty() || !Inside(out->root, real)) return kAccessDenied;
    }
  }
  return kOk;
}

// The fallback lets each caller name its own default: FindFirst passes kPathNotFound, the save
// code kWriteFault.
int ErrnoToDos(int err, int fallback) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case EXDEV: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EBADF: return kInvalidHandle;
    default: return fallback;
  }
}

}  // namespace qx::dos::internal

namespace qx::dos {

std::string ExpandPath(const std::string& path) {
  const internal::DosPath split = internal::Split(path);
  if (split.drive == 0) return path;
  return internal::Join(split);
}

// On failure *hostPath is left untouched.
int HostPath(const std::string& dosPath, std::string* hostPath) {
  internal::Resolved resolved;
  const int rc = internal::Resolve(internal::Split(dosPath), &resolved);
  if (rc == kOk && hostPath != nullptr) *hostPath = resolved.host;
  return rc;
}

}  // namespace qx::dos
