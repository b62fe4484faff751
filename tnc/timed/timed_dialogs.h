// The operator's side of the timed texts: the keys of the list window, the
// list dialog (the entries, the start of the selected entry's text beside
// them, edit, add, delete) and the dialog of one entry.
#pragma once

#include <string>
#include <vector>

#include "tnc/timed/timed_texts.h"

namespace qx {
class MessageCatalog;
}
namespace qx::tk {
class Toolkit;
}

namespace qx::tnc {

// Exit codes of the list dialog's buttons.
enum TimedListExit : int {
  kTimedEdit = 9,  // also Enter in the list
  kTimedAdd = 10,
  kTimedDelete = 11,
  kTimedClose = 12,
  kTimedListHelp = 13,
  kTimedMoved = 20,  // the highlight moved: the preview follows
};
// Exit codes of the entry dialogs' buttons.
enum TimedEntryExit : int {
  kTimedStore = 9,
  kTimedCancel = 10,
  kTimedEntryHelp = 11,
  kTimedPickText = 12,
  kTimedTest = 13,
};

// How many lines of the selected entry's text the list dialog shows.
constexpr int kPreviewLines = 9;

// A key on the focused timed-text window: Enter opens the list dialog,
// Alt-H the help. False for any other key.
bool TimedWindowKey(TimedTexts& list, int code);

void TimedListDialog(tk::Toolkit& tk, MessageCatalog& catalog, TimedTexts& list);
void TimedListDialog(TimedTexts& list);

// The dialog of one entry of its type; true when OK stored the fields in
// `entry` (Esc and Cancel leave it as it was). Test fires the entry with
// the fields as shown.
bool TimedEntryDialog(tk::Toolkit& tk, MessageCatalog& catalog, TimedTexts& list, TimedEntry& entry);

// The first lines of a text file, for the preview; none when it cannot be
// read.
std::vector<std::string> PreviewLines(const std::string& dosPath);

}  // namespace qx::tnc
