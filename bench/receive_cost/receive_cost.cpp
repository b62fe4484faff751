// The station's own cost of receiving: CPU seconds per megabyte taken from a
// TNC into a channel's scrollback and onto the screen. The station runs in
// the process on its template (headless display of 80 x 25, its main loop
// and idle scheduler as in the program), but port 1 is a TNC that always has
// data (bench/receive_cost/streaming_tnc.h): every "G" on channel 1 brings a
// full frame of 256 bytes of text lines, with no AX.25 link behind it, so
// neither a link's window nor a line's rate limits what the station takes.
// Measured twice: with a window showing the channel, and with no window
// showing it (what the scrollback, the logs and the line processing cost
// without drawing). Goal: at least 5 MB per CPU-second.
// usage: bench_receive_cost [MEGABYTES [TEMPLATE_DIR]]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/cpu_time.h"
#include "bench/receive_cost/streaming_tnc.h"
#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "screen/window_layout.h"
#include "tnc/port_record.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

using namespace qx;

constexpr double kGoalMbPerCpuSecond = 5.0;
constexpr double kMb = 1024.0 * 1024.0;

struct Phase {
  const char* what;
  std::uint64_t bytes = 0;
  double cpu = 0;
  double wall = 0;
  int presents = 0;
  std::uint64_t passes = 0;
};

// Port 1 of the template (the built-in emulator) gives way to the
// streaming TNC, with its name and link texts.
bench::StreamingTnc* InstallStreamingTnc() {
  tnc::PortTable& ports = tnc::ThePortTable();
  if (ports.Count() != 1) return nullptr;
  const tnc::PortRecord& old = *ports.Port(1);
  auto driver = std::make_unique<bench::StreamingTnc>(1, "DB0FAK");
  bench::StreamingTnc* streaming = driver.get();
  auto port = std::make_unique<tnc::TfpcxPort>(std::move(driver));
  port->kind = tnc::kKindTfpcx;
  port->number = 1;
  port->name = old.name;
  port->connectedText = old.connectedText;
  port->disconnectedText = old.disconnectedText;
  port->failureText = old.failureText;
  port->busyText = old.busyText;
  port->startParameters = old.startParameters;
  port->stopParameters = old.stopParameters;
  port->resyncEnabled = true;
  ports.Clear();
  ports.Add(std::move(port));
  return streaming;
}

bool ScreenShows(const tk::HeadlessBackend& display, const std::string& text) {
  for (int y = 1; y <= display.Rows(); ++y) {
    std::string row;
    for (int x = 1; x <= tk::kColumns; ++x) row.push_back(static_cast<char>(display.Shown(x, y).ch));
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

void Print(const Phase& p) {
  const double mb = static_cast<double>(p.bytes) / kMb;
  const double rate = p.cpu > 0 ? mb / p.cpu : 0;
  std::printf("%-34s %6.1f MB  %6.2f cpu-s  %7.1f MB/cpu-s  %5.1f us/frame  %6.0f presents/MB  %s\n", p.what, mb,
              p.cpu, rate, p.bytes > 0 ? 1e6 * p.cpu / (static_cast<double>(p.bytes) / 256) : 0,
              mb > 0 ? p.presents / mb : 0, rate >= kGoalMbPerCpuSecond ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 8.0;
  const fs::path templ = argc > 2 ? fs::path(argv[2]) : fs::path(QX_TEMPLATE);
  if (megabytes <= 0 || !fs::exists(templ / "CONFIG.INI")) {
    std::fprintf(stderr, "usage: bench_receive_cost [MEGABYTES [TEMPLATE_DIR]]\n");
    return 2;
  }
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-receive-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX");
  fs::copy(templ, drive / "QX", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove_all(drive / "QX" / "CMakeFiles");
  // Nobody on the built-in emulator's channel: it only serves the start-up.
  std::ofstream(drive / "QX" / "STATIONS.SIM") << "channel bitrate 0 delay 5\r\n";
  dos::MapDrive('C', drive.string());

  platform::Poller& poller = platform::ThePoller();
  tk::HeadlessBackend display(25);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  Phase phases[] = {{"channel shown in a window"}, {"channel in no window"}};
  int exitCode = 0;
  bool complete = false;
  {
    core::StationRun run(tk, silence);
    run.StartUp("");
    bench::StreamingTnc* streaming = InstallStreamingTnc();
    if (streaming == nullptr) {
      std::fprintf(stderr, "the template has more than one port\n");
      return 1;
    }
    run.FinishScreen();
    channel::ChannelTable& channels = channel::TheChannelTable();
    screen::WindowLayout& layout = *run.TheStation().layout;
    layout.Attach(1, channels.Channel(1));
    layout.FocusWindow(1);
    channels.Channel(1)->OwnCommand("C DB0FAK");

    // Warm-up, then each phase; the window changes between them.
    const auto warmUp = static_cast<std::uint64_t>(kMb / 2);
    const auto each = static_cast<std::uint64_t>(megabytes * kMb);
    int phase = -1;
    std::uint64_t phaseStart = 0;
    double cpu0 = 0;
    int presents0 = 0;
    std::uint64_t passes0 = 0;
    auto wall0 = std::chrono::steady_clock::now();
    const auto deadline = wall0 + std::chrono::minutes(5);
    bool done = false;
    bool shown = false;
    auto idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      const std::uint64_t got = streaming->Delivered();
      const bool due = phase < 0 ? got >= warmUp : got - phaseStart >= each;
      if (!done && due) {
        const auto now = std::chrono::steady_clock::now();
        if (phase >= 0) {
          Phase& p = phases[phase];
          p.bytes = got - phaseStart;
          p.cpu = bench::CpuSeconds() - cpu0;
          p.wall = std::chrono::duration<double>(now - wall0).count();
          p.presents = display.Presents() - presents0;
          p.passes = run.Scheduler().passes - passes0;
        }
        ++phase;
        if (phase == 1) {
          // What was taken is on the screen, or the figure means nothing.
          shown = ScreenShows(display, "de DB0FAK");
          layout.Attach(1, channels.Channel(2));
        }
        if (phase == static_cast<int>(std::size(phases))) {
          done = complete = true;
          tk.Input().Push(tk::key::Alt('x'));
        } else {
          phaseStart = got;
          cpu0 = bench::CpuSeconds();
          presents0 = display.Presents();
          passes0 = run.Scheduler().passes;
          wall0 = now;
        }
      }
      if (!done && std::chrono::steady_clock::now() > deadline) {
        std::fprintf(stderr, "no end within five minutes (%.1f MB taken)\n", static_cast<double>(got) / kMb);
        done = true;
        tk.Input().Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const int code = run.MainLoop();
    streaming->SetStreaming(false);
    exitCode = run.Shutdown(code);
    if (!shown) {
      std::fprintf(stderr, "the window never showed the received text\n");
      complete = false;
    }
  }
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  if (!complete) return 1;
  std::printf("receiving from a TNC that always has data, 256-byte frames of text lines (goal %.0f MB/cpu-s):\n",
              kGoalMbPerCpuSecond);
  for (const Phase& p : phases) Print(p);
  return exitCode;
}
