// CPU of the running station with nothing on the air: the station starts on
// its template (a simulated channel without stations) on a headless screen
// and runs its main loop for the given seconds (default 60), then Alt-X.
// With CALLERS (1..4), that many simulated stations connect to the mailbox
// at the start and stay connected without a word.
// Goal: under 1 % of one core, with callers as without.
// usage: bench_station_idle [SECONDS [TEMPLATE_DIR [CALLERS]]]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/station_run.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const fs::path templ = argc > 2 ? fs::path(argv[2]) : fs::path(dos::ProgramDirectory()) / "../../data/station";
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-idle-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX");
  fs::copy(templ, drive / "QX", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(drive / "QX" / "CMakeFiles");
  const int callers = argc > 3 ? std::atoi(argv[3]) : 0;
  {
    std::ofstream sim(drive / "QX" / "STATIONS.SIM");
    sim << "channel bitrate 1200\r\n";
    for (int n = 1; n <= callers && n <= 4; ++n) {
      const std::string call = "DL" + std::to_string(n) + "QQ";
      std::ofstream(drive / "QX" / (call + ".DLG")) << "expect 60 N0CALL> \r\nwait 86400\r\n";
      sim << "dialogue " << call << " target * after 1 script " << call << ".DLG log " << call << ".LOG\r\n";
    }
  }
  dos::MapDrive('C', drive.string());

  platform::Poller& poller = platform::ThePoller();
  tk::HeadlessBackend display(50);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  int exitCode = 0;
  double cpu = 0, wall = 0;
  std::uint64_t passes = 0;
  {
    core::StationRun run(tk, silence);
    run.StartUp("");
    run.FinishScreen();
    platform::Clock& clock = platform::TheClock();
    const std::int64_t start = clock.MonotonicMs();
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1000);
    bool pushed = false;
    tk.Input().AddDeadline([&] { return pushed ? -1 : end; });
    auto idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      if (!pushed && clock.MonotonicMs() >= end) {
        pushed = true;
        tk.Input().Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const double cpu0 = CpuSeconds();
    const int code = run.MainLoop();
    cpu = CpuSeconds() - cpu0;
    wall = static_cast<double>(clock.MonotonicMs() - start) / 1000.0;
    passes = run.Scheduler().passes;
    exitCode = run.Shutdown(code);
  }
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  std::printf("station idle with %d quiet callers: %.1f s wall, %.3f s CPU, %.3f %% of a core, %llu update passes, %d screen updates\n",
              callers, wall, cpu, 100.0 * cpu / wall, static_cast<unsigned long long>(passes), display.Presents());
  return exitCode;
}
