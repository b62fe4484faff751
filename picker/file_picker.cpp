/*
 * Runs the file picker as a modal dialog and returns the chosen full path. PickFile sets the start
 * directory and mask, Run repeats passes until OK or Cancel, and RunPass rereads both lists and
 * runs the dialog until an exit code needs Run's attention. The controls call back into
 * FilePicker, which keeps entries_, the list lines, lastMask_ and the process's current directory
 * in step. Since searches and previews use that current directory, a directory change must come
 * before the lists are refilled.
 */
#include "picker/file_picker.h"

#include <algorithm>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "messages/language_ui.h"
#include "picker/file_names.h"
#include "picker/path_list.h"
#include "picker/picker_setup.h"
#include "picker/result_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/text_file.h"
#include "toolkit/button.h"
#include "toolkit/hot_text.h"
#include "toolkit/key_codes.h"
#include "toolkit/label.h"
#include "toolkit/line_source.h"
#include "toolkit/list_control.h"
#include "toolkit/list_view.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace qx {
namespace {

constexpr std::uint8_t kPickerRegion = 21;
constexpr tk::Rect kPickerRect{10, 3, 70, 40};

// A screen of fewer rows than the picker needs gets it from the top row,
// cut at the bottom; the preview shows what is left of its area.
tk::Rect PickerRect(int rows) {
  if (rows >= kPickerRect.y2) return kPickerRect;
  // On a 25-row screen this gives rows 1 to 25; on 39 rows the full height of 38 fits, moved up to
  // row 1.
  return {kPickerRect.x1, 1, kPickerRect.x2, std::min(rows, kPickerRect.y2 - kPickerRect.y1 + 1)};
}
constexpr int kNameShown = 30;
constexpr int kNameHeld = 75;
constexpr int kLineWidth = 45;
constexpr std::size_t kPreviewLineWidth = 60;
constexpr std::size_t kPreviewScanBytes = 4096;
constexpr std::size_t kDirectoryWidth = 80;

// End codes of the dialog run.
constexpr int kCodeOk = 3;
constexpr int kCodeCancel = 4;
constexpr int kCodeHelp = 8;
// Nine buttons use codes 9 to 17, directly below kCodePathList; raising kFastDirButtons without
// moving the codes above would make them collide.
constexpr int kCodeFirstFastDir = 9;
constexpr int kCodePathList = 18;
constexpr int kCodePreview = 19;
// Internal: Enter or a double click in a list.
constexpr int kCodeListAccept = 100;

std::string ButtonText(std::string s) { return cp437::Cut(s, kButtonTextWidth); }

}  // namespace

// The name field: Enter applies a pattern or accepts a name.
class NameField : public tk::TextField {
 public:
  NameField(FilePicker& p) : tk::TextField(3, 2, kNameShown, kNameHeld, {}), picker_(p) {}
  tk::KeyResult HandleKey(tk::Dialog& d, const tk::KeyEvent& e) override {
    // A plain name ends the dialog with kCodeOk, while a pattern is applied on the spot and the
    // dialog goes on.
    if (e.code == tk::key::kEnter) return picker_.NameFieldEnter();
    return tk::TextField::HandleKey(d, e);
  }

 private:
  FilePicker& picker_;
};

// The file list: every move refreshes the preview, Enter takes the entry.
class FileListControl : public tk::ListControl {
 public:
  FileListControl(tk::Dialog& d, FilePicker& p, std::string title)
      : tk::ListControl(d, 3, 4, 12, 13, std::move(title)), picker_(p) {
    SetAcceptCode(kCodeListAccept);
    SetMoveCode(kCodePreview);
  }
  tk::KeyResult HandleKey(tk::Dialog& d, const tk::KeyEvent& e) override {
    const tk::KeyResult r = tk::ListControl::HandleKey(d, e);
    // The info line is updated here, but the exit code still travels on to RunPass, which reloads
    // the preview and runs the dialog again.
    if (r.kind == tk::KeyResult::kExit && r.exitCode == kCodePreview) picker_.HighlightMoved();
    if (r.kind == tk::KeyResult::kExit && r.exitCode == kCodeListAccept) {
      picker_.HighlightMoved();
      // With "No Files" on show there is a line to accept but no entry behind it, so the key is
      // swallowed and the dialog stays open.
      if (!picker_.FileListAccepts()) return tk::KeyResult::Handled();
      picker_.NoteFileListAccept();
      // The list's own code is replaced by that of the OK button, because RunPass and Run know no
      // kCodeListAccept.
      return tk::KeyResult::Exit(kCodeOk);
    }
    return r;
  }

