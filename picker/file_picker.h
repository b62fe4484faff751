// The file picker: a modal dialog with a name field, the matching files of
// the current directory, the subdirectories and other drives, a preview of
// the highlighted file, the fast-directory buttons of fastdir.lst and the
// named files of edit.lst.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "picker/directory_lists.h"
#include "picker/fast_dir.h"
#include "toolkit/dialog.h"

namespace qx::tk {
class Label;
class Toolkit;
}  // namespace qx::tk

namespace qx {

constexpr int kPickChosen = 3;
constexpr int kPickCancelled = 4;

class NameField;
class FileListControl;
class DirectoryListControl;
class PreviewControl;

class FilePicker {
 public:
  FilePicker(tk::Toolkit& tk, std::string title);
  ~FilePicker();
  FilePicker(const FilePicker&) = delete;
  FilePicker& operator=(const FilePicker&) = delete;

  // Where the first pass starts and the mask it lists.
  void SetStart(std::string directory, std::string mask);
  // Runs the passes until a file is chosen (3) or the picker is cancelled
  // (4). The process's current directory is back where it was at the end.
  int Run();
  // The chosen file's full name in capitals (after Run returned 3).
  const std::string& Result() const { return result_; }

  // What the controls call.
  tk::KeyResult NameFieldEnter();
  void ApplyPatternBeforeLeaving();
  void EnterDirectoryEntry();
  void HighlightMoved();
  bool FileListAccepts() const;
  void NoteFileListAccept() { acceptedFromList_ = true; }

 private:
  void Build(std::string title);
  void ReadFiles();
  void FillDirectories();
  void ShowCurrentDirectory();
  void ShowInfo(std::string text);
  void RefreshPreview();
  std::string HighlightedFile() const;
  int RunPass();

  tk::Toolkit& tk_;
  std::unique_ptr<tk::Dialog> dialog_;
  NameField* name_ = nullptr;
  FileListControl* files_ = nullptr;
  DirectoryListControl* dirs_ = nullptr;
  PreviewControl* preview_ = nullptr;
  tk::Label* currentLine_ = nullptr;
  tk::Label* infoLine_ = nullptr;
  std::vector<FastDir> fastDirs_;
  std::vector<FileEntry> entries_;
  std::string startDirectory_;
  bool startPending_ = false;
  std::string lastMask_ = "*.*";
  bool acceptedFromList_ = false;
  std::string result_;
};

// Lets the operator choose a file. 3: `name` is replaced by the file's full
// path in capitals; 4: cancelled, `name` is unchanged. The picker starts in
// the directory of `name` (or the current one) with the mask taken from
// `defaultMask`; its title is message `titleMessage`.
int PickFile(std::string& name, std::string_view defaultMask, int titleMessage);

}  // namespace qx
