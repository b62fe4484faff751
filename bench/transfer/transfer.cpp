// The file send path: a binary send of a file from channel 1 through the
// built-in emulator to a second TNC on an unlimited simulated channel, as
// the poll cycle drives it (a poll of the channel, then SendChunks), the
// far TNC's host taking what arrives. The emulators' clock jumps to their
// next timer whenever nothing else is to be done, so the figures are the
// station's own cost (kB per CPU-second) and what the link protocol lets
// through in its own time (kB per simulated second).
// Then the same send over a pseudo-terminal to the standalone emulator held
// to 38400 baud (`tncemu --pace`, the COM kind), to a simulated caller that
// downloads the file: the share of the host line's byte rate that the file
// gets, the rest being the frames' own bytes and the station's polls.
// usage: bench_transfer [KILOBYTES [PACKET_LENGTH [PTY_KILOBYTES]]]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "channel/channel_table.h"
#include "channel/transfer/handshake.h"
#include "channel/transfer/script_transfers.h"
#include "channel/transfer/send_chunks.h"
#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/serial.h"
#include "tests/tnc/tncemu_process.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_start.h"
#include "tnc/poll_cycle.h"
#include "tnc/port_record.h"
#include "users/user_database.h"
#include "tests/tnc/emulator_ports.h"
#include "tests/channel/test_channels.h"
#include "bench/cpu_time.h"

namespace fs = std::filesystem;

namespace {

using qx::bench::CpuSeconds;

}  // namespace

int InProcess(long kilobytes, int paclen) {
  using namespace qx;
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
  auto station = testing::EmulatorPort(air, "DL1ABC");
  station->number = 1;
  tnc::Synchronise(*station);
  tnc::ThePortTable().Add(std::move(station));
  tnc::PortTable remotes;
  remotes.Add(testing::EmulatorPort(air, "DL2BBB"));
  tnc::PortRecord* remote = remotes.Port(1);
  tnc::Synchronise(*remote);
  channel::ChannelRecord& ch = *qx::testing::BuildChannel(qx::testing::ChannelOn(1, 1, "DL1ABC", 50, paclen));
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

// The station's side of the paced line: the poll cycle over channel 1 with
// the send advanced after each of its polls, sleeping between cycles.
int OverPty(long kilobytes) {
  using namespace qx;
  constexpr int kBaud = 38400;
  constexpr double kLineBytesPerSecond = kBaud / 10.0;
  char tmpl[] = "/tmp/qx-bench-pty-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  fs::create_directories(dir + "/QX/USERS");
  fs::create_directories(dir + "/QX/REM");
  const std::int64_t size = kilobytes * 1024;
  {
    std::ofstream f(dir + "/QX/REM/BIG.BIN", std::ios::binary);
    std::uint32_t x = 5;
    for (std::int64_t i = 0; i < size; ++i) {
      x = x * 1103515245u + 12345u;
      f.put(static_cast<char>(x >> 24));
    }
  }
  std::ofstream(dir + "/caller.sim") << "channel bitrate 0 delay 0\n"
                                     << "dialogue DL3GET target * after 1 script GET.DLG log GET.LOG\n";
  std::ofstream(dir + "/GET.DLG") << "download 900 GOT.BIN\nwait 1\n";
  dos::MapDrive('C', dir);
  TheUserDatabase().SetUsersDirectory("C:\\QX\\USERS");

  tnc::testing::TncEmuProcess emu(tnc::testing::TncEmuProcess::Find(QX_TNCEMU), dir + "/com1",
                                  {"--pace", "--baud", std::to_string(kBaud), "--channels", "4", "--call", "DL1ABC",
                                   "--radio", "sim " + dir + "/caller.sim"});
  SerialLineConfig line = SerialLineConfig::Default(1);
  line.device = dir + "/com1";
  line.parameters = "8 N 1 " + std::to_string(kBaud);
  std::unique_ptr<tnc::PortRecord> port;
  if (emu.Start()) port = tnc::ConstructCom(1, line);
  int rc = 1;
  if (port == nullptr || port->kind != tnc::kKindCom || !tnc::Synchronise(*port)) {
    std::fprintf(stderr, "pseudo-terminal: no TNC\n");
  } else {
    port->resyncEnabled = true;
    port->number = 1;
    tnc::PortRecord* raw = port.get();
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(port));
    tnc::Command(*raw, 0, "MN");
    tnc::Command(*raw, 0, "@T2 1");
    tnc::Command(*raw, 1, "O 7");
    channel::TheChannelTable().Clear();
    channel::ChannelRecord& ch = *qx::testing::BuildChannel(qx::testing::ChannelOn(1));
    ch.SetMyCall();
    tnc::PollScheduler scheduler;
    scheduler.SetObjects({}, {&ch});
    scheduler.SetAfterChannelPoll([&](int) { channel::SendChunks(ch); });
    auto step = [&] {
      if (scheduler.RePoll()) return;
      const std::uint32_t now = platform::TheClock().Ticks();
      if (scheduler.CycleDue(now, 1)) {
        scheduler.PollCycle(now);
        return;
      }
      platform::serial::Sleep(20);
    };
    const auto since = [](std::chrono::steady_clock::time_point t) {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    };
    const auto start = std::chrono::steady_clock::now();
    while (!ch.IsConnected() && since(start) < 30) step();
    // The caller is there: the station offers the file and it answers.
    const std::string answer = channel::ScriptTransfer(ch, 'r', "BIG.BIN");
    ch.Flush();
    std::string log;
    const auto offered = std::chrono::steady_clock::now();
    while (ch.user.fileactive == 1 && since(offered) < 30) {
      step();
      std::string seen;
      for (std::size_t n = 0; n < ch.LineCount(); ++n) seen += ch.LineText(n);
      if (seen.find("#OK#") != std::string::npos) channel::CheckHandshake(ch, "#OK#");
    }
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    while (ch.user.fileactive != 0 && since(t0) < 900) step();
    const double seconds = since(t0), cpu = CpuSeconds() - cpu0;
    // The caller has the whole file once its log says so.
    for (int i = 0; i < 300 && log.find("done passed=") == std::string::npos; ++i) {
      step();
      std::ifstream in(dir + "/GET.LOG");
      log.assign(std::istreambuf_iterator<char>(in), {});
    }
    const bool whole = log.find("pass download") != std::string::npos && fs::exists(dir + "/GOT.BIN") &&
                       static_cast<std::int64_t>(fs::file_size(dir + "/GOT.BIN")) == size;
    const double rate = static_cast<double>(size) / seconds;
    std::printf("binary send of %ld kB over tncemu --pace %d baud: %.1f s, %.0f bytes/s, %.1f %% of the host line, "
                "station cpu %.1f %% (offer answered %s, file %s at the caller)\n",
                kilobytes, kBaud, seconds, rate, 100.0 * rate / kLineBytesPerSecond, 100.0 * cpu / seconds,
                answer.c_str(), whole ? "whole" : "NOT whole");
    rc = whole ? 0 : 1;
    channel::TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
  }
  platform::serial::CloseAllPorts();
  emu.Kill();
  dos::UnmapDrive('C');
  fs::remove_all(dir);
  return rc;
}

int main(int argc, char** argv) {
  const long kilobytes = argc > 1 ? std::atol(argv[1]) : 1024;
  const int paclen = argc > 2 ? std::atoi(argv[2]) : 255;
  const long ptyKilobytes = argc > 3 ? std::atol(argv[3]) : 100;
  const int a = InProcess(kilobytes, paclen);
  const int b = OverPty(ptyKilobytes);
  return a != 0 ? a : b;
}
