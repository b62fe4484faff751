// QXKEY: answers a key-file challenge with the bytes at ten positions. Built
// twice, for challenges of ten groups of QXKEY_GROUP_LENGTH characters.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tools/qxkey/key_answer.h"

int main(int argc, char** argv) {
  const std::string out = qx::qxkey::Run(QXKEY_GROUP_LENGTH, qx::dos::ProgramDirectory(),
                                         std::vector<std::string>(argv + 1, argv + argc));
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return 0;
}
