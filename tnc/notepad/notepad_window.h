// The notepad in a window: its title with the cursor position and flags,
// and the view that keeps the cursor in sight.
#pragma once

#include <string>

namespace qx::tk {
class FramedWindow;
class ListView;
class TextScreen;
}

namespace qx::tnc {

class Notepad;

// The title text (format text 17), or the hint text when one is set and
// the notepad is in the focused window.
std::string NotepadTitle(const Notepad& notepad, bool focused);
// "pos:" column, " reg:" line (three digits each), then "S" while the text
// is unsaved and "!" while it is incomplete.
std::string NotepadPosition(const Notepad& notepad);

// Draws the title into the window's top frame row, the position at its
// right when the window is wide enough for both.
void DrawNotepadFrame(const Notepad& notepad, tk::FramedWindow& window, bool focused);

// Scrolls the view so that the cursor is inside it, and in the focused
// window puts the screen cursor on the notepad's cursor.
void PlaceNotepadView(Notepad& notepad, tk::ListView& view, bool focused, tk::TextScreen& screen);

}  // namespace qx::tnc
