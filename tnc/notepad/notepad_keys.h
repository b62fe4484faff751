// The notepad's keys: the cursor keys, typing and the line keys, the clip
// keys, the block mark, the file keys, the pick lists and its help.
#pragma once

namespace qx::tnc {

class Notepad;

// Carries out one key on the notepad. True when the key was one of the
// notepad's (the window is drawn again then).
bool NotepadKey(Notepad& notepad, int code);

}  // namespace qx::tnc