 private:
  FilePicker& picker_;
};

// The directory list: Enter changes to the directory or drive.
class DirectoryListControl : public tk::ListControl {
 public:
  DirectoryListControl(tk::Dialog& d, FilePicker& p, std::string title)
      : tk::ListControl(d, 18, 4, 12, 15, std::move(title)), picker_(p) {
    SetAcceptCode(kCodeListAccept);
  }
  tk::KeyResult HandleKey(tk::Dialog& d, const tk::KeyEvent& e) override {
    const tk::KeyResult r = tk::ListControl::HandleKey(d, e);
    if (r.kind == tk::KeyResult::kExit && r.exitCode == kCodeListAccept) {
      picker_.EnterDirectoryEntry();
      // The dialog stays open after the change; the lists have already been refilled.
      return tk::KeyResult::Handled();
    }
    return r;
  }

 private:
  FilePicker& picker_;
};

// A button that answers only its own key, not Alt with its hot letter (the
// fast-directory buttons all highlight "F" and a digit).
class KeyButton : public tk::Button {
 public:
  using tk::Button::Button;
  tk::KeyResult HotKey(tk::Dialog& d, const tk::KeyEvent& e) override {
    (void)d;
    return e.code == hotKey_ ? tk::KeyResult::Exit(ExitCode()) : tk::KeyResult::Ignored();
  }
  KeyButton(int column, int row, std::string label, int hotKey, int exitCode)
      : tk::Button(column, row, std::move(label), hotKey, exitCode), hotKey_(hotKey) {}

 private:
  int hotKey_;
};

// The preview: a title row over a scrolling view of the first lines.
class PreviewControl : public tk::Control {
 public:
  static constexpr int kColumn = 2, kRow = 20, kWidth = 57, kHeight = 16;

