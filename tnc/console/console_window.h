// The console in a window: its title and status in the window's frame.
#pragma once

#include <string>

namespace qx::tk {
class FramedWindow;
}

namespace qx::tnc {

class ConsoleChannel;

// Format text 19 (own call, remote call, the user's name and place) and,
// while linked, the channel it is linked to; the hint text instead when
// one is set and the console is in the focused window.
std::string ConsoleTitle(const ConsoleChannel& console, bool focused);

// The title, and the status row with the marks of a channel's (who is
// connected and how, "C", "#", "M", "S").
void DrawConsoleFrame(ConsoleChannel& console, tk::FramedWindow& window, bool focused);

}  // namespace qx::tnc
