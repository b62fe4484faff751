// QXKEY is offered to callers: the key-file name and the challenge are
// theirs. Any of them must give a banner and one answer line, and no name
// may reach a file outside the program's directory.
//
// Input: one byte (bit 0: the 50-character variant), the key-file name up to
// the first line feed, then the challenge.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "tools/qxkey/key_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string program = [] {
    std::filesystem::create_directories(qx::fuzzing::TempDrive() / "QXKEY" / "SUB");
    // Inside, every byte is 0x11 (answered "11"); outside, 0xEE: anything
    // but ones in an answer means a file outside was read.
    qx::fuzzing::PutFile("QXKEY/KEY.BIN", std::string(0x30, '\x11'));
    qx::fuzzing::PutFile("QXKEY/SUB/SUB.KEY", std::string(0x30, '\x11'));
    qx::fuzzing::PutFile("OUTSIDE.KEY", std::string(0x30, '\xEE'));
    return (qx::fuzzing::TempDrive() / "QXKEY").string();
  }();
  if (size == 0) return 0;
  const int groupLength = (data[0] & 1) != 0 ? 5 : 6;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t lf = rest.find('\n');
  std::vector<std::string> args{rest.substr(0, lf)};
  if (lf != std::string::npos) args.push_back(rest.substr(lf + 1));

  const std::string out = qx::qxkey::Run(groupLength, program, args);
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) std::abort();
  // An answer is its line alone; everything else follows the banner.
  const std::string banner = qx::qxkey::Run(groupLength, program, {});
  if (out.rfind(banner, 0) == 0) {
    const std::string told = out.substr(banner.size());
    if (told.rfind("QXKEY - ", 0) != 0) std::abort();
  } else if (out.find_first_not_of("1") != out.size() - 2) {
    std::abort();
  }
  const std::optional<std::string> path = qx::qxkey::KeyFilePath(program, args[0]);
  if (path && (path->rfind(program + "/", 0) != 0 || path->find("/../") != std::string::npos)) std::abort();
  return 0;
}
