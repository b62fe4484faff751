// The console window's keys: the channel keys that make sense without a
// TNC, the user editor, connect and disconnect, help; the rest is typing,
// while the console is connected.
#pragma once

namespace qx::tnc {

class ConsoleChannel;

// Carries out one key of the console window; false when it was ignored
// (typing into a console that is not connected).
bool ConsoleKey(ConsoleChannel& console, int code);

}  // namespace qx::tnc
