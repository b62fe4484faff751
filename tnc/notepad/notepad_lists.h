// The notepad's pick lists of the language file (dialogs 35 to 38: script
// keywords, &SET and &CMD names, date and time codes, text variables).
#pragma once

#include <string>
#include <string_view>

namespace qx::tnc {

class Notepad;

// The text an entry of a pick list types: up to its first 0xB3, without
// the blanks before it.
std::string PickedText(std::string_view entry);

// Opens pick list `dialog`; the chosen entry's text is typed into the
// notepad as if keyed.
void NotepadInsertFromList(Notepad& notepad, int dialog);

}  // namespace qx::tnc
