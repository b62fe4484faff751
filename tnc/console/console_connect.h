// The console's connect dialog (Alt-C): the station the console plays, its
// own call and how the connection counts (outgoing, incoming, node).
#pragma once

#include <string>

namespace qx::tnc {

class ConsoleChannel;

// What the dialog gives the console.
struct ConsoleConnection {
  std::string remoteCall;  // upper case, at most 80 characters
  std::string myCall;      // upper case, at most 9 characters
  int direction = 1;       // 0 outgoing, 1 incoming, 2 node
};

// Connects the console as `how` says: a connected console is disconnected
// first, then it is reset and connects anew.
void ConnectConsole(ConsoleChannel& console, const ConsoleConnection& how);

// Runs the dialog; on Connect, ConnectConsole with its fields.
void ConsoleConnectDialog(ConsoleChannel& console);

}  // namespace qx::tnc
