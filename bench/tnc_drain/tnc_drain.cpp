// How fast the station drains a channel that is fed without pause, and the
// CPU it uses meanwhile. A simulated station calls the TNC and sends a large
// "#BIN#" file; the station answers "#OK#" and then runs its idle loop (the
// re-poll and the poll cycle) while the data arrives:
//   1. in the process, through the built-in emulator (the TFPCX kind); the
//      figure is bounded by the emulated link (window of 4 frames of 200
//      bytes, 10 ms acknowledgement delay), not by the station;
//   2. over a pseudo-terminal to the standalone emulator held to 38400 baud
//      (`tncemu --pace`, the COM kind). Goal: 90 % of the line's byte rate.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "channel/channel_table.h"
#include "emulator/radio_setting.h"
#include "emulator/tfpcx_driver.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/serial.h"
#include "tests/tnc/tncemu_process.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"
#include "tnc/poll_cycle.h"
#include "users/user_database.h"
#include "bench/cpu_time.h"

namespace {

using namespace qx;

constexpr const char* kCall = "DL1QX";
constexpr int kBaud = 38400;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr std::uint32_t kUpdateInterval = 1;  // ticks between poll cycles

using qx::bench::CpuSeconds;

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A channel that counts what it receives and notices the file header.
class CountingChannel : public channel::ChannelRecord {
 public:
  void Receive(std::string_view data, std::uint8_t kind, std::size_t start = 1) override {
    if (kind == channel::kReceived) {
      received += data.size();
      if (data.find("#BIN#") != std::string_view::npos) offered = true;
    }
    ChannelRecord::Receive(data, kind, start);
  }
  std::uint64_t received = 0;
  bool offered = false;
};

struct Figures {
  double seconds = 0;
  std::uint64_t bytes = 0;
  double cpu = 0;
};

// One step of the station's idle routine: the re-poll first, else a cycle
// when one is due, else sleep in poll() until the next tick or the built-in
// emulators' next timer.
void IdleStep(tnc::PollScheduler& scheduler) {
  if (scheduler.RePoll()) return;
  const std::uint32_t now = platform::TheClock().Ticks();
  if (scheduler.CycleDue(now, kUpdateInterval)) {
    scheduler.PollCycle(now);
    return;
  }
  std::int64_t wait = 55;
  const std::int64_t deadline = tnc::EmulatorDeadlineMs(tnc::ThePortTable());
  if (deadline >= 0) wait = std::clamp<std::int64_t>(deadline - platform::TheClock().MonotonicMs(), 0, wait);
  if (wait > 0) platform::serial::Sleep(static_cast<int>(wait));
  tnc::ServiceEmulators(tnc::ThePortTable());
}

// Connects, accepts the file and drains it for `seconds` (or until
// `enough` bytes came).
bool Measure(tnc::PortRecord& port, double seconds, std::uint64_t enough, Figures* out) {
  // The monitor off (only the channel is measured) and quick
  // acknowledgements, so the sender's window never waits on the TNC.
  tnc::Command(port, 0, "MN");
  tnc::Command(port, 0, "@T2 1");
  tnc::Command(port, 0, "I " + std::string(kCall));

  ChannelConfig config;
  config.number = 1;
  config.port = 1;
  config.tncChannel = 1;
  config.myCall = kCall;
  config.sizeItem = 100;
  config.packetLength = 255;
  CountingChannel channel;
  channel.Configure(config);
  channel.SetMyCall();

  tnc::PollScheduler scheduler;
  scheduler.SetObjects({}, {&channel});
  tnc::PendingData() = tnc::kNoPending;

  const auto start = std::chrono::steady_clock::now();
  while (!channel.offered) {
    if (Since(start) > 20) {
      std::fprintf(stderr, "no file offered within 20 s\n");
      return false;
    }
    IdleStep(scheduler);
  }
  channel.Send("#OK#\r");
  channel.Flush();
  const std::uint64_t before = channel.received;
  while (channel.received == before) {
    if (Since(start) > 30) {
      std::fprintf(stderr, "no data after #OK#\n");
      return false;
    }
    IdleStep(scheduler);
  }
  // From the first block of data on.
  const std::uint64_t first = channel.received;
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  while (Since(t0) < seconds && channel.received - first < enough) IdleStep(scheduler);
  out->seconds = Since(t0);
  out->cpu = CpuSeconds() - cpu0;
  out->bytes = channel.received - first;
  return true;
}

void Print(const char* what, const Figures& f, double lineRate) {
  const double rate = static_cast<double>(f.bytes) / f.seconds;
  std::printf("%-34s %10.0f bytes/s", what, rate);
  if (lineRate > 0) std::printf("  %5.1f %% of the line", 100.0 * rate / lineRate);
  std::printf("  station cpu %5.1f %%", 100.0 * f.cpu / f.seconds);
  if (f.bytes > 0) std::printf("  (%.2f cpu-ms per kB)", 1000.0 * f.cpu / (static_cast<double>(f.bytes) / 1024.0));
  std::printf("\n");
}

std::string StationFile(const std::string& dir, int size) {
  const std::string path = dir + "/sender.sim";
  std::ofstream(path) << "channel bitrate 0 delay 0\n"
                      << "file DL3FIL target * every 0 after 1 name BIG.BIN size " << size << "\n";
  return path;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx_drain_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::filesystem::create_directories(dir + "/QX/USERS");
  dos::MapDrive('C', dir);
  TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");
  int rc = 0;

  // 1. In the process.
  {
    const std::string file = StationFile(dir, 8 * 1024 * 1024);
    emulator::RadioSetting setting;
    std::string error;
    emulator::ParseRadioSetting("sim " + file, &setting, &error);
    emulator::RadioContext context;
    context.hostPaths = true;
    auto radio = emulator::MakeRadio(setting, context, &error);
    if (radio == nullptr) {
      std::fprintf(stderr, "in process: %s\n", error.c_str());
      return 1;
    }
    emulator::TncConfig config;
    config.channels = 4;
    config.call = kCall;
    auto port = tnc::MakeEmulatorPort(std::make_unique<emulator::Tnc>(config, std::move(radio)));
    port->number = 1;
    Figures f;
    if (!tnc::Synchronise(*port)) {
      std::fprintf(stderr, "in process: no host mode\n");
      rc = 1;
    } else {
      port->resyncEnabled = true;
      tnc::PortRecord* raw = port.get();
      tnc::ThePortTable().Clear();
      tnc::ThePortTable().Add(std::move(port));
      if (Measure(*raw, 3.0, 6u * 1024 * 1024, &f)) {
        Print("in process (built-in emulator)", f, 0);
      } else {
        rc = 1;
      }
      tnc::ThePortTable().Clear();
    }
  }

  // 2. Over the pseudo-terminal at 38400 baud.
  {
    const std::string file = StationFile(dir, 200 * 1024);
    tnc::testing::TncEmuProcess emu(tnc::testing::TncEmuProcess::Find(QX_TNCEMU), dir + "/com1",
                                    {"--pace", "--baud", std::to_string(kBaud), "--channels", "4", "--call", kCall,
                                     "--radio", "sim " + file});
    SerialLineConfig line = SerialLineConfig::Default(1);
    line.device = dir + "/com1";
    line.parameters = "8 N 1 " + std::to_string(kBaud);
    std::unique_ptr<tnc::PortRecord> port;
    if (emu.Start()) port = tnc::ConstructCom(1, line);
    Figures f;
    if (port == nullptr || port->kind != tnc::kKindCom || !tnc::Synchronise(*port)) {
      std::fprintf(stderr, "pseudo-terminal: no TNC\n");
      rc = 1;
    } else {
      port->resyncEnabled = true;
      port->number = 1;
      tnc::PortRecord* raw = port.get();
      tnc::ThePortTable().Clear();
      tnc::ThePortTable().Add(std::move(port));
      if (Measure(*raw, 5.0, UINT64_MAX, &f)) {
        Print("pty, tncemu --pace 38400 baud", f, kLineBytesPerSecond);
      } else {
        rc = 1;
      }
      tnc::ThePortTable().Clear();
    }
    platform::serial::CloseAllPorts();
    const double emuCpu = emu.Kill();
    if (f.seconds > 0) std::printf("%-34s (tncemu itself used %.2f cpu-s in all)\n", "", emuCpu);
  }

  dos::UnmapDrive('C');
  std::filesystem::remove_all(dir);
  return rc;
}
