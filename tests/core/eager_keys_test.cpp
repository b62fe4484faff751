// Typing while the station waits for a slow TNC: the station runs on a COM
// port whose TNC (the standalone emulator on a pseudo-terminal) is held to
// 1200 baud, so most of its idle time is spent waiting for answers. Keys
// that only edit the typing line are taken during those waits and shown at
// once; a key that needs the TNC, and every key after it, waits its turn.
// Whatever path a key takes, the line gets every key in the order typed.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "channel/channel_table.h"
#include "channel/input_line.h"
#include "core/station_run.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "platform/serial.h"
#include "platform/sound.h"
#include "tests/core/template_drive.h"
#include "tests/host_files.h"
#include "tests/tnc/tncemu_process.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

// A pipe standing in for the operator's terminal.
class PipeTerminal : public tk::ByteSource {
 public:
  PipeTerminal() { EXPECT_EQ(pipe(fds_), 0); }
  ~PipeTerminal() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  int Fd() const override { return fds_[0]; }
  std::string ReadAvailable(bool&) override {
    pollfd p{fds_[0], POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return {};
    char buf[64];
    const ssize_t n = read(fds_[0], buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  void Type(char c) { EXPECT_EQ(write(fds_[1], &c, 1), 1); }

 private:
  int fds_[2] = {-1, -1};
};

TEST(EagerKeys, TypingDuringSlowExchangesKeepsEveryKeyInOrder) {
  TemplateDrive drive("eager");
  const std::filesystem::path station = drive.Station();
  testing::Put(station / "EAGER.SIM", "channel bitrate 1200\r\nbeacon DB0BCN every 1 after 1 text busy air\r\n");
  tnc::testing::TncEmuProcess emu(tnc::testing::TncEmuProcess::Find(QX_TNCEMU), (station / "com1").string(),
                                  {"--pace", "--baud", "1200", "--channels", "4", "--call", "DL1ABC", "--radio",
                                   "sim " + (station / "EAGER.SIM").string()});
  ASSERT_TRUE(emu.Start());
  // Port 1 becomes COM1 on the emulator's link.
  std::string config = testing::Slurp(station / "CONFIG.INI");
  config = std::regex_replace(config, std::regex("(^|\n)tnc1=0 "), "$1tnc1=1 ");
  config = std::regex_replace(config, std::regex("(^|\n)emu1=[^\n]*\n"), "$1");
  config = std::regex_replace(config, std::regex("(^|\n)com1_par=[^\r\n]*"), "$1com1_par=8 N 1 1200");
  config += "com1_dev=" + (station / "com1").string() + "\r\n";
  testing::Put(station / "CONFIG.INI", config);

  HeadlessStation::ClearTables();
  platform::Poller& poller = platform::ThePoller();
  tk::HeadlessBackend display(50);
  tk::Toolkit tk(display, poller);
  platform::RecordingSoundSink silence;
  const std::string typed = "abcdefghijklmnopqrstuvwxyz 0123456789";
  std::atomic<bool> typing{false};
  PipeTerminal terminal;
  {
    StationRun run(tk, silence, poller);
    run.StartUp("");
    run.FinishScreen();
    ASSERT_EQ(tnc::ThePortTable().Port(1)->kind, tnc::kKindCom);
    tk.Input().SetSource(&terminal);
    // Typed at an operator's pace while the station polls its TNC.
    std::thread typist([&] {
      typing = true;
      for (char c : typed) {
        terminal.Type(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
      }
      // Ctrl-Q needs nothing of the TNC but is no edit: it waits its turn,
      // and the keys behind it land after it.
      terminal.Type(17);
      for (char c : std::string("XYZ")) terminal.Type(c);
      typing = false;
    });
    channel::ChannelRecord* channel = channel::TheChannelTable().Channel(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const tk::KeyInput::IdleHook idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      const bool more = idle();
      if (!typing && channel->inputLine->Current() == typed + "XYZ") tk.Input().Push(tk::key::Alt('x'));
      if (std::chrono::steady_clock::now() > until) tk.Input().Push(tk::key::Alt('x'));
      return more;
    });
    const int wake = tk.Input().AddDeadline([] { return platform::TheClock().MonotonicMs() + 100; });
    const int code = run.MainLoop();
    tk.Input().RemoveDeadline(wake);
    typist.join();
    tk.Input().SetSource(nullptr);
    EXPECT_EQ(channel->inputLine->Current(), typed + "XYZ");
    // Most of the keys came while an answer was awaited.
    EXPECT_GT(tk.Input().EagerTaken(), 0);
    run.Shutdown(code);
  }
  platform::serial::CloseAllPorts();
}

}  // namespace
}  // namespace qx::core
