#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/run_program.h"

namespace qx::tools_test {
namespace {

constexpr const char* kBanner60 =
    "QXKEY - key-file challenge answer, 60-character challenges\r\n"
    "usage: QXKEY <keyfile> <challenge of 60 hex digits>\r\n";
constexpr const char* kBanner50 =
    "QXKEY - key-file challenge answer, 50-character challenges\r\n"
    "usage: QXKEY <keyfile> <challenge of 50 hex digits>\r\n";
constexpr const char* kWrongFormat = "QXKEY - Wrong key format..\r\n";

// The key file's first bytes: 01 23 0A 3F 00 FF 10 7E 80 C5, then 0x11 up to
// position 0x20, the last byte, with AB at 0x0A and CD at 0x1F.
std::string KeyBytes() {
  std::string key = "\x01\x23\x0A\x3F";
  key += '\0';
  key += "\xFF\x10\x7E\x80\xC5";
  key += std::string(0x21 - key.size(), '\x11');
  key[0x0A] = '\xAB';
  key[0x1F] = '\xCD';
  return key;
}

// The program takes its key file from its own directory, so each test runs
// copies of the programs placed in a directory of its own.
class QxKey : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TempDir>();
    programs_ = dir_->path() + "/bin";
    std::filesystem::create_directories(programs_);
    for (const char* name : {"qxkey", "qxkey50"})
      std::filesystem::copy_file(ToolPath("qxkey", name), programs_ + "/" + name);
    dir_->Write("bin/key.bin", KeyBytes());
    dir_->Write("bin/Keys/Sub.Key", "\x42\x43");
    dir_->Write("outside.key", KeyBytes());
  }
  Result Run(const char* name, const std::vector<std::string>& args) {
    return RunProgram(programs_ + "/" + name, args);
  }
  std::unique_ptr<TempDir> dir_;
  std::string programs_;
};

struct KeyCase {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::string expected;  // "$DIR" stands for the program's directory
};

const KeyCase kKeyCases[] = {
    {"NoParameters", "qxkey", {}, kBanner60},
    {"MissingChallenge", "qxkey", {"key.bin"}, std::string(kBanner60) + kWrongFormat},
    {"Challenge59", "qxkey", {"key.bin", std::string(59, '0')}, std::string(kBanner60) + kWrongFormat},
    {"Challenge61", "qxkey", {"key.bin", std::string(61, '0')}, std::string(kBanner60) + kWrongFormat},
    // A zero byte adds nothing: 1 23 A 3F - FF 10 7E 80 C5.
    {"FirstTenBytes", "qxkey",
     {"key.bin", "000000000001000002000003000004000005000006000007000008000009"},
     "123A3FFF107E80C5\r\n"},
    {"DollarMarksHexToo", "qxkey",
     {"key.bin", "00000A$0000A00001f$0001F000000000000000000000000000000000000"},
     "ABABCDCD111111\r\n"},
    {"NotHexReadsPositionZero", "qxkey",
     {"key.bin", "00 001$$0001zzzzzz-00001000003000003000003000003000003000003"},
     "11113F3F3F3F3F3F\r\n"},
    // Past the end of the file: nothing for that group, the rest still read.
    {"PositionPastTheEnd", "qxkey",
     {"key.bin", "000021FFFFFF000001000003000003000003000003000003000003000020"},
     "233F3F3F3F3F3F11\r\n"},
    {"CaseOfTheNameIgnored", "qxkey",
     {"KEY.BIN", "000000000001000002000003000004000005000006000007000008000009"},
     "123A3FFF107E80C5\r\n"},
    {"DirectoryPartBelowProgram", "qxkey",
     {"keys\\sub.key", "000000000001000000000001000000000001000000000001000000000001"},
     "42434243424342434243\r\n"},
    {"NotFound", "qxkey", {"none.key", std::string(60, '0')},
     std::string(kBanner60) + "QXKEY - Keyfile \"$DIR/none.key\" not found!\r\n"},
    {"NoWayOut", "qxkey", {"../outside.key", std::string(60, '0')},
     std::string(kBanner60) + "QXKEY - Keyfile \"$DIR/../outside.key\" not found!\r\n"},
    {"DirectoryIsNoKey", "qxkey", {"keys", std::string(60, '0')},
     std::string(kBanner60) + "QXKEY - Keyfile \"$DIR/keys\" cannot be read!\r\n"},
    {"Variant50", "qxkey50", {"key.bin", "00000000010000200003000040000500006000070000800009"},
     "123A3FFF107E80C5\r\n"},
    {"Variant50Rejects60", "qxkey50", {"key.bin", std::string(60, '0')},
     std::string(kBanner50) + kWrongFormat},
    {"Variant50NoParameters", "qxkey50", {}, kBanner50},
};

TEST_F(QxKey, AnswersTheChallenge) {
  for (const KeyCase& c : kKeyCases) {
    std::string expected = c.expected;
    if (const std::size_t at = expected.find("$DIR"); at != std::string::npos)
      expected.replace(at, 4, programs_);
    const Result r = Run(c.program, c.args);
    EXPECT_EQ(r.out, expected) << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
  }
}

}  // namespace
}  // namespace qx::tools_test
