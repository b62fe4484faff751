// Time from a key press to the screen while four channels receive without
// pause: the station starts on its template with a fast simulated channel,
// connects all four channels to the simulated mailbox and keeps asking it
// for its list; meanwhile a key is typed every 300 ms into the focused
// channel's input line and the time until the screen shows it is taken.
// Goal: under 100 ms. usage: bench_key_latency [SECONDS [TEMPLATE_DIR]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  using namespace qx;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const fs::path templ = argc > 2 ? fs::path(argv[2]) : fs::path(dos::ProgramDirectory()) / "../../data/station";
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-keys-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX");
  fs::copy(templ, drive / "QX", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(drive / "QX" / "CMakeFiles");
  std::ofstream(drive / "QX" / "STATIONS.SIM") << "channel bitrate 0 delay 5\r\nmailbox DB0BOX text Hello\r\n";
  dos::MapDrive('C', drive.string());

  platform::Poller& poller = platform::ThePoller();
  tk::HeadlessBackend display(50);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  std::vector<double> latencies;
  std::size_t received = 0;
  int exitCode = 0;
  {
    core::StationRun run(tk, silence);
    run.StartUp("");
    run.FinishScreen();
    platform::Clock& clock = platform::TheClock();
    channel::ChannelTable& channels = channel::TheChannelTable();
    for (int n = 1; n <= channels.Count(); ++n) channels.Channel(n)->Command("C DB0BOX");
    const std::int64_t start = clock.MonotonicMs();
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * 1000);
    std::int64_t nextAsk = start, nextKey = start + 1000, typedAt = -1;
    std::uint64_t versionAtKey = 0;
    bool done = false;
    tk.Input().AddDeadline([&] { return done ? -1 : std::min(nextAsk, nextKey); });
    auto idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      const std::int64_t now = clock.MonotonicMs();
      // The key has been read and handled, and what it drew is on screen.
      if (typedAt >= 0 && !tk.Input().KeyWaiting() && tk.Screen().Version() != versionAtKey) {
        tk.Flush();
        latencies.push_back(static_cast<double>(clock.MonotonicMs() - typedAt));
        typedAt = -1;
      }
      if (now >= nextAsk) {
        nextAsk = now + 100;
        for (int n = 1; n <= channels.Count(); ++n) {
          channel::ChannelRecord* c = channels.Channel(n);
          if (c->IsConnected()) {
            c->Send("L\r");
            c->Flush();
          }
        }
      }
      if (typedAt < 0 && now >= nextKey && !done) {
        nextKey = now + 300;
        typedAt = now;
        versionAtKey = tk.Screen().Version();
        tk.Input().Feed(latencies.size() % 2 == 0 ? "x" : "\x08");
      }
      if (now >= end && !done) {
        done = true;
        tk.Input().Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const int code = run.MainLoop();
    for (int n = 1; n <= channels.Count(); ++n) received += channels.Channel(n)->LineCount();
    exitCode = run.Shutdown(code);
  }
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) {
    std::printf("key latency: no key was shown\n");
    return 1;
  }
  double sum = 0;
  for (double l : latencies) sum += l;
  std::printf("key latency over %zu keys with four channels receiving (%zu lines kept): mean %.1f ms, median %.1f ms, "
              "max %.1f ms\n",
              latencies.size(), received, sum / static_cast<double>(latencies.size()), latencies[latencies.size() / 2],
              latencies.back());
  return exitCode;
}
