// The file send path: a binary send of a file from channel 1 through the
// built-in emulator to a second TNC on an unlimited simulated channel, as
// the poll cycle drives it (a poll of the channel, then SendChunks), the
// far TNC's host taking what arrives. The emulators' clock jumps to their
// next timer whenever nothing else is to be done, so the figures are the
// station's own cost (kB per CPU-second) and what the link protocol lets
// through in its own time (kB per simulated second).
// usage: bench_transfer [KILOBYTES [PACKET_LENGTH]]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "channel/channel_table.h"
#include "channel/transfer/send_chunks.h"
#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"
#include "users/user_database.h"

namespace fs = std::filesystem;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<qx::tnc::PortRecord> EmulatorPort(const std::shared_ptr<qx::emulator::SimChannel>& air,
                                                  const char* call) {
  qx::emulator::TncConfig config;
  config.channels = 4;
  config.call = call;
  return qx::tnc::MakeEmulatorPort(std::make_unique<qx::emulator::Tnc>(config, qx::emulator::SimChannel::Attach(air)));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  const long kilobytes = argc > 1 ? std::atol(argv[1]) : 1024;
  const int paclen = argc > 2 ? std::atoi(argv[2]) : 255;
  const fs::path drive = fs::temp_directory_path() / ("qx-bench-transfer-" + std::to_string(getpid()));
  fs::create_directories(drive / "QX" / "USERS");
  fs::create_directories(drive / "QX" / "REM");
  {
    std::ofstream f(drive / "QX" / "REM" / "BIG.BIN", std::ios::binary);
    std::uint32_t x = 1;
    for (long i = 0; i < kilobytes * 1024; ++i) {
      x = x * 1103515245u + 12345u;
      f.put(static_cast<char>(x >> 24));
    }
  }
  dos::MapDrive('C', drive.string());
  platform::FakeClock clock;
  platform::SetClock(&clock);
  TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");

  emulator::SimChannelConfig sim;
  sim.bitRate = 0;
  sim.delayMs = 0;
  auto air = std::make_shared<emulator::SimChannel>(sim);
  auto station = EmulatorPort(air, "DL1ABC");
  station->number = 1;
  tnc::Synchronise(*station);
  tnc::ThePortTable().Add(std::move(station));
  tnc::PortTable remotes;
  remotes.Add(EmulatorPort(air, "DL2BBB"));
  tnc::PortRecord* remote = remotes.Port(1);
  tnc::Synchronise(*remote);
  ChannelConfig c;
  c.number = 1;
  c.port = 1;
  c.tncChannel = 1;
  c.myCall = "DL1ABC";
  c.sizeItem = 50;
  c.packetLength = static_cast<std::uint8_t>(paclen);
  channel::TheChannelTable().Build(c, 1);
  channel::ChannelRecord& ch = *channel::TheChannelTable().Channel(1);
  ch.SetMyCall();
  // The link's own limits out of the way: a full window and acknowledgements
  // at once.
  tnc::Command(*tnc::ThePortTable().Port(1), 1, "O 7");
  tnc::Command(*remote, 0, "@T2 1");
  tnc::Command(*remote, 1, "C DL1ABC");
  std::size_t received = 0;
  auto round = [&] {
    ch.Poll();
    while (tnc::PendingData() == ch.ContentCode) {
      tnc::PendingData() = tnc::kNoPending;
      ch.Poll();
    }
    channel::SendChunks(ch);
    bool got = false;
    for (;;) {
      const tnc::Answer a = tnc::Command(*remote, 1, "G");
      if (a.code == 0) break;
      if (a.code == tnc::kAnswerData) {
        received += a.text.size();
        got = true;
      }
    }
    // Nothing moved: on to the next timer of either TNC.
    if (!got) {
      std::int64_t next = clock.MonotonicMs() + 10;
      for (const std::int64_t d : {tnc::EmulatorDeadlineMs(tnc::ThePortTable()), tnc::EmulatorDeadlineMs(remotes)}) {
        if (d >= 0 && d < next) next = d;
      }
      clock.AdvanceMs(std::max<std::int64_t>(1, next - clock.MonotonicMs()));
    }
    tnc::ServiceEmulators(tnc::ThePortTable());
    tnc::ServiceEmulators(remotes);
  };
  for (int i = 0; i < 1000 && !ch.IsConnected(); ++i) round();
  if (!ch.IsConnected()) {
    std::fprintf(stderr, "no link\n");
    return 1;
  }
  const std::int64_t size = kilobytes * 1024;
  ch.user.Filename = "C:\\QX\\REM\\BIG.BIN";
  ch.user.filetype = 3;
  ch.user.filepos = 0;
  ch.user.Filesize = static_cast<std::int32_t>(size);
  ch.user.fileactive = 2;
  received = 0;
  const double cpu0 = CpuSeconds();
  const std::int64_t simStart = clock.MonotonicMs();
  long rounds = 0;
  while ((ch.user.fileactive != 0 || received < static_cast<std::size_t>(size)) && rounds < 10000000) {
    round();
    ++rounds;
  }
  const double simulated = static_cast<double>(clock.MonotonicMs() - simStart) / 1000.0;
  const double cpu = CpuSeconds() - cpu0;
  std::printf("binary send of %ld kB in frames of %d bytes: %zu bytes arrived; %.1f simulated s (%.1f kB/s on the link); "
              "%.3f CPU s (%.0f kB per CPU-second)\n",
              kilobytes, paclen, received, simulated, static_cast<double>(received) / 1024.0 / simulated, cpu,
              static_cast<double>(received) / 1024.0 / cpu);
  channel::TheChannelTable().Clear();
  tnc::ThePortTable().Clear();
  platform::SetClock(nullptr);
  dos::UnmapDrive('C');
  fs::remove_all(drive);
  return received == static_cast<std::size_t>(size) ? 0 : 1;
}
