// How fast the station drains a channel that is fed without pause: in the
// process (the built-in emulator) and over a pseudo-terminal held to 38400
// baud (the COM kind), with the CPU time the station used meanwhile.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "emulator/tfpcx_driver.h"
#include "platform/serial.h"
#include "tests/tnc/pty_tnc.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"

namespace {

using qx::tnc::PortRecord;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Polls channel 1 with "G" for `seconds`; `feed` puts more data in the
// TNC's queue. Counts the data bytes and the bytes on the line.
void Drain(const char* what, PortRecord& port, double seconds, double lineBytesPerSecond,
           const std::function<void()>& feed) {
  qx::tnc::DataBuffer buffer;
  std::uint64_t data = 0, line = 0;
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    feed();
    std::uint8_t channel = 0, code = 0;
    qx::tnc::SendCommand(port, 1, "G");
    buffer.count = 0;
    qx::tnc::ReadData(port, buffer, &channel, &code);
    line += 2 + (code == 7 ? 1 + buffer.count : 0);
    if (code == 7) data += buffer.count;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double cpu = CpuSeconds() - cpu0;
  std::printf("%-28s %10.0f data bytes/s  %10.0f answer bytes/s", what, data / elapsed, line / elapsed);
  if (lineBytesPerSecond > 0) std::printf("  %5.1f %% of the line", 100.0 * line / elapsed / lineBytesPerSecond);
  std::printf("  cpu %5.1f %%\n", 100.0 * cpu / elapsed);
}

}  // namespace

int main() {
  // In the process: the station's own exchange rate with the emulator.
  {
    qx::emulator::TncConfig config;
    config.channels = 4;
    auto tnc = std::make_unique<qx::emulator::Tnc>(config, nullptr);
    qx::tnc::TfpcxPort port(std::make_unique<qx::tnc::EmulatorDriver>(
        std::make_unique<qx::emulator::TfpcxDriver>(std::move(tnc))));
    port.kind = qx::tnc::kKindTfpcx;
    if (!qx::tnc::Synchronise(port)) return 1;
    Drain("in process, G exchanges", port, 2.0, 0, [] {});
  }
  // Over the pseudo-terminal at 38400 baud.
  {
    const std::string link = "/tmp/qx_bench_" + std::to_string(getpid());
    qx::tnc::testing::PtyTnc tnc(link, 4, 38400);
    if (!tnc.Start()) return 1;
    qx::SerialLineConfig line = qx::SerialLineConfig::Default(1);
    line.device = link;
    line.parameters = "8 N 1 38400";
    auto port = qx::tnc::ConstructCom(1, line);
    if (port->kind != qx::tnc::kKindCom || !qx::tnc::Synchronise(*port)) return 1;
    Drain("pty 38400 baud, G exchanges", *port, 3.0, 3840.0, [] {});
    qx::platform::serial::CloseAllPorts();
    tnc.Kill();
    unlink(link.c_str());
  }
  return 0;
}
