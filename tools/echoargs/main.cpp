// echoargs: writes its parameters on one line.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/echoargs/echo_args.h"

int main(int argc, char** argv) {
  const std::string line =
      qx::echoargs::EchoLine(std::vector<std::string>(argv + 1, argv + argc));
  std::fwrite(line.data(), 1, line.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
