#include "picker/file_dialogs.h"

#include "messages/text_numbers.h"
#include "messages/language_ui.h"
#include "picker/file_names.h"
#include "picker/file_picker.h"
#include "picker/picker_setup.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx {
namespace {

// The question a name fails the restrictions with, 0 when it meets them.
int RestrictionQuestion(const std::string& name, std::string* arguments) {
  const std::string& ext = RequiredExtension();
  const std::string& dir = RequiredDirectory();
  if (!ext.empty() && cp437::UpCase(ExtOf(name)) != cp437::UpCase(ext)) {
    *arguments = name + "|" + ext;
    return text::kQstWrongExtension;
  }
  if (!dir.empty() && cp437::UpCase(DriveOf(name) + ":" + DirOf(name)) != cp437::UpCase(dir)) {
    *arguments = name + "|" + dir;
    return text::kQstWrongDirectory;
  }
  return 0;
}

bool SameName(const std::string& a, const std::string& b) { return cp437::UpCase(a) == cp437::UpCase(b); }

}  // namespace

bool OpenFileDialog(std::string& name) {
  for (;;) {
    std::string chosen = name;
    if (PickFile(chosen, name, text::kMsgPickerOpenTitle) != kPickChosen) return false;
    chosen = cp437::UpCase(chosen);
    std::string arguments;
    if (const int q = RestrictionQuestion(chosen, &arguments)) {
      Ask(q, arguments);
      continue;
    }
    // A directory is no file to open, though the search finds it.
    if (!FileExists(chosen) || IsDirectory(chosen)) {
      Ask(text::kQstFileMissing, chosen);
      continue;
    }
    dos::File file;
    if (file.Open(chosen, dos::OpenMode::kRead) != dos::kOk) {
      Ask(text::kQstCannotOpen, chosen);
      continue;
    }
    file.Close();
    name = chosen;
    return true;
  }
}

bool SaveFileDialog(std::string& name) {
  std::string working = name;
  for (;;) {
    const std::string mask = working;
    if (PickFile(working, mask, text::kMsgPickerSaveTitle) != kPickChosen) return false;
    working = cp437::UpCase(working);
    std::string arguments;
    if (const int q = RestrictionQuestion(working, &arguments)) {
      Ask(q, arguments);
      continue;
    }
    // A directory is found like a file, but "overwriting" it would move the
    // whole directory to the backup name.
    if (IsDirectory(working)) {
      Ask(text::kQstCannotCreate, working);
      continue;
    }
    if (FileExists(working)) {
      if (Ask(text::kQstOverwriteFile, working) != text::kAnswerFirst) continue;
      const std::string backup = BackupName(working);
      // A .BAK file is its own backup name: deleting "the old backup" would
      // delete the file itself before the rename.
      if (!SameName(backup, working)) {
        DeleteFile(backup);
        if (RenameFile(working, backup) != kRenameDone) {
          Ask(text::kQstCannotDelete, working);
          continue;
        }
      }
    }
    dos::File file;
    if (file.Create(working) != dos::kOk) {
      Ask(text::kQstCannotCreate, working);
      continue;
    }
    file.Close();
    name = working;
    return true;
  }
}

bool DeleteFileDialog(const std::string& name) {
  if (!FileExists(name)) {
    Ask(text::kQstFileMissing, name);
    return false;
  }
  if (Ask(text::kQstDeleteFile, name) != text::kAnswerFirst) return false;
  switch (DeleteFile(name)) {
    case kDeleteDone: return true;
    case kDeleteNotFound: Ask(text::kQstFileMissing, name); break;
    case kDeleteRefused: Ask(text::kQstCannotDelete, name); break;
    default: break;
  }
  return false;
}

}  // namespace qx
