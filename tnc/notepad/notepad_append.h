// Lines from elsewhere (the scrollback of a channel or a monitor) put at
// the end of the notepad.
#pragma once

#include <string>
#include <vector>

namespace qx::tnc {

class Notepad;

// A new text's one empty line gives way to the lines. What passes the
// notepad's memory limit stays out (question 213 says so); the text is
// modified and drawn again.
void AppendToNotepad(Notepad& notepad, const std::vector<std::string>& lines);

}  // namespace qx::tnc
