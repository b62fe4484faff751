// qth: locator, distance and course calculator.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tools/qth/qth.h"

int main(int argc, char** argv) {
  qx::qth::Position home = qx::qth::DefaultHome();
  const std::string qth = qx::dos::GetEnv("QTH");
  if (!qth.empty()) qx::qth::ReadHome(qth, &home);
  std::string out;
  const int status = qx::qth::Run(std::vector<std::string>(argv + 1, argv + argc), home, &out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 2;
}
