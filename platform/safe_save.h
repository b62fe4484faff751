// Saving a file so that a crash, a kill or a full disk at any moment leaves
// either the old file or the new one whole under its name: the new text goes
// to a temporary name beside it, every write and the close are checked, the
// file and its folder are synced, and the temporary takes the name in one
// rename. The previous version can stay as a backup; at no moment is there
// neither the old nor the new file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {

// The name a save writes first: "<name>.$$$" in the same folder.
std::string TemporaryPath(const std::string& dosPath);

// A save in progress. Begin() opens the temporary, Write() adds bytes (kept
// in a buffer, written in large pieces), Commit() puts the file in place.
// Every operation returns a DOS error number; after the first error the
// save is dead and Commit() removes the temporary and returns that error,
// leaving the old file as it was. A writer that is destroyed without a
// Commit() removes its temporary.
class SafeWriter {
 public:
  SafeWriter() = default;
  ~SafeWriter();
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;

  // `backupPath` (a DOS path, empty for none): where the previous version of
  // the file stays (an older backup there goes). An existing file keeps the
  // letter case of its name and its permissions; a read-only one is not
  // replaced (kAccessDenied).
  int Begin(const std::string& dosPath, const std::string& backupPath = {});
  int Write(std::string_view bytes);
  int WriteLine(std::string_view text);  // text + CR LF
  int Commit();
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int Flush();
  int Fail(int error);
  int MakeBackup();

  int fd_ = -1;
  int error_ = 0;
  std::string host_;       // the file's host path
  std::string temporary_;  // host path of the temporary
  std::string backup_;     // host path of the backup, empty for none
  std::string folder_;     // host directory of all three
  bool replacing_ = false;  // the file exists
  std::string buffer_;
};

// The whole file in one call (a SafeWriter for `bytes`).
int SafeSave(const std::string& dosPath, std::string_view bytes, const std::string& backupPath = {});

// The system calls of a save, in the order they come; a test stops the
// program at one of them to show that every moment leaves a whole file.
enum class SaveStep {
  kCreateTemporary,
  kWrite,
  kSyncFile,
  kCloseFile,
  kLinkBackup,
  kRenameBackup,
  kRename,
  kSyncFolder,
};
// Called before each step with the host path of the file being saved; an
// empty hook (the default) does nothing.
using SaveStepHook = std::function<void(SaveStep step, const std::string& hostPath)>;
void SetSaveStepHook(SaveStepHook hook);

// Recovery at start-up of a file saved this way. When the file at `dosPath`
// is missing or not `usable` (said of its bytes), the first of `copies` (DOS
// paths, usually the temporary and the backup) that is `whole` is saved in
// its place. A damaged file that is not empty is kept as BadCopyPath()
// first, so that nothing is lost. Returns the copy used; empty when the file
// was usable, or when nothing could be done (the caller then reports the
// file as it always does).
using FileCheck = std::function<bool(std::string_view bytes)>;
std::string RecoverFile(const std::string& dosPath, const std::vector<std::string>& copies, const FileCheck& usable,
                        const FileCheck& whole);

// "<stem>.BAK" and "<stem>.BAD" beside a file ("C:\QX\CONFIG.INI" gives
// "C:\QX\CONFIG.BAK").
std::string BackupPath(const std::string& dosPath);
std::string BadCopyPath(const std::string& dosPath);

// The whole content of a file of at most `limit` bytes, false when it cannot
// be read (or is longer).
bool ReadWholeFile(const std::string& dosPath, std::string* bytes, std::size_t limit = 16u << 20);

}  // namespace qx::platform
