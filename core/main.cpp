// The station program: the command line, the terminal, then start-up, main
// loop and shutdown; the exit code tells the outer start procedure why the
// station ended.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/exit_reports.h"
#include "core/first_run.h"
#include "core/station_run.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "platform/stop_signals.h"
#include "settings/station_settings.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"
#ifdef QX_TEST_FAULTS
#include "tests/e2e/fault_trigger.h"
#endif

int main(int argc, char** argv) {
  using namespace qx;
  const core::CommandLine line = core::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "qx: %s\n\n%s", line.error.c_str(), core::UsageText().c_str());
    return core::kExitFatal;
  }
  if (line.help) {
    std::fputs(core::UsageText().c_str(), stdout);
    return core::kExitNormal;
  }
  if (line.version) {
    std::fputs(core::VersionText().c_str(), stdout);
    return core::kExitNormal;
  }
  dos::MapDrivesFromEnvironment();
  for (const std::string& d : line.drives) dos::MapDriveOption(d);
  // A station with no folder at all gets one from the template; a folder
  // that exists, even one without its settings file, is the operator's.
  const std::string stationDirectory = StationSettings{}.stationDirectory;
  if (line.init || !core::StationFolderExists(stationDirectory)) {
    const std::vector<std::string> templates =
        core::TemplateCandidates(dos::ProgramDirectory(), dos::GetEnv("QX_TEMPLATE"));
    const core::StationInitOutcome made = core::CreateStationFolder(stationDirectory, templates);
    // Without --init a folder that appeared meanwhile is simply started on.
    if (line.init || made.result != core::StationInit::kExists) {
      std::fprintf(stderr, "qx: %s\n", core::DescribeStationInit(stationDirectory, made, templates).c_str());
      if (made.result != core::StationInit::kCreated) return core::kExitFatal;
      if (line.init) return core::kExitNormal;
    }
  }
  if (line.heapKb != 0) platform::TheHeap().Resize(line.heapKb * 1024u);
  core::InstallExitHandlers();

  platform::Poller& poller = platform::ThePoller();
  tk::TerminalBackend terminal(poller);
  if (!terminal.Ok()) {
    std::fprintf(stderr, "qx: %s\n", terminal.Error().c_str());
    return core::kExitFatal;
  }
  core::SetScreenRelease([&terminal] { terminal.Close(); });
  tk::Toolkit tk(terminal, poller);
  // A terminal that goes away ends the station as SIGHUP does.
  platform::CatchStopSignals(poller);
  tk.Input().SetHangup([] { platform::NoteStop(SIGHUP); });
  std::unique_ptr<platform::SoundSink> sink = platform::OpenSoundSink();

  int exitCode = core::kExitNormal;
  {
    core::StationRun run(tk, *sink, poller);
    run.StartUp(line.configName);
    run.FinishScreen();
#ifdef QX_TEST_FAULTS
    testing::ArmFaultTrigger(tk);
#endif
    exitCode = run.Shutdown(run.MainLoop());
  }
  core::SetScreenRelease({});
  terminal.Close();
  platform::ReleaseStopSignals();
  if (const int sig = platform::StopSignal(); sig != 0)
    std::fprintf(stderr, "qx: ended by signal %d (%s)\n", sig, strsignal(sig));
  return exitCode;
}
