// qth is offered to callers, who give its places, and reads its home from
// the QTH variable: any of them must give a home on the globe and an answer
// of whole lines.
//
// Input: the QTH value up to the first line feed, then the arguments,
// separated by blanks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/qth/qth.h"

namespace {

void CheckLocator(const std::string& loc) {
  if (loc.size() != 6) std::abort();
  if (loc[0] < 'A' || loc[0] > 'R' || loc[1] < 'A' || loc[1] > 'R') std::abort();
  if (loc[2] < '0' || loc[2] > '9' || loc[3] < '0' || loc[3] > '9') std::abort();
  if (loc[4] < 'A' || loc[4] > 'X' || loc[5] < 'A' || loc[5] > 'X') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = input.find('\n');
  qx::qth::Position home = qx::qth::DefaultHome();
  qx::qth::ReadHome(input.substr(0, lf), &home);
  if (home.longitude < -648000 || home.longitude > 648000 || home.latitude < -324000 || home.latitude > 324000)
    std::abort();
  CheckLocator(qx::qth::Maidenhead(home));
  if (qx::qth::OldLocator(home).size() != 5) std::abort();

  std::vector<std::string> args;
  if (lf != std::string::npos) {
    std::string word;
    for (char c : input.substr(lf + 1)) {
      if (c == ' ') {
        args.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    args.push_back(word);
  }
  std::string out;
  const int status = qx::qth::Run(args, home, &out);
  if (status < 0 || status > 255) std::abort();
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) std::abort();
  return 0;
}
