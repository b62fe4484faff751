#include "platform/safe_save.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/platform/temp_drive.h"

namespace qx::platform {
namespace {

namespace fs = std::filesystem;
using SafeSaveTest = qx::testing::TempDrive;

TEST_F(SafeSaveTest, ReplacesTheFileAndKeepsThePreviousOneAsBackup) {
  Put("Config.ini", "first\r\n");
  chmod((root_ + "/Config.ini").c_str(), 0640);
  ASSERT_EQ(SafeSave("C:\\CONFIG.INI", "second\r\n", "C:\\CONFIG.BAK"), dos::kOk);
  ASSERT_EQ(SafeSave("C:\\CONFIG.INI", "third\r\n", "C:\\CONFIG.BAK"), dos::kOk);
  // The name keeps the operator's spelling and permissions; the backup is
  // the file before the last save; nothing else is left behind.
  EXPECT_EQ(Slurp(root_ + "/Config.ini"), "third\r\n");
  EXPECT_EQ(Slurp(root_ + "/CONFIG.BAK"), "second\r\n");
  EXPECT_EQ(fs::status(root_ + "/Config.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_)) ++entries;
  EXPECT_EQ(entries, 2);
  // A new file has no previous version to keep.
  ASSERT_EQ(SafeSave("C:\\NEW.SCR", "layout", "C:\\NEW.BAK"), dos::kOk);
  EXPECT_EQ(Slurp(root_ + "/NEW.SCR"), "layout");
  EXPECT_FALSE(fs::exists(root_ + "/NEW.BAK"));
}

TEST_F(SafeSaveTest, AFailedSaveLeavesTheOldFile) {
  Put("KEEP.INI", "old");
  chmod((root_ + "/KEEP.INI").c_str(), 0444);
  EXPECT_EQ(SafeSave("C:\\KEEP.INI", "new"), dos::kAccessDenied);
  EXPECT_EQ(Slurp(root_ + "/KEEP.INI"), "old");
  EXPECT_NE(SafeSave("C:\\NODIR\\X.INI", "new"), dos::kOk);

  // A disk that fills up midway: the write error is seen, the old file
  // stays and the temporary goes.
  Put("BIG.INI", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(SafeSave("C:\\BIG.INI", std::string(200000, 'x')) == dos::kOk ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_EQ(Slurp(root_ + "/BIG.INI"), "old");
  EXPECT_FALSE(fs::exists(root_ + "/BIG.INI.$$$"));
}

// The save is killed before each of its system calls in turn: every time
// the file is there whole, old or new, and so is a backup once the first
// save made one.
TEST_F(SafeSaveTest, AKillAtAnyStepLeavesAWholeFile) {
  const std::string before = "before\r\n" + std::string(100000, 'a');
  const std::string after = "after\r\n" + std::string(150000, 'b');
  int steps = 0;
  for (int killAt = 0;; ++killAt) {
    Put("STATUS.QX", before);
    Put("STATUS.BAK", "older");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int step = 0;
      SetSaveStepHook([&step, killAt](SaveStep, const std::string&) {
        if (step++ == killAt) raise(SIGKILL);
      });
      _exit(SafeSave("C:\\STATUS.QX", after, "C:\\STATUS.BAK") == dos::kOk ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string file = Slurp(root_ + "/STATUS.QX");
    const std::string backup = Slurp(root_ + "/STATUS.BAK");
    EXPECT_TRUE(file == before || file == after) << "killed at step " << killAt;
    EXPECT_TRUE(backup == "older" || backup == before) << "killed at step " << killAt;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(file, after);
      EXPECT_EQ(backup, before);
      steps = killAt;
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    // The next save clears what the killed one left.
    ASSERT_EQ(SafeSave("C:\\STATUS.QX", after, "C:\\STATUS.BAK"), dos::kOk);
    EXPECT_EQ(Slurp(root_ + "/STATUS.QX"), after);
    EXPECT_FALSE(fs::exists(root_ + "/STATUS.QX.$$$"));
    EXPECT_FALSE(fs::exists(root_ + "/STATUS.BAK.$$$")) << "killed at step " << killAt;
  }
  // create, write, sync, close, link, rename the backup, rename, sync the folder
  EXPECT_EQ(steps, 8);
}

TEST_F(SafeSaveTest, RecoversAMissingOrDamagedFileFromAWholeCopy) {
  const auto whole = [](std::string_view b) { return b.size() >= 4 && b.substr(b.size() - 2) == "\r\n"; };
  const std::vector<std::string> copies = {"C:\\A.INI.$$$", "C:\\A.BAK"};
  struct Case {
    const char* name;
    std::optional<std::string> file, temporary, backup;
    std::string used, result;
    std::optional<std::string> kept;  // A.BAD
  } cases[] = {
      {"whole file", "file\r\n", "temp\r\n", "back\r\n", "", "file\r\n", {}},
      {"missing, whole temporary", {}, "temp\r\n", "back\r\n", "C:\\A.INI.$$$", "temp\r\n", {}},
      {"empty, cut temporary", "", "tem", "back\r\n", "C:\\A.BAK", "back\r\n", {}},
      {"cut, kept aside", "fi", {}, "back\r\n", "C:\\A.BAK", "back\r\n", "fi"},
      {"missing, no copy", {}, {}, {}, "", "", {}},
      {"damaged, damaged copies", "x", "y", "z", "", "x", {}},
  };
  for (const Case& c : cases) {
    for (const char* n : {"A.INI", "A.INI.$$$", "A.BAK", "A.BAD"}) fs::remove(root_ + "/" + n);
    if (c.file) Put("A.INI", *c.file);
    if (c.temporary) Put("A.INI.$$$", *c.temporary);
    if (c.backup) Put("A.BAK", *c.backup);
    EXPECT_EQ(RecoverFile("C:\\A.INI", copies, whole, whole), c.used) << c.name;
    EXPECT_EQ(Slurp(root_ + "/A.INI"), c.result) << c.name;
    EXPECT_EQ(fs::exists(root_ + "/A.BAD"), c.kept.has_value()) << c.name;
    if (c.kept) {
      EXPECT_EQ(Slurp(root_ + "/A.BAD"), *c.kept) << c.name;
    }
  }
}

}  // namespace
}  // namespace qx::platform
