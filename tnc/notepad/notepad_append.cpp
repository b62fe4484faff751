#include "tnc/notepad/notepad_append.h"

#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "tnc/notepad/notepad.h"

namespace qx::tnc {

void AppendToNotepad(Notepad& notepad, const std::vector<std::string>& lines) {
  const bool fresh = notepad.Lines() == 1 && notepad.Line(1).empty();
  if (fresh) notepad.ClearLines();
  for (const std::string& line : lines) {
    if (!notepad.AppendLine(line)) {
      Ask(text::kQstNotepadFull);
      break;
    }
  }
  if (notepad.LineCount() == 0) notepad.Empty();
  notepad.modified = true;
  notepad.MarkNewText(true);
}

}  // namespace qx::tnc
