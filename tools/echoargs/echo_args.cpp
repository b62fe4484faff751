#include "tools/echoargs/echo_args.h"

#include "platform/cp437.h"

namespace qx::echoargs {

std::string EchoLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += arg + ' ';
  cp437::CutInPlace(line);
  // The last character is the blank after the last parameter, or the
  // character where the cut fell.
  if (!line.empty()) line.pop_back();
  return line + "\r\n";
}

}  // namespace qx::echoargs
