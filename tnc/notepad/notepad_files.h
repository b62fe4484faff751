// The notepad's files: load, save, save under a name, a new text, and the
// load key's file picker. Each asks what the operator must decide (unsaved
// text, a text that is not all of its file) with the language file's
// questions, and says what it did in the message display.
#pragma once

#include <string>

namespace qx::tnc {

class Notepad;

// Reads the file into the emptied notepad, as far as the memory limit
// lets it; a file that cannot be read whole (too large, unreadable) leaves
// the text marked incomplete, and question 152 says so. A line longer than
// 255 characters is read whole and marks the text too (message 245 says
// why), so that saving it asks first.
void NotepadLoad(Notepad& notepad, const std::string& name);
// Writes the text to `fileName` through a temporary file that takes the
// name only when every line is written, synced and closed. True when the
// file holds the text; otherwise the text stays marked unsaved and the
// operator is told (question 162).
bool NotepadSave(Notepad& notepad);
// The name chosen with the file dialog, then NotepadSave. An incomplete
// text asks first (question 108). True when saved.
bool NotepadSaveAs(Notepad& notepad);
// A new, empty text; unsaved text is offered to be saved first (question
// 101). False when the operator cancelled (the text is as it was).
bool NotepadNew(Notepad& notepad);
// Alt-L: unsaved text first (question 101), then the file picker with
// "*.*" and NotepadLoad of the chosen file.
void NotepadOpen(Notepad& notepad);

// Question 101's answer for a modified text: true to go on (saved, or the
// operator discards it), false to stop.
bool KeepOrSaveFirst(Notepad& notepad);

}  // namespace qx::tnc
