/*
 * Runs the echoargs program with lists of arguments and checks that it prints them on one line,
 * joined by single blanks and cut after 254 characters.
 */
#include <gtest/gtest.h>

#include "tests/tools/run_program.h"

namespace qx::tools_test {
namespace {

struct EchoCase {
  const char* name;
  std::vector<std::string> args;
  std::string expected;
};

std::vector<std::string> Repeat(const std::string& arg, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), arg);
}

std::string Joined(const std::string& arg, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i > 0 ? " " : "") + arg;
  return text;
}

// ManyParameters joins to 40 * 9 + 39 = 399 characters. The cut at 254 keeps 25 numbers with their
// blanks, 250 characters, and then 1234 of the next number.
const EchoCase kEchoCases[] = {
    {"None", {}, "\r\n"},
    {"Three", {"x", "y", "z"}, "x y z\r\n"},
    {"KeepsBytes", {"\xE4\x81", "a=b"}, "\xE4\x81 a=b\r\n"},
    // 254 characters and the blank fill the 255 exactly.
    {"FitsExactly", {std::string(254, 'a')}, std::string(254, 'a') + "\r\n"},
    {"CutInsideParameter", {std::string(300, 'b')}, std::string(254, 'b') + "\r\n"},
    {"ManyParameters", Repeat("123456789", 40), Joined("123456789", 40).substr(0, 254) + "\r\n"},
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class EchoRun : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoRun, EchoesOneLine) {
  const Result r = RunProgram(ToolPath("echoargs"), GetParam().args);
  EXPECT_EQ(r.out, GetParam().expected);
  EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(EchoArgs, EchoRun, ::testing::ValuesIn(kEchoCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qx::tools_test