  PreviewControl(tk::Dialog& d, std::string title)
      : title_(std::move(title)),
        last_(std::min(kRow + kHeight - 1, d.Window().Bounds().y2 - 1 - d.Window().Bounds().y1)),
        view_(d.Tk(), d.Window().Key(), tk::Rect{d.X(kColumn), d.Y(kRow + 1), d.X(kColumn + kWidth - 2), d.Y(last_)},
              d.X(kColumn + kWidth - 1)) {
    source_.Bind(&lines_);
    view_.Bind(&source_);
  }
  void Draw(tk::Dialog& d, bool) override {
    tk::DrawHot(d.Screen(), d.X(kColumn), d.Y(kRow), cp437::Cut(title_, kWidth), d.Colour(tk::kDialogBody),
                d.Colour(tk::kDialogHot));
    view_.Draw();
  }
  tk::KeyResult HandleKey(tk::Dialog&, const tk::KeyEvent& e) override {
    if (tk::key::IsMouse(e.code)) return view_.Mouse(e) ? tk::KeyResult::Handled() : tk::KeyResult::Ignored();
    return view_.HandleKey(e.code) ? tk::KeyResult::Handled() : tk::KeyResult::Ignored();
  }
  bool Hit(const tk::Dialog& d, int x, int y) const override {
    // The title row is left out, so a click on it does not reach the view.
    return x >= d.X(kColumn) && x < d.X(kColumn + kWidth) && y > d.Y(kRow) && y <= d.Y(last_);
  }
  // As many lines as the area shows: its rows less the title row.
  int Capacity() const { return std::max(0, last_ - kRow); }
  void SetLines(std::vector<std::string> lines) {
    // Assigned in place, because source_ was bound to the address of lines_.
    lines_ = std::move(lines);
    view_.SetTop(1);
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string title_;
  // Must stay declared before view_: members are initialised in declaration order, and the
  // rectangle of view_ is computed from this value.
  int last_;  // last dialog row of the view
  std::vector<std::string> lines_;
  tk::VectorLines source_;
  tk::ListView view_;
};

FilePicker::FilePicker(tk::Toolkit& tk, std::string title) : tk_(tk) { Build(std::move(title)); }

FilePicker::~FilePicker() = default;

void FilePicker::Build(std::string title) {
  dialog_ = std::make_unique<tk::Dialog>(tk_, kPickerRegion, PickerRect(tk_.Screen().Rows()), std::move(title), tk::FrameStyle::kSingle);
  tk::Dialog& d = *dialog_;
  MessageCatalog& cat = TheCatalog();
  cat.SeekBlock(text::kBlockPickerLabels);
  // All eight lines at once: a question about fastdir.lst would move the
  // language file's read position before the path-list button's line.
  std::string labels[8];
  // The block's order is fixed: OK, Cancel, Help, file list, directory list, the label above the
  // name field, preview title, path-list button.
  for (std::string& label : labels) label = cat.ReadString();

  // Added in the focus order; the labels take no focus.
  name_ = &d.Add<NameField>(*this);
  files_ = &d.Add<FileListControl>(d, *this, labels[3]);
  dirs_ = &d.Add<DirectoryListControl>(d, *this, labels[4]);
  d.Add<tk::Button>(35, 2, ButtonText(labels[0]), 0, kCodeOk);
  d.Add<tk::Button>(35, 3, ButtonText(labels[1]), tk::key::kEsc, kCodeCancel);
  d.Add<tk::Button>(35, 4, ButtonText(labels[2]), tk::key::Alt('h'), kCodeHelp);
  // The preview is the seventh control added and RefreshPreview redraws it by that number;
  // likewise the name field is number 1 for SetFocus and the key filter. A control inserted
  // earlier shifts these numbers.
  preview_ = &d.Add<PreviewControl>(d, labels[6]);

  const std::string fastPath = PickerListFile("fastdir.lst");
  // A missing list is reported but not fatal: fastDirs_ is then empty and the picker opens without
  // these buttons.
  if (!ReadFastDirList(fastPath, &fastDirs_)) Ask(text::kQstCannotOpen, fastPath);
  for (std::size_t i = 0; i < fastDirs_.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    // Button 1 sits in row 6 with F1 and code 9, button 9 in row 14 with F9 and code 17, which
    // leaves row 15 to the path list.
    d.Add<KeyButton>(35, 5 + n, fastDirs_[i].buttonText, tk::key::F(n), kCodeFirstFastDir + n - 1);
  }
  d.Add<KeyButton>(35, 15, ButtonText(labels[7]), tk::key::F(10), kCodePathList);

  d.Add<tk::Label>(3, 1, labels[5]);
  currentLine_ = &d.Add<tk::Label>(1, 17, std::string(), kLineWidth);
  infoLine_ = &d.Add<tk::Label>(1, 18, std::string(), kLineWidth);

  d.SetKeyFilter([this](tk::Dialog& dlg, const tk::KeyEvent& e) {
    // Leaving the name field applies a pattern typed there, as Enter would.
    if (dlg.Focus() != 1) return 0;
    const bool leaves = e.code == tk::key::kTab || e.code == tk::key::kShiftTab ||
                        (tk::key::IsMouse(e.code) && !name_->Hit(dlg, e.x, e.y));
    if (leaves) ApplyPatternBeforeLeaving();
    return 0;
  });
}

// Nothing is entered or read yet; the next RunPass does that. Field and lastMask_ are set alike so
// that leaving the field does not count as a new pattern.
void FilePicker::SetStart(std::string directory, std::string mask) {
  startDirectory_ = cp437::Cut(directory, kDirectoryWidth);
  startPending_ = true;
  name_->SetValue(mask);
  lastMask_ = mask;
}

void FilePicker::ShowInfo(std::string text) {
  infoLine_->SetText(std::move(text));
  // Drawn at once so that "Reading files..." is visible while the search blocks. Before the dialog
  // first opens, just the text is stored.
  if (dialog_->IsOpen()) dialog_->Draw();
}

void FilePicker::ShowCurrentDirectory() { currentLine_->SetText(dos::CurrentDirectory()); }

std::string FilePicker::HighlightedFile() const {
  const tk::ListBox& box = files_->List();
  // Highlights count from 1 and entries_ from 0. The empty test covers the "No Files" line, which
  // can be highlighted too.
  if (entries_.empty() || box.Highlight() < 1) return {};
  return entries_[static_cast<std::size_t>(box.Highlight() - 1)].name;
}

bool FilePicker::FileListAccepts() const { return !HighlightedFile().empty(); }

void FilePicker::ReadFiles() {
  ShowInfo("Reading files...");
  entries_ = ReadFileList(lastMask_);
  ShowInfo("Sorting files...");
  SortFileList(entries_);
  // The lines are made after the last sort, since a highlight is used directly as an index into
  // entries_ and both must have the same order.
  files_->List().Items() = FileListLines(entries_);
  files_->List().SetHighlight(1);
  HighlightMoved();
  RefreshPreview();
}

void FilePicker::FillDirectories() {
  dirs_->List().Items() = DirectoryListLines(ReadDirectoryNames(), dos::CurrentDrive(), FloppyCount(),
                                             [](char d) { return dos::DiskSize(d) != -1; });
  dirs_->List().SetHighlight(1);
}

// Works from the data already read and opens no file, unlike RefreshPreview.
void FilePicker::HighlightMoved() {
  const tk::ListBox& box = files_->List();
  if (entries_.empty() || box.Highlight() < 1) {
    ShowInfo(std::string(kLineWidth, ' '));
    return;
  }
  ShowInfo(DirectoryEntryLine(entries_[static_cast<std::size_t>(box.Highlight() - 1)], kLineWidth));
}

void FilePicker::RefreshPreview() {
  const std::string file = HighlightedFile();
  if (file.empty()) {
    preview_->SetLines({});
    return;
  }
  platform::TextReader reader;
  if (reader.Open(file) != 0) return;
  std::vector<std::string> lines;
  std::string line;
  // A file without line ends is shown by its first bytes, not read whole.
  while (static_cast<int>(lines.size()) < preview_->Capacity() &&
         reader.ReadLine(&line, kPreviewLineWidth, kPreviewScanBytes))
    lines.push_back(line);
  reader.Close();
  preview_->SetLines(std::move(lines));
  if (dialog_->IsOpen()) dialog_->DrawControl(7);
}

// Splits the field at its last separator: "C:\QX\*.INI" changes to "C:\QX" and leaves "*.INI" as
// the mask, while "C:\QX\" leaves nothing and gets "*.*". A name that is no pattern ends the
// dialog instead.
tk::KeyResult FilePicker::NameFieldEnter() {
  const std::string text = name_->Value();
  const std::size_t cut = text.find_last_of("\\:");
  std::string dir = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  const std::string rest = cut == std::string::npos ? text : text.substr(cut + 1);
  if (!IsPattern(text) && !rest.empty()) return tk::KeyResult::Exit(kCodeOk);

  bool directoryChanged = false;
  if (!dir.empty()) {
    const bool driveRoot = dir.size() == 3 && dir[1] == ':';
    // The closing backslash is dropped except for "\" and "C:\", where it means the root; "C:"
    // alone would mean the drive's current directory.
    if (dir.size() > 1 && dir.back() == '\\' && !driveRoot) dir.pop_back();
    if (dos::ChangeDirectory(dir) == dos::kOk) {
      ShowCurrentDirectory();
      directoryChanged = true;
    }
  }
  // The directory part leaves the field once handled. Copying the result to lastMask_ keeps
  // ApplyPatternBeforeLeaving from applying it a second time.
  name_->SetValue(rest.empty() ? "*.*" : rest);
  lastMask_ = name_->Value();
  if (directoryChanged) FillDirectories();
  ReadFiles();
  dialog_->Draw();
  return tk::KeyResult::Handled();
}

void FilePicker::ApplyPatternBeforeLeaving() {
  const std::string& text = name_->Value();
  // An unchanged mask is skipped, so merely tabbing through the field does not reread the
  // directory and reset the highlight.
  if (text != lastMask_ && text.find_first_of("*?") != std::string::npos) NameFieldEnter();
}

void FilePicker::EnterDirectoryEntry() {
  const tk::ListBox& box = dirs_->List();
  if (box.Highlight() < 1) return;
  const std::string entry = box.Items()[static_cast<std::size_t>(box.Highlight() - 1)];
  const std::string target = DirectoryListTarget(entry);
  if (target.empty()) return;
  // A floppy is offered even when no directory stands behind it; say so
  // rather than fail without a word.
  if (IsDriveEntry(entry) && !dos::DriveRoot(target.front())) {
    Ask(text::kQstFileMissing, target);
    dialog_->Draw();
    return;
  }
  if (dos::ChangeDirectory(target) != dos::kOk) return;
  // All three read the process's current directory, so they follow the successful change.
  ShowCurrentDirectory();
  FillDirectories();
  ReadFiles();
  dialog_->Draw();
}

int FilePicker::RunPass() {
  if (startPending_) {
    // A directory that cannot be entered leaves the picker where it is.
    (void)dos::ChangeDirectory(startDirectory_);
    // Cleared so that a later pass, for example after the help text, stays in the directory the
    // user has moved to meanwhile.
    startPending_ = false;
  }
  ReadFiles();
  FillDirectories();
  ShowCurrentDirectory();
  if (dialog_->IsOpen()) dialog_->Draw();
  for (;;) {
    // Reset before every run of the dialog, so the flag describes just the run that ended last.
    acceptedFromList_ = false;
    const int code = dialog_->Run();
    if (code == kCodeOk) {
      // OK with a pattern in the field and no file highlighted has nothing to return, so the
      // dialog continues. With a file highlighted the pass ends.
      if (!acceptedFromList_ && IsPattern(name_->Value()) && HighlightedFile().empty()) continue;
      return code;
    }
    if (code == kCodePreview) {
      RefreshPreview();
      continue;
    }
    return code;
  }
}

int FilePicker::Run() {
  // The directory current when the picker opened is where it leaves the
  // process, whatever the passes in between did.
  const std::string openedIn = dos::CurrentDirectory();
  int end = 0;
  for (;;) {
    const int code = RunPass();
    if (code == kCodeOk || code == kCodeCancel) {
      end = code;
      break;
    }
    if (code >= kCodeFirstFastDir && code < kCodeFirstFastDir + kFastDirButtons) {
      const std::size_t i = static_cast<std::size_t>(code - kCodeFirstFastDir);
      if (i < fastDirs_.size()) {
        // The mask is kept: the next pass enters this directory and lists it with the same
        // lastMask_.
        startDirectory_ = fastDirs_[i].path;
        startPending_ = true;
      }
      dialog_->SetFocus(1);
    } else if (code == kCodeHelp) {
      Help(text::kHelpFilePicker);
      dialog_->Draw();
    } else if (code == kCodePathList) {
      const std::string chosen = ChooseFromPathList();
      dialog_->Draw();
      if (!chosen.empty()) {
        startDirectory_ = cp437::Cut(PickerStartDirectory(chosen), kDirectoryWidth);
        startPending_ = true;
        // A path-list entry brings its own mask, unlike a fast directory: "C:\QX\*.INI" puts
        // "*.INI" in the field. lastMask_ must follow, because ReadFiles searches with it and not
        // with the field.
        name_->SetValue(NameOf(chosen) + "." + ExtOf(chosen));
        lastMask_ = name_->Value();
        dialog_->SetFocus(1);
      }
    }
  }
  dialog_->Close();
  if (end == kCodeOk) {
    const std::string finalDirectory = dos::CurrentDirectory();
    // After a choice in the list the field may still hold the mask or an older name; passing it
    // empty leaves the highlighted file to decide.
    const std::string field = acceptedFromList_ ? std::string() : name_->Value();
    const std::string name =
        ResultName(field, finalDirectory, HighlightedFile(), [](char drive) { return dos::CurrentDirectory(drive); });
    // Expanded before the opening directory is restored below, since a relative name would
    // otherwise resolve against the wrong directory.
    result_ = cp437::UpCase(dos::ExpandPath(name));
  }
  (void)dos::ChangeDirectory(openedIn);
  return end;
}

int PickFile(std::string& name, std::string_view defaultMask, int titleMessage) {
  FilePicker picker(tk::TheToolkit(), MessageText(titleMessage));
  std::string start = PickerStartDirectory(name);
  // A start directory that does not exist is replaced by the current one.
  if (!dos::DirectoryExists(start)) start = dos::CurrentDirectory();
  picker.SetStart(start, PickerMask(defaultMask));
  const int code = picker.Run();
  // Run returns its dialog code unchanged, so kPickChosen has to equal kCodeOk. On cancel `name`
  // keeps its old value.
  if (code == kPickChosen) name = picker.Result();
  return code;
}

}  // namespace qx
