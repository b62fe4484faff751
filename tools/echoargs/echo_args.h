// Echoes the program's parameters on one line.
#pragma once

#include <string>
#include <vector>

namespace qx::echoargs {

// The parameters joined by single blanks, cut as a 255-character string
// holding each parameter and a blank, then the line end (CR LF).
std::string EchoLine(const std::vector<std::string>& args);

}  // namespace qx::echoargs
