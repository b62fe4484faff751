// How a caller's command line becomes a program run: the words, the one
// folder programs come from, the batch file the launcher carries out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "channel/external/batch_file.h"
#include "channel/external/command_words.h"
#include "channel/external/program_folder.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// Only runs of blanks and tabs separate words, so an empty or all-blank line gives an empty list,
// not one empty word. Quotes do not group either: "q r" comes out as two words, each keeping its
// own quote mark.
TEST(CommandWords, BlanksSeparateAndNothingElseIsSpecial) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"ECHOARGS a  b", {"ECHOARGS", "a", "b"}},
      {"  QTH\tJN48KP  ", {"QTH", "JN48KP"}},
      {"", {}},
      {"   ", {}},
      {"x ;touch x $(id) `id` a|b >y \"q r\"", {"x", ";touch", "x", "$(id)", "`id`", "a|b", ">y", "\"q", "r\""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// Gives each test a fresh folder mapped as drive C:, so that C:\QX\BIN and the batch file's path
// both land below dir_.
class ProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-programs-XXXXXX";
    // mkdtemp writes the final name into its argument, hence a writable array and not a pointer to
    // a literal. A failure here skips the test body.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "QX" / "BIN" / "SUB");
    Program("echoargs", true);
    Program("Tool.exe", true);
    Program("README", false);
    dos::MapDrive('C', dir_.string());
  }
  void TearDown() override {
    // The mapping is not held by the fixture and would outlive it, pointing to a removed folder.
    dos::UnmapDrive('C');
    fs::remove_all(dir_);
  }
  void Program(const std::string& name, bool executable) {
    const fs::path p = dir_ / "QX" / "BIN" / name;
    std::ofstream(p) << "#!/bin/sh\n";
    // A new file gets no execute permission by itself. This bit alone separates kFound from
    // kNotProgram in the lookup table.
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::path dir_;
};

// Case is ignored, and .EXE or .COM may be given for a host file without it, while .TXT may not. A
// subfolder counts as missing, not as a file that is no program.
TEST_F(ProgramFolder, OnlyPlainNamesOfTheFolderAreFound) {
  const struct {
    const char* word;
    Lookup result;
    const char* host;  // below BIN
  } cases[] = {
      {"echoargs", Lookup::kFound, "echoargs"},
      {"ECHOARGS", Lookup::kFound, "echoargs"},
      {"EchoArgs.EXE", Lookup::kFound, "echoargs"},
      {"echoargs.com", Lookup::kFound, "echoargs"},
      {"TOOL.EXE", Lookup::kFound, "Tool.exe"},
      {"README", Lookup::kNotProgram, nullptr},
      {"SUB", Lookup::kMissing, nullptr},
      // Not there: the host's own programs are never looked for.
      {"sh", Lookup::kMissing, nullptr},
      {"ls", Lookup::kMissing, nullptr},
      {"echoargs.txt", Lookup::kMissing, nullptr},
      // Never looked up at all.
      {"../x", Lookup::kNotPlain, nullptr},
      {"/bin/sh", Lookup::kNotPlain, nullptr},
      {"..\\QX\\BIN\\echoargs", Lookup::kNotPlain, nullptr},
      {"SUB\\x", Lookup::kNotPlain, nullptr},
      {"C:echoargs", Lookup::kNotPlain, nullptr},
      {"echo*", Lookup::kNotPlain, nullptr},
      {"..", Lookup::kNotPlain, nullptr},
      {"", Lookup::kNotPlain, nullptr},
  };
  for (const auto& c : cases) {
    const FoundProgram found = FindProgram(c.word);
    EXPECT_EQ(found.result, c.result) << c.word;
    if (c.host != nullptr) {
      // The expected path is resolved because the lookup returns one free of symbolic links.
      EXPECT_EQ(fs::path(found.hostPath), fs::canonical(dir_ / "QX" / "BIN" / c.host)) << c.word;
    } else {
      // Whatever the reason for a refusal, no path may come back that a caller could start by
      // mistake.
      EXPECT_EQ(found.hostPath, "") << c.word;
    }
  }
}

TEST_F(ProgramFolder, TheBatchFileHasTwoLinesWithTheRedirectionRightAfterTheCommand) {
  ASSERT_EQ(WriteBatchFile("C:\\QX\\$QX_EXEC.BAT", "C:\\QX\\REM", "QTH JN48KP"), 0);
  std::ifstream in(dir_ / "QX" / "$QX_EXEC.BAT", std::ios::binary);
  // Read in binary, so the CR LF line ends are compared as well.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "cd C:\\QX\\REM\r\nQTH JN48KP>C:\\OUTPUT.$$$\r\n");
  // A line break a caller slipped into the command line makes no third line.
  EXPECT_EQ(BatchFileLines("C:\\", "ECHOARGS a\nb\rc"), (Words{"cd C:\\", "ECHOARGS a b c>C:\\OUTPUT.$$$"}));
}

TEST(BatchFile, TheLauncherTakesOnlyTheFormTheStationWrites) {
  // The text parsed here ends in ">C:\QX\CONFIG.INI>C:\OUTPUT.$$$". Cutting at the last ">" leaves
  // the first one in the command line.
  const BatchCommand ok = ParseBatchFile(BatchFileLines("C:\\QX\\REM", "ECHOARGS x >C:\\QX\\CONFIG.INI"));
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.folder, "C:\\QX\\REM");
  // Only the last redirection is one; a caller's ">" stays a plain word.
  EXPECT_EQ(ok.commandLine, "ECHOARGS x >C:\\QX\\CONFIG.INI");
  EXPECT_EQ(ok.output, "C:\\OUTPUT.$$$");
  // Case does not matter in the output name, and the command keeps its own.
  EXPECT_EQ(ParseBatchFile({"cd C:\\", "qth jn48kp>c:\\output.$$$"}).commandLine, "qth jn48kp");
  const std::vector<Words> refused = {
      {"cd C:\\"},
      {"cd C:\\", "QTH JN48KP>C:\\OUTPUT.$$$", "DEL C:\\QX\\CONFIG.INI"},
      {"del x", "QTH JN48KP>C:\\OUTPUT.$$$"},
      {"cd ", "QTH JN48KP>C:\\OUTPUT.$$$"},
      {"cd C:\\", "QTH JN48KP>C:\\QX\\CONFIG.INI"},
      {"cd C:\\", "QTH JN48KP"},
      {"cd C:\\", ">C:\\OUTPUT.$$$"},
  };
  // An empty error means accepted, so each refused form must set one; its wording is left open.
  for (const Words& lines : refused) EXPECT_NE(ParseBatchFile(lines).error, "") << lines.back();
}

}  // namespace
}  // namespace qx::channel
