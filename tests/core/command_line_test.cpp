#include "core/command_line.h"

#include <gtest/gtest.h>

namespace qx::core {
namespace {

struct Case {
  std::vector<std::string> args;
  std::string configName;
  std::vector<std::string> drives;
  std::uint32_t heapKb;
  bool error;
};

TEST(CommandLine, ParametersAndOptions) {
  const std::vector<Case> cases = {
      {{}, "", {}, 0, false},
      {{"C=HOME"}, "HOME", {}, 0, false},
      // The later C= wins; the name is cut to eight characters.
      {{"C=FIRST", "xC=SECOND"}, "SECOND", {}, 0, false},
      {{"C=ABCDEFGHIJ"}, "ABCDEFGH", {}, 0, false},
      {{"C=A=C=B"}, "A=C=B", {}, 0, false},
      // Lower case is not the parameter; other words are not interpreted.
      {{"c=LOW", "hello"}, "", {}, 0, false},
      // A drive option's value is not a config name.
      {{"--drive", "C=/tmp/x", "--drive=D=/mnt"}, "", {"C=/tmp/x", "D=/mnt"}, 0, false},
      {{"--heap", "8192", "C=TEST"}, "TEST", {}, 8192, false},
      {{"--heap=100"}, "", {}, 0, true},
      {{"--heap", "lots"}, "", {}, 0, true},
      {{"--heap"}, "", {}, 0, true},
      {{"--drive", "/tmp"}, "", {}, 0, true},
      {{"--colour"}, "", {}, 0, true},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(line.configName, c.configName) << shown;
    EXPECT_EQ(line.drives, c.drives) << shown;
    EXPECT_EQ(line.heapKb, c.heapKb) << shown;
    EXPECT_EQ(!line.error.empty(), c.error) << shown << line.error;
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
  EXPECT_NE(UsageText().find("--drive X=DIR"), std::string::npos);
}

}  // namespace
}  // namespace qx::core
