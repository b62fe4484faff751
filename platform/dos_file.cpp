// Byte files on host descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace qx::dos {
namespace {

int Flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead: return O_RDONLY;
    case OpenMode::kWrite: return O_WRONLY;
    case OpenMode::kReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

File::~File() { Close(); }

// The source gives up its descriptor, so exactly one File closes it.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Releases the descriptor held so far; the self-assignment test above keeps this from closing
    // the very file being moved.
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// A failed open also closes whatever this File held before: the early returns do it here, OpenHost
// does it for the rest. A missing file is never created.
int File::Open(const std::string& dosPath, OpenMode mode) {
  internal::Resolved r;
  const int rc = internal::Resolve(internal::Split(dosPath), &r);
  if (rc != kOk) {
    Close();
    return rc;
  }
  if (!r.exists) {
    Close();
    return kFileNotFound;
  }
  return OpenHost(r.host, mode);
}

// Unlike Open, goes on when the name does not exist yet; when it does, its old contents are lost.
int File::Create(const std::string& dosPath) {
  internal::Resolved r;
  const int rc = internal::Resolve(internal::Split(dosPath), &r);
  if (rc != kOk) {
    Close();
    return rc;
  }
  return CreateHost(r.host);
}

int File::OpenHost(const std::string& hostPath, OpenMode mode) {
  Close();
  const int fd = open(hostPath.c_str(), Flags(mode) | O_CLOEXEC);
  if (fd < 0) return internal::ErrnoToDos(errno, kAccessDenied);
  struct stat st {};
  // Linux lets a directory be opened for reading, so the open alone does not rule one out. `fd_`
  // is set only after this test, which leaves the File closed on failure.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // A directory is no file to DOS.
    close(fd);
    return kAccessDenied;
  }
  fd_ = fd;
  return kOk;
}

int File::CreateHost(const std::string& hostPath) {
  Close();
  // The umask narrows 0666 for a new file, while an existing one keeps its mode. No directory test
  // is needed, as opening one with O_RDWR fails.
  const int fd = open(hostPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return internal::ErrnoToDos(errno, kAccessDenied);
  fd_ = fd;
  return kOk;
}

// Repeats short reads until `count` bytes are in or the file ends. The end is no error: asking for
// 100 bytes with 60 left returns kOk and sets `got` to 60, so callers must compare the counts.
// After a fault `got` holds what was read before it.
int File::Read(void* buffer, std::size_t count, std::size_t* got) {
  if (got != nullptr) *got = 0;
  if (fd_ < 0) return kFileNotOpen;
  auto* p = static_cast<char*>(buffer);
  std::size_t total = 0;
  while (total < count) {
    const ssize_t n = read(fd_, p + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (got != nullptr) *got = total;
      return kReadFault;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (got != nullptr) *got = total;
  return kOk;
}

int File::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) return kFileNotOpen;
  const auto* p = static_cast<const char*>(buffer);
  std::size_t total = 0;
  while (total < count) {
    const ssize_t n = write(fd_, p + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EBADF here means the descriptor was opened for reading only. Bytes written in earlier
      // rounds stay in the file after either error.
      return errno == EBADF ? kAccessDenied : kWriteFault;
    }
    total += static_cast<std::size_t>(n);
  }
  return kOk;
}

// A position past the end is accepted; a later write there leaves a gap that reads as zeros.
int File::Seek(std::int64_t position) {
  if (fd_ < 0) return kFileNotOpen;
  if (position < 0 || lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return kReadFault;
  return kOk;
}

std::int64_t File::Position() const {
  if (fd_ < 0) return -1;
  return static_cast<std::int64_t>(lseek(fd_, 0, SEEK_CUR));
}

std::int64_t File::Size() const {
  if (fd_ < 0) return -1;
  // Asks for the size by fstat rather than by seeking to the end, so the position does not move.
  struct stat st {};
  if (fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Cuts a 100-byte file at position 40 to 40 bytes; at position 150 it grows to 150, filled with
// zeros.
int File::Truncate() {
  if (fd_ < 0) return kFileNotOpen;
  const off_t pos = lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(fd_, pos) != 0) return kWriteFault;
  return kOk;
}

int File::GetTime(platform::DosDateTime* time) const {
  if (fd_ < 0) return kFileNotOpen;
  struct stat st {};
  if (fstat(fd_, &st) != 0) return kReadFault;
  if (time != nullptr) *time = internal::ToDosTime(st.st_mtime);
  return kOk;
}

int File::SetTime(platform::DosDateTime time) {
  if (fd_ < 0) return kFileNotOpen;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time untouched; only the modification time in the second entry is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(internal::FromDosTime(time));
  times[1].tv_nsec = 0;
  if (futimens(fd_, times) != 0) return internal::ErrnoToDos(errno, kAccessDenied);
  return kOk;
}

void File::Close() {
  if (fd_ >= 0) {
    close(fd_);
    // Marks the File as closed, so a second Close or the destructor does not close a descriptor
    // number that may since belong to another file.
    fd_ = -1;
  }
}

}  // namespace qx::dos
