// Whether the station keeps up with a busy channel it only watches. On an
// unlimited simulated channel (no air time), callers talk to a mailbox as
// fast as their links allow; the station's monitor shows every frame, the
// heard list counts them and AutoSpy follows each caller in a spy slot
// with its file. The station runs its main loop for the given seconds on a
// headless screen, then Alt-X.
// Printed: frames the TNC's monitor took, frames the station fetched, the
// ones the TNC had to drop because the station was too slow (goal: none),
// spy lines, and the station's CPU per thousand frames.
// usage: bench_monitor_load [SECONDS [CALLERS [DELAY_MS [TEMPLATE_DIR]]]]
// DELAY_MS is the channel's delay per frame (default 2).
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/station.h"
#include "core/station_run.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "tnc/emulator_port.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/port_record.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"
#include "bench/cpu_time.h"

namespace fs = std::filesystem;

namespace {

using qx::bench::CpuSeconds;

// The built-in emulator behind port 1.
qx::emulator::Tnc* EmulatorOf(int port) {
  auto* p = dynamic_cast<qx::tnc::TfpcxPort*>(qx::tnc::ThePortTable().Port(port));
  auto* d = p != nullptr ? dynamic_cast<qx::tnc::EmulatorDriver*>(p->driver()) : nullptr;
  return d != nullptr ? &d->emulator().tnc() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
  const int callers = argc > 2 ? std::max(1, std::min(8, std::atoi(argv[2]))) : 4;
  const int delay = argc > 3 ? std::max(0, std::atoi(argv[3])) : 2;
  const fs::path templ = argc > 4 ? fs::path(argv[4]) : fs::path(dos::ProgramDirectory()) / "../../data/station";
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-monitor-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX");
  fs::copy(templ, drive / "QX", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(drive / "QX" / "CMakeFiles");
  std::string autoSpy;
  {
    std::ofstream sim(drive / "QX" / "STATIONS.SIM");
    sim << "channel bitrate 0 delay " << delay << "\r\nmailbox DB0BOX text Welcome\r\n";
    for (int n = 1; n <= callers; ++n) {
      const std::string call = "DL" + std::to_string(n) + "CHT";
      autoSpy += call + " ";
      std::ofstream dialogue(drive / "QX" / (call + ".DLG"));
      dialogue << "expect 30 DB0BOX> \r\n";
      for (int i = 0; i < 4000; ++i) dialogue << (i % 2 ? "send L\r\nexpect 30 DB0BOX> \r\n" : "send I\r\nexpect 30 DB0BOX> \r\n");
      sim << "dialogue " << call << " target DB0BOX after 1 script " << call << ".DLG log " << call << ".LOG\r\n";
    }
  }
  // AutoSpy follows every caller.
  {
    const fs::path ini = drive / "QX" / "CONFIG.INI";
    std::ifstream in(ini, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t at = text.find("AutoSpy=");
    if (at != std::string::npos) text.insert(at + 8, autoSpy);
    std::ofstream(ini, std::ios::binary) << text;
  }
  dos::MapDrive('C', drive.string());

  platform::Poller& poller = platform::ThePoller();
  tk::HeadlessBackend display(50);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  double cpu = 0, wall = 0;
  std::uint64_t heard = 0, dropped = 0, fetched = 0, spyLines = 0;
  std::size_t heardEntries = 0;
  {
    core::StationRun run(tk, silence);
    run.StartUp("");
    run.FinishScreen();
    platform::Clock& clock = platform::TheClock();
    const std::int64_t begin = clock.MonotonicMs();
    const std::int64_t end = begin + static_cast<std::int64_t>(seconds * 1000);
    const double cpu0 = CpuSeconds();
    const std::uint32_t frames0 = tnc::TheMonitorSettings().frames;
    tk::KeyInput& input = tk.Input();
    const tk::KeyInput::IdleHook idle = input.Idle();
    bool pushed = false;
    input.SetIdle([&]() {
      if (!pushed && clock.MonotonicMs() >= end) {
        pushed = true;
        cpu = CpuSeconds() - cpu0;
        wall = static_cast<double>(clock.MonotonicMs() - begin) / 1000.0;
        fetched = tnc::TheMonitorSettings().frames - frames0;
        if (emulator::Tnc* t = EmulatorOf(1)) {
          heard = t->FramesMonitored();
          dropped = t->MonitorDropped();
        }
        core::Station& s = run.TheStation();
        for (int i = 0; i < core::Station::kSpySlots; ++i) spyLines += s.spy[static_cast<std::size_t>(i)].LineCount();
        heardEntries = s.heard.Entries().size();
        input.Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const int wake = input.AddDeadline([&clock] { return clock.MonotonicMs() + 200; });
    run.Shutdown(run.MainLoop());
    input.RemoveDeadline(wake);
  }
  std::error_code ignored;
  fs::remove_all(drive, ignored);
  std::printf("monitor load: %d callers on an unlimited channel with %d ms delay, %.1f s\n", callers, delay, wall);
  std::printf("  frames the TNC monitored   %llu\n", static_cast<unsigned long long>(heard));
  std::printf("  frames the station fetched %llu (%.0f per second)\n", static_cast<unsigned long long>(fetched),
              wall > 0 ? static_cast<double>(fetched) / wall : 0.0);
  std::printf("  frames dropped unread      %llu (goal: 0)\n", static_cast<unsigned long long>(dropped));
  std::printf("  heard-list entries %zu, spy lines shown %llu\n", heardEntries, static_cast<unsigned long long>(spyLines));
  std::printf("  station CPU %.2f s (%.1f %% of one core), %.3f s per 1000 frames\n", cpu,
              wall > 0 ? 100.0 * cpu / wall : 0.0, fetched > 0 ? 1000.0 * cpu / static_cast<double>(fetched) : 0.0);
  return dropped == 0 ? 0 : 1;
}
