#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::platform {
namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr const char* kTemporarySuffix = ".$$$";

SaveStepHook& Hook() {
  static SaveStepHook hook;
  return hook;
}

void Step(SaveStep step, const std::string& hostPath) {
  if (Hook()) Hook()(step, hostPath);
}

int DosError(int err) { return dos::internal::ErrnoToDos(err, dos::kWriteFault); }

// Writes all of `data`, through interruptions and short writes.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosError(errno);
    }
    if (n == 0) return dos::kWriteFault;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return dos::kOk;
}

int SyncAndClose(int fd, const std::string& hostPath) {
  Step(SaveStep::kSyncFile, hostPath);
  int error = fsync(fd) == 0 ? dos::kOk : DosError(errno);
  Step(SaveStep::kCloseFile, hostPath);
  if (close(fd) != 0 && error == dos::kOk) error = DosError(errno);
  return error;
}

// A copy for file systems that have no hard links.
int CopyInto(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return DosError(errno);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    const int error = DosError(errno);
    close(in);
    return error;
  }
  int error = dos::kOk;
  char block[kWriteChunk];
  for (;;) {
    const ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = DosError(errno);
      break;
    }
    if (n == 0) break;
    error = WriteAll(out, block, static_cast<std::size_t>(n));
    if (error != dos::kOk) break;
  }
  close(in);
  const int closed = SyncAndClose(out, to);
  if (error == dos::kOk) error = closed;
  if (error != dos::kOk) unlink(to.c_str());
  return error;
}

std::string ParentOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : hostPath.substr(0, slash == 0 ? 1 : slash);
}

std::string WithExtension(const std::string& dosPath, const char* extension) {
  const std::size_t slash = dosPath.find_last_of("\\:/");
  const std::size_t dot = dosPath.find_last_of('.');
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? dosPath.substr(0, dot) : dosPath) + extension;
}

}  // namespace

std::string TemporaryPath(const std::string& dosPath) { return dosPath + kTemporarySuffix; }
std::string BackupPath(const std::string& dosPath) { return WithExtension(dosPath, ".BAK"); }
std::string BadCopyPath(const std::string& dosPath) { return WithExtension(dosPath, ".BAD"); }

void SetSaveStepHook(SaveStepHook hook) { Hook() = std::move(hook); }

SafeWriter::~SafeWriter() { Abandon(); }

int SafeWriter::Begin(const std::string& dosPath, const std::string& backupPath) {
  Abandon();
  error_ = dos::kOk;
  dos::internal::Resolved target;
  int rc = dos::internal::Resolve(dos::internal::Split(dosPath), &target);
  if (rc != dos::kOk) return error_ = rc;
  if (target.names.empty()) return error_ = dos::kAccessDenied;  // a drive root
  host_ = target.host;
  folder_ = ParentOf(host_);
  temporary_ = host_ + kTemporarySuffix;
  mode_t mode = 0;
  struct stat st {};
  replacing_ = target.exists && stat(host_.c_str(), &st) == 0;
  if (replacing_) {
    if (!S_ISREG(st.st_mode)) return error_ = dos::kAccessDenied;
    // DOS does not overwrite a read-only file; the operator who took the
    // write bits away keeps the file as it is.
    if ((dos::internal::AttributesOf(target.names.back(), st) & dos::kReadOnly) != 0) return error_ = dos::kAccessDenied;
    mode = st.st_mode & 07777;
  }
  backup_.clear();
  if (!backupPath.empty()) {
    dos::internal::Resolved backup;
    rc = dos::internal::Resolve(dos::internal::Split(backupPath), &backup);
    if (rc != dos::kOk) return error_ = rc;
    // A backup in another folder could not be made by a link or a rename;
    // one of the same name as the file would be the file itself.
    if (ParentOf(backup.host) == folder_ && backup.host != host_) backup_ = backup.host;
  }
  Step(SaveStep::kCreateTemporary, host_);
  // A temporary left by an earlier save that did not end is replaced.
  unlink(temporary_.c_str());
  // A new file gets the usual permissions; a replaced one keeps its own.
  fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing_ ? 0600 : 0666);
  if (fd_ < 0) return error_ = DosError(errno);
  if (replacing_ && fchmod(fd_, mode) != 0) return Fail(DosError(errno));
  buffer_.clear();
  return dos::kOk;
}

int SafeWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return error_ != dos::kOk ? error_ : dos::kFileNotOpen;
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteChunk) return Flush();
  return dos::kOk;
}

int SafeWriter::WriteLine(std::string_view text) {
  const int rc = Write(text);
  return rc != dos::kOk ? rc : Write("\r\n");
}

int SafeWriter::Flush() {
  if (buffer_.empty()) return dos::kOk;
  Step(SaveStep::kWrite, host_);
  const int rc = WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return rc != dos::kOk ? Fail(rc) : dos::kOk;
}

int SafeWriter::Fail(int error) {
  error_ = error;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
  return error;
}

int SafeWriter::MakeBackup() {
  // The backup is made under a name of its own and renamed over the older
  // one, so there is always a backup; the file itself is only linked, never
  // moved, so it keeps its name throughout.
  const std::string staged = backup_ + kTemporarySuffix;
  unlink(staged.c_str());
  Step(SaveStep::kLinkBackup, host_);
  if (link(host_.c_str(), staged.c_str()) != 0) {
    const int rc = CopyInto(host_, staged);
    if (rc != dos::kOk) return rc;
  }
  Step(SaveStep::kRenameBackup, host_);
  const int rc = rename(staged.c_str(), backup_.c_str()) == 0 ? dos::kOk : DosError(errno);
  // A rename between two links of the same file (a backup made by a save
  // that was stopped before its own rename) does nothing and leaves both.
  unlink(staged.c_str());
  return rc;
}

int SafeWriter::Commit() {
  if (fd_ < 0) return error_ != dos::kOk ? error_ : dos::kFileNotOpen;
  if (const int rc = Flush(); rc != dos::kOk) return rc;
  const int fd = fd_;
  fd_ = -1;
  if (const int rc = SyncAndClose(fd, host_); rc != dos::kOk) {
    error_ = rc;
    unlink(temporary_.c_str());
    return rc;
  }
  // A backup that cannot be made is no reason to keep the old settings:
  // the file itself is still saved whole.
  if (replacing_ && !backup_.empty()) MakeBackup();
  Step(SaveStep::kRename, host_);
  if (rename(temporary_.c_str(), host_.c_str()) != 0) {
    error_ = DosError(errno);
    unlink(temporary_.c_str());
    return error_;
  }
  // The rename lives in the folder: without this a crash may still bring
  // back the old name (or none).
  Step(SaveStep::kSyncFolder, host_);
  const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return dos::kOk;
}

void SafeWriter::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
    unlink(temporary_.c_str());
  }
  buffer_.clear();
}

int SafeSave(const std::string& dosPath, std::string_view bytes, const std::string& backupPath) {
  SafeWriter writer;
  if (const int rc = writer.Begin(dosPath, backupPath); rc != dos::kOk) return rc;
  if (const int rc = writer.Write(bytes); rc != dos::kOk) return rc;
  return writer.Commit();
}

bool ReadWholeFile(const std::string& dosPath, std::string* bytes, std::size_t limit) {
  bytes->clear();
  dos::File file;
  if (file.Open(dosPath, dos::OpenMode::kRead) != dos::kOk) return false;
  const std::int64_t size = file.Size();
  if (size < 0 || static_cast<std::uint64_t>(size) > limit) return false;
  bytes->resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (file.Read(bytes->data(), bytes->size(), &got) != dos::kOk) return false;
  bytes->resize(got);
  return true;
}

std::string RecoverFile(const std::string& dosPath, const std::vector<std::string>& copies, const FileCheck& usable,
                        const FileCheck& whole) {
  std::string current;
  const bool exists = dos::FileExists(dosPath);
  // A file that cannot be read at all is left to the caller's report.
  if (exists && (!ReadWholeFile(dosPath, &current) || usable(current))) return {};
  for (const std::string& copy : copies) {
    std::string bytes;
    if (!dos::FileExists(copy) || !ReadWholeFile(copy, &bytes) || !whole(bytes)) continue;
    // What was there may still be of use to the operator.
    if (exists && !current.empty() && SafeSave(BadCopyPath(dosPath), current) != dos::kOk) return {};
    if (SafeSave(dosPath, bytes) != dos::kOk) return {};
    return copy;
  }
  return {};
}

}  // namespace qx::platform
