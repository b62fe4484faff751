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
#include <iterator>
#include <string>

#include "core/station_run.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"
#include "bench/cpu_time.h"

namespace fs = std::filesystem;

namespace {

using qx::bench::CpuSeconds;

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
  int presents = 0;
  {
    core::StationRun run(tk, silence);
    run.StartUp("");
    run.FinishScreen();
    platform::Clock& clock = platform::TheClock();
    // With callers, the measure starts once they have had time to connect
    // and be greeted: what counts is the quiet connection, not the greeting.
    const std::int64_t warmUp = callers > 0 ? 20000 : 0;
    const std::int64_t begin = clock.MonotonicMs() + warmUp;
    const std::int64_t end = begin + static_cast<std::int64_t>(seconds * 1000);
    bool started = warmUp == 0, pushed = false;
    double cpu0 = CpuSeconds();
    int presents0 = 0;
    std::uint64_t passes0 = 0;
    tk.Input().AddDeadline([&] { return pushed ? -1 : started ? end : begin; });
    auto idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      if (!started && clock.MonotonicMs() >= begin) {
        started = true;
        cpu0 = CpuSeconds();
        presents0 = display.Presents();
        passes0 = run.Scheduler().passes;
      }
      if (!pushed && clock.MonotonicMs() >= end) {
        pushed = true;
        tk.Input().Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const int code = run.MainLoop();
    cpu = CpuSeconds() - cpu0;
    wall = static_cast<double>(clock.MonotonicMs() - begin) / 1000.0;
    presents = display.Presents() - presents0;
    passes = run.Scheduler().passes - passes0;
    exitCode = run.Shutdown(code);
  }
  // Each caller's log says whether it got the mailbox's prompt.
  int greeted = 0;
  for (int n = 1; n <= callers && n <= 4; ++n) {
    std::ifstream log(drive / "QX" / ("DL" + std::to_string(n) + "QQ.LOG"));
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    if (text.find("pass expect") != std::string::npos) ++greeted;
  }
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  std::printf("station idle with %d quiet callers connected: %.1f s wall, %.3f s CPU, %.3f %% of a core, %llu update passes, %d screen updates\n",
              greeted, wall, cpu, 100.0 * cpu / wall, static_cast<unsigned long long>(passes), presents);
  return exitCode;
}
