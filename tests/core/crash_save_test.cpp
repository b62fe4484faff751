// The files the station saves at its end survive a kill at any moment: the
// station is killed (SIGKILL) before each system call of the saves of its
// shutdown in turn, and every time the next start comes up with its
// settings and its layout, as they were before that shutdown or after it.
// A start after a damaged file recovers it from its copy with a notice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "messages/message_display.h"
#include "platform/safe_save.h"
#include "screen/acoustic_signals.h"
#include "screen/screen_layouts.h"
#include "tests/host_files.h"
#include "tests/core/in_child.h"
#include "tests/core/template_drive.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;

constexpr int kChanged = 42;

TEST(CrashSafeSaves, AKillAtAnyStepOfTheShutdownLeavesAStationThatStarts) {
  TemplateDrive drive("crashsave");
  const std::string settingsBefore = Slurp(drive.Station() / "CONFIG.INI");
  const std::string layoutBefore = Slurp(drive.Station() / "DEFAULT.scr");
  int steps = 0;
  for (int killAt = 0;; ++killAt) {
    // Every round begins from the template's files.
    std::ofstream(drive.Station() / "CONFIG.INI", std::ios::binary) << settingsBefore;
    std::ofstream(drive.Station() / "DEFAULT.scr", std::ios::binary) << layoutBefore;
    const int ended = InChild([killAt] {
      HeadlessStation station;
      station.run.TheStation().settings.screensaver = kChanged;
      station.run.TheStation().layouts->SetDescription("changed before the kill");
      int step = 0;
      platform::SetSaveStepHook([&step, killAt](platform::SaveStep, const std::string&) {
        if (step++ == killAt) raise(SIGKILL);
      });
      station.run.Shutdown(kExitNormal);
      return 0;
    });
    const bool killed = WIFSIGNALED(ended) && WTERMSIG(ended) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(ended) && WEXITSTATUS(ended) == 0)) << "round " << killAt << ": " << ended;

    const int started = InChild([killed] {
      HeadlessStation station;
      const Station& s = station.run.TheStation();
      const bool changed = s.settings.screensaver == kChanged;
      const std::string& description = s.layouts->Description();
      const bool layoutChanged = description == "changed before the kill";
      if (!changed && s.settings.screensaver != 0) return 3;  // the template's
      if (!layoutChanged && description.empty()) return 4;
      // Without a kill both saves are done.
      if (!killed && !(changed && layoutChanged)) return 5;
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(started) && WEXITSTATUS(started) == 0)
        << "start after a kill at step " << killAt << ": status " << started;
    if (!killed) {
      steps = killAt;
      break;
    }
  }
  // Both saves have their steps: layout and settings, each at least the
  // temporary, a write, sync, close, the backup, the rename and the folder.
  EXPECT_GE(steps, 2 * 8);
}

// What an earlier kill or a crash of the disk left: the file is missing or
// empty while its temporary or its backup is whole.
TEST(CrashSafeSaves, AStartRecoversDamagedFilesFromTheirCopiesWithANotice) {
  TemplateDrive drive("recover");
  const fs::path station = drive.Station();
  const std::string settings = Slurp(station / "CONFIG.INI");
  const std::string layout = Slurp(station / "DEFAULT.scr");
  // The settings gone between two renames, their new text in the temporary;
  // the layout cut short, its previous version in the backup.
  fs::rename(station / "CONFIG.INI", station / "CONFIG.INI.$$$");
  std::ofstream(station / "DEFAULT.bak", std::ios::binary) << layout;
  std::ofstream(station / "DEFAULT.scr", std::ios::binary) << layout.substr(0, 60);

  const int started = InChild([] {
    HeadlessStation station;
    // The notices go to the message line one after the other.
    std::string notices = screen::TheSignals().Line().text;
    for (const std::string& queued : station.run.TheStation().notices->Queue()) notices += "\n" + queued;
    const bool settingsNoticed =
        notices.find("CONFIG.INI was damaged or missing; restored from CONFIG.INI.$$$") != std::string::npos;
    const bool layoutNoticed = notices.find("DEFAULT.scr was damaged or missing; restored from DEFAULT.bak") !=
                               std::string::npos;
    if (!settingsNoticed || !layoutNoticed) {
      std::fprintf(stderr, "notices: %s\n", notices.c_str());
      return 3;
    }
    return 0;
  });
  EXPECT_TRUE(WIFEXITED(started) && WEXITSTATUS(started) == 0) << started;
  EXPECT_EQ(Slurp(station / "CONFIG.INI"), settings);
  EXPECT_EQ(Slurp(station / "DEFAULT.scr"), layout);
  EXPECT_EQ(Slurp(station / "DEFAULT.BAD"), layout.substr(0, 60));

  // A settings file the operator left without a key is no crash: it keeps
  // its error, and the backup does not replace it.
  std::string edited = settings;
  edited.erase(edited.find("DoIntro="), std::string("DoIntro=0\r\n").size());
  std::ofstream(station / "CONFIG.INI", std::ios::binary) << edited;
  std::ofstream(station / "CONFIG.BAK", std::ios::binary) << settings;
  const int refused = InChild([] {
    HeadlessStation station;
    return 0;
  });
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused;
  EXPECT_EQ(Slurp(station / "CONFIG.INI"), edited);

  // A settings file that is missing with no copy still stops the start.
  fs::remove(station / "CONFIG.INI");
  fs::remove(station / "CONFIG.INI.$$$");
  fs::remove(station / "CONFIG.BAK");
  const int stopped = InChild([] {
    HeadlessStation station;
    return 0;
  });
  EXPECT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 1) << stopped;
}

}  // namespace
}  // namespace qx::core
