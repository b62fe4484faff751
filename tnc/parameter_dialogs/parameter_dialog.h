// The parameter dialog (Alt-P on a channel): the parameter files of the
// station directory for a port chosen with "+" and "-"; send one, read the
// TNC's values back into it, create one from the TNC, delete one, edit one
// in the notepad, make one the port's start or stop file, send every
// port's start file.
#pragma once

#include <functional>
#include <string>

namespace qx::channel {
class ChannelRecord;
}

namespace qx::tnc {

class Notepad;

// `showNotepad` shows the notepad in the current window once a file was
// loaded into it (the dialog has closed by then).
void ParameterDialog(channel::ChannelRecord& channel, const std::string& stationDirectory, Notepad& notepad,
                     const std::function<void()>& showNotepad);

}  // namespace qx::tnc
