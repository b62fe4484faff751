// The state files across a restart of the station on its template: what
// the operator and the callers left comes back, a kill at any moment of the
// saves leaves a state that loads, and a damaged file gives way to its
// backup with a notice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "channel/input_line.h"
#include "messages/message_display.h"
#include "platform/clock.h"
#include "platform/safe_save.h"
#include "screen/acoustic_signals.h"
#include "settings/state/state_format.h"
#include "tests/host_files.h"
#include "tests/core/in_child.h"
#include "tests/core/template_drive.h"

namespace qx::core {
namespace {

namespace fs = std::filesystem;

using qx::testing::Slurp;

// The exit code has a meaning only after a normal exit, so a child ended by a signal matches no
// code.
bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Joins the notice on the signal line with those still queued, so a search finds a notice whether
// or not its turn to be shown has come.
std::string Notices(HeadlessStation& station) {
  std::string notices = screen::TheSignals().Line().text;
  for (const std::string& queued : station.run.TheStation().notices->Queue()) notices += "\n" + queued;
  return notices;
}

// Fills one station with state, shuts it down, and compares a second station started on the same
// drive. The first lives in its own block, so it is destroyed before the second starts.
TEST(StationState, ABusyStationComesBackAsItWas) {
  TemplateDrive drive("state-busy");
  const platform::DosDateTime longAgo = platform::PackDateTime({2001, 1, 1, 0, 0, 0});
  {
    HeadlessStation station;
    Station& st = station.run.TheStation();
    channel::ChannelRecord& c1 = *channel::TheChannelTable().Channel(1);
    // The literal is split because a hex escape takes in every hex digit after it, and the f of
    // "from" is one.
    c1.AddLine("\x65" "from the caller");
    channel::InputLine& in = *c1.inputLine;
    in.ClearLines();
    for (int i = 1; i <= 10; ++i) in.AddLine("line " + std::to_string(i));
    // Row 7 of ten lines is neither the first nor the last, so a cursor merely reset at start-up
    // would not pass.
    in.row = 7;
    in.column = 4;
    st.notepad.ClearLines();
    st.notepad.AppendLine("alpha");
    st.notepad.AppendLine("beta");
    st.notepad.MoveTo(2, 3);
    st.notepad.modified = true;
    st.notepad.fileName = "C:\\QX\\NOTES.TXT";
    tnc::SpySlot& slot = st.spy[2];
    slot.active = true;
    slot.spyPort = 1;
    slot.callA = "DB0ABC";
    slot.callB = "DL1XYZ";
    slot.lastActivity = longAgo;
    slot.AddRecord(tnc::kSpyFromA, 3, "what they said");
    tnc::TimedEntry e;
    e.name = "BEACON";
    e.type = tnc::kTypeInterval;
    e.interval = 30;
    e.channel = 1;
    st.timed.SetEntries({e});
    st.traffic.SetLastSource(3);
    // The console's caller, its script waiting for an answer.
    st.console.remoteCall = "DL2ASK";
    st.console.resumeScript = "C:\\QX\\COMMAND\\ASK.CMD";
    st.console.scriptWait = 1;
    st.console.scriptLine = 4;
    st.console.user.name = "Asker";
    st.console.AddLine("\x66" "Your name?");
    st.heard.HeardUpdate(1, "DL4HRD");
    // The same call heard twice makes one entry with a count of 2, which tells a restored count
    // from a fresh entry's.
    st.heard.HeardUpdate(1, "DL4HRD");
    st.historyLog.AddLine("\x6d" "DL2ASK (console)");
    station.run.Shutdown(kExitNormal);
  }
  ASSERT_TRUE(fs::exists(drive.Station() / "STATUS.QX"));
  ASSERT_TRUE(fs::exists(drive.Station() / "SCRIPT.QX"));
  HeadlessStation station;
  Station& st = station.run.TheStation();
  channel::ChannelRecord& c1 = *channel::TheChannelTable().Channel(1);
  bool seen = false;
  // Searches all lines, so the test does not depend on where the line stands among others in the
  // channel.
  for (std::size_t i = 0; i < c1.LineCount(); ++i) seen |= c1.LineText(i) == "\x65" "from the caller";
  EXPECT_TRUE(seen);
  ASSERT_EQ(c1.inputLine->LineCount(), 10u);
  EXPECT_EQ(c1.inputLine->row, 7);
  EXPECT_EQ(c1.inputLine->column, 4);
  ASSERT_EQ(st.notepad.Lines(), 2);
  EXPECT_EQ(st.notepad.Line(2), "beta");
  EXPECT_EQ(st.notepad.line, 2);
  EXPECT_EQ(st.notepad.column, 3);
  EXPECT_TRUE(st.notepad.modified);
  EXPECT_EQ(st.notepad.fileName, "C:\\QX\\NOTES.TXT");
  const tnc::SpySlot& slot = st.spy[2];
  EXPECT_TRUE(slot.active);
  EXPECT_EQ(slot.callA, "DB0ABC");
  EXPECT_EQ(slot.callB, "DL1XYZ");
  EXPECT_NE(slot.lastActivity, longAgo) << "a restored slot times out from the restart";
  ASSERT_GE(slot.LineCount(), 1u);
  EXPECT_EQ(slot.LineText(slot.LineCount() - 1), "\x65what they said");
  ASSERT_EQ(st.timed.Entries().size(), 1u);
  EXPECT_EQ(st.timed.Entries()[0].name, "BEACON");
  EXPECT_EQ(st.timed.Entries()[0].interval, 30);
  EXPECT_EQ(st.traffic.LastSource(), 3);
  EXPECT_EQ(st.console.remoteCall, "DL2ASK");
  EXPECT_EQ(st.console.resumeScript, "C:\\QX\\COMMAND\\ASK.CMD");
  EXPECT_EQ(st.console.scriptWait, 1);
  EXPECT_EQ(st.console.scriptLine, 4);
  EXPECT_EQ(st.console.user.name, "Asker");
  // LastLine gives null for an empty buffer. The empty string then makes the check fail without a
  // crash.
  EXPECT_EQ(st.console.LastLine() != nullptr ? *st.console.LastLine() : "", "\x66" "Your name?");
  EXPECT_EQ(st.historyLog.LastLine() != nullptr ? *st.historyLog.LastLine() : "", "\x6d" "DL2ASK (console)");
  // The heard list's entries, not only its lines, with their count.
  ASSERT_FALSE(st.heard.Entries().empty());
  EXPECT_EQ(st.heard.Entries().back().call, "DL4HRD");
  EXPECT_EQ(st.heard.Entries().back().count, 2);
  // A second save keeps the first as the backup.
  const std::string first = Slurp(drive.Station() / "STATUS.QX");
  station.run.Shutdown(kExitNormal);
  EXPECT_EQ(Slurp(drive.Station() / "STATUS.BAK"), first);
  EXPECT_TRUE(fs::exists(drive.Station() / "SCRIPT.BAK"));
}

// Written with one channel more than is configured now: the surplus block
// is dropped, and the last channel keeps its own state.
TEST(StationState, SurplusChannelsAndPortsAreDropped) {
  TemplateDrive drive("state-surplus");
  {
    HeadlessStation station;
    state::StatusImage image = station.run.State().Capture();
    const std::size_t channels = image.channels.size();
    // Calling back() on an empty vector is undefined, so the test stops here if there are no
    // channels.
    ASSERT_GE(channels, 1u);
    image.channels.back().block.textDir = "C:\\QX\\LAST";
    image.channels.back().lines = {"\x65last channel"};
    state::ChannelState extra;
    extra.block.textDir = "C:\\QX\\SURPLUS";
    extra.lines = {"\x65surplus"};
    image.channels.push_back(extra);
    state::PortState port;
    port.lines = {"\x65surplus port"};
    image.ports.push_back(port);
    station.run.Shutdown(kExitNormal);
    // Saved after the shutdown, which writes STATUS.QX itself and would otherwise overwrite the
    // edited image.
    ASSERT_EQ(platform::SafeSave(station.run.State().StatusPath(), state::EncodeStatus(image)), 0);
  }
  HeadlessStation station;
  // Channels are numbered from 1, so the count is also the last channel's number.
  const int n = channel::TheChannelTable().Count();
  channel::ChannelRecord& last = *channel::TheChannelTable().Channel(n);
  EXPECT_EQ(last.textDir, "C:\\QX\\LAST");
  EXPECT_EQ(last.LastLine() != nullptr ? *last.LastLine() : "", "\x65last channel");
  for (const auto& p : station.run.TheStation().portBuffers)
    for (std::size_t i = 0; i < p->LineCount(); ++i) EXPECT_NE(p->LineText(i), "\x65surplus port");
  station.run.Shutdown(kExitNormal);
}

TEST(StationState, ADamagedStatusFileGivesWayToItsBackupWithANotice) {
  TemplateDrive drive("state-damaged");
  const fs::path station = drive.Station();
  // Two saves: the first one's notepad is in the backup.
  for (const char* text : {"the backup's", "the newest"}) {
    HeadlessStation s;
    s.run.TheStation().notepad.ClearLines();
    s.run.TheStation().notepad.AppendLine(text);
    s.run.Shutdown(kExitNormal);
  }
  const std::string newest = Slurp(station / "STATUS.QX");
  const std::string backup = Slurp(station / "STATUS.BAK");
  std::ofstream(station / "STATUS.QX", std::ios::binary) << newest.substr(0, newest.size() / 2);
  // The child starts the station but does not call Shutdown, so the files compared afterwards show
  // what start-up did to them. Its exit code names the failed check: 3 for the wrong notepad, 4
  // for a missing notice.
  const int restored = InChild([] {
    HeadlessStation s;
    if (s.run.TheStation().notepad.Line(1) != "the backup's") return 3;
    if (Notices(s).find("STATUS.QX was damaged or missing; restored from STATUS.BAK") == std::string::npos) {
      std::fprintf(stderr, "notices: %s\n", Notices(s).c_str());
      return 4;
    }
    return 0;
  });
  EXPECT_TRUE(ExitedWith(restored, 0)) << restored;
  EXPECT_EQ(Slurp(station / "STATUS.QX"), backup);
  // The damaged bytes are kept under another name, and the backup's content takes their place.
  EXPECT_EQ(Slurp(station / "STATUS.BAD"), newest.substr(0, newest.size() / 2));

  // Both damaged: the station starts from its settings and says so.
  std::ofstream(station / "STATUS.QX", std::ios::binary) << "garbage";
  std::ofstream(station / "STATUS.BAK", std::ios::binary) << "more garbage";
  const int refused = InChild([] {
    HeadlessStation s;
    // The backup's text is still in no readable file, so finding it here would mean that stale
    // state was used.
    if (s.run.TheStation().notepad.Line(1) == "the backup's") return 3;
    if (Notices(s).find("STATUS.QX was damaged and not used") == std::string::npos) return 4;
    return 0;
  });
  EXPECT_TRUE(ExitedWith(refused, 0)) << refused;
}

// Fifty shutdowns, each killed at another system call of the state saves
// (or not at all): every start after them reads a whole state, the one of
// the last save that got its file in place.
TEST(StationState, AKillAtAnyMomentOfFiftyShutdownsLeavesAStateThatLoads) {
  TemplateDrive drive("state-kill");
  constexpr int kRounds = 50;
  int lastWhole = -1;  // the last round whose save ended without a kill
  int saveSteps = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Round 0 runs with -1, which no step matches, and so counts the steps. Later rounds go
    // through the kill points in turn: with 12 steps, round 1 dies at step 1, round 12 gets 12,
    // which is past the last step 11, and ends whole, and round 13 dies at step 0.
    const int killAt = saveSteps == 0 ? -1 : round % (saveSteps + 1);
    // The state found may not be older than the last whole save. It may be as new as the previous
    // round, because a killed save may already have put its file in place.
    const int lower = lastWhole;
    const int upper = round - 1;
    // Empties the output buffers, so that the child does not inherit pending text and print it a
    // second time.
    std::fflush(nullptr);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      HeadlessStation station;
      Station& st = station.run.TheStation();
      const std::string text = st.notepad.Line(1);
      // A notice about this file would mean that start-up found it damaged or missing, which a
      // kill during a save must not cause.
      if (Notices(station).find("STATUS.QX") != std::string::npos) _exit(3);
      if (upper >= 0) {
        // Text without the "round " prefix gives -2, which is below every allowed lower bound,
        // even the initial -1.
        const int got = text.rfind("round ", 0) == 0 ? std::atoi(text.c_str() + 6) : -2;
        if (got < lower || got > upper) _exit(4);
      }
      st.notepad.ClearLines();
      st.notepad.AppendLine("round " + std::to_string(round));
      int step = 0;
      // Counts only steps on the two state files, so other files saved during shutdown do not
      // shift the kill points.
      platform::SetSaveStepHook([&step, killAt, &pipes](platform::SaveStep, const std::string& host) {
        if (host.find("STATUS.") == std::string::npos && host.find("SCRIPT.") == std::string::npos) return;
        // SIGKILL cannot be caught, so no destructor or handler tidies up after it. It comes
        // before the write, so a step that kills is not counted.
        if (step++ == killAt) raise(SIGKILL);
        [[maybe_unused]] const ssize_t n = write(pipes[1], "s", 1);
      });
      station.run.Shutdown(kExitNormal);
      // Leaves without running destructors or exit handlers, which belong to the parent's test
      // run.
      _exit(0);
    }
    // The read loop below ends only when no write end is open. The parent's copy must go, and the
    // child's closes when it exits or is killed.
    close(pipes[1]);
    int steps = 0;
    char c;
    while (read(pipes[0], &c, 1) == 1) ++steps;
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Codes 3 and 4 from the child's checks stop the test here, since only a kill or a clean exit
    // is accepted.
    ASSERT_TRUE(killed || ExitedWith(status, 0)) << "round " << round << ": status " << status;
    if (!killed) {
      lastWhole = round;
      // Only whole rounds give a full count. Keeping the largest lets later rounds reach steps
      // that an earlier save did not have.
      saveSteps = std::max(saveSteps, steps);
    }
  }
  // Both files, each with its temporary, writes, syncs, backup and rename.
  EXPECT_GE(saveSteps, 2 * 6);
}

}  // namespace
}  // namespace qx::core
