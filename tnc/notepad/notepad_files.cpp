#include "tnc/notepad/notepad_files.h"

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_picker.h"
#include "platform/safe_save.h"
#include "platform/text_file.h"
#include "tnc/notepad/notepad.h"

namespace qx::tnc {

void NotepadLoad(Notepad& n, const std::string& name) {
  n.Empty();
  n.fileName = name;
  n.modified = false;
  platform::TextReader file;
  bool whole = file.Open(name) == 0;
  if (whole) {
    ShowMessage(text::kMsgNotepadLoaded, name);
    n.ClearLines();
    // A line is read whole as long as the text's limit could hold it; one
    // longer than that (a file without line ends) ends the reading.
    const std::size_t widest = static_cast<std::size_t>(n.MemoryLimit()) + 1;
    std::string line;
    while (whole && file.ReadLine(&line, widest, widest)) whole = n.AppendLine(line);
    if (file.Error() != 0) whole = false;
    file.Close();
  }
  // A line longer than typing makes one stays whole; the text is marked
  // all the same, so that saving it asks first.
  n.incomplete = !whole || n.HasLongLine();
  if (!whole) {
    Ask(text::kQstNotepadIncomplete, name);
  } else if (n.incomplete) {
    ShowMessage(text::kMsgNotepadLongLines, name);
  }
  if (n.LineCount() == 0) n.InsertLine(0, "");
  n.line = n.column = n.top = 1;
  n.MarkNewText(true);
}

bool NotepadSave(Notepad& n) {
  if (n.fileName.empty()) return false;
  platform::SafeWriter file;
  int error = file.Begin(n.fileName);
  if (error == 0) {
    ShowMessage(text::kMsgNotepadSaved, n.fileName);
    for (int i = 1; i <= n.Lines() && error == 0; ++i) error = file.WriteLine(n.Line(i));
    // Commit after a failed write removes the temporary; the old file stays.
    const int committed = file.Commit();
    if (error == 0) error = committed;
  }
  if (error != 0) {
    Ask(text::kQstNotepadNotSaved, n.fileName);
    return false;
  }
  n.modified = false;
  n.incomplete = false;
  n.MarkNewText(true);
  return true;
}

bool NotepadSaveAs(Notepad& n) {
  if (n.incomplete && Ask(text::kQstSaveIncomplete) != text::kAnswerFirst) return false;
  std::string name = n.fileName;
  if (!SaveFileDialog(name)) return false;
  n.fileName = name;
  return NotepadSave(n);
}

bool KeepOrSaveFirst(Notepad& n) {
  if (!n.modified) return true;
  switch (Ask(text::kQstSaveNotepad)) {
    case text::kAnswerFirst: return NotepadSaveAs(n);
    case text::kAnswerSecond: return true;
    default: return false;
  }
}

bool NotepadNew(Notepad& n) {
  if (!KeepOrSaveFirst(n)) return false;
  n.Empty();
  n.fileName.clear();
  n.modified = false;
  n.incomplete = false;
  ShowMessage(text::kMsgNotepadNew);
  n.MarkNewText(true);
  return true;
}

void NotepadOpen(Notepad& n) {
  if (!KeepOrSaveFirst(n)) return;
  std::string name = n.fileName;
  if (PickFile(name, "*.*", text::kMsgPickerOpenTitle) != kPickChosen) return;
  NotepadLoad(n, name);
}

}  // namespace qx::tnc
