// Time from a key press to the screen while four channels receive without
// pause: the station starts on its template with a fast simulated channel,
// connects all four channels to the simulated mailbox and keeps asking it
// for its list. Meanwhile a typist thread writes a key about every 300 ms
// (a character, then Backspace) into the pipe the station reads its keyboard
// from, at moments that fall anywhere in the station's work; the time is
// taken until the station hands the display a screen that shows the key's
// effect (the first Present after the key whose cells show it). This is the
// station's part of the way, in the process over the built-in emulator;
// bench/key_screen takes the whole way, through a terminal and a COM port.
// Goal: under 100 ms. usage: bench_key_latency [SECONDS [TEMPLATE_DIR]]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "channel/channel_table.h"
#include "core/station_run.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/key_input.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

// The typed character: the mailbox's texts never have it.
constexpr char kTyped = '{';

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A display whose keyboard is a pipe, and which notes when the screen it is
// shown first holds what the last key should have drawn.
class TimedDisplay : public qx::tk::HeadlessBackend, private qx::tk::ByteSource {
 public:
  explicit TimedDisplay(int rows) : HeadlessBackend(rows) {
    if (pipe2(keys_, O_CLOEXEC | O_NONBLOCK) != 0) keys_[0] = keys_[1] = -1;
  }
  ~TimedDisplay() override {
    for (int fd : keys_)
      if (fd >= 0) close(fd);
  }
  TimedDisplay(const TimedDisplay&) = delete;
  TimedDisplay& operator=(const TimedDisplay&) = delete;

  ByteSource* Input() override { return keys_[0] >= 0 ? this : nullptr; }
  void Present(const qx::tk::TextScreen& screen, const qx::tk::Palette& palette,
               const qx::tk::GlyphMemory& glyphs) override {
    HeadlessBackend::Present(screen, palette, glyphs);
    if (pending_.load(std::memory_order_acquire) && shownAt_ < 0 && Shows() == wantShown_) shownAt_ = NowMs();
  }

  // The typist's side: a key whose effect is the typed character shown
  // (or none of it), unless the last one is still waiting.
  bool Type() {
    if (pending_.load(std::memory_order_acquire)) return false;
    wantShown_ = !wantShown_;
    shownAt_ = -1;
    typedAt_ = NowMs();
    pending_.store(true, std::memory_order_release);
    const char key = wantShown_ ? kTyped : '\x08';
    return write(keys_[1], &key, 1) == 1;
  }
  // The station's side: the latency of the last key once a screen showed
  // it, else -1.
  double TakeLatency() {
    if (!pending_.load(std::memory_order_acquire) || shownAt_ < 0) return -1;
    const double latency = shownAt_ - typedAt_;
    pending_.store(false, std::memory_order_release);
    return latency;
  }

 private:
  int Fd() const override { return keys_[0]; }
  std::string ReadAvailable(bool& closed) override {
    std::string out;
    char buf[64];
    for (ssize_t n; (n = read(keys_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    closed = false;
    return out;
  }
  bool Shows() const {
    for (int y = 1; y <= Rows(); ++y)
      for (int x = 1; x <= qx::tk::kColumns; ++x)
        if (Shown(x, y).ch == static_cast<unsigned char>(kTyped)) return true;
    return false;
  }

  int keys_[2] = {-1, -1};
  // Written by the typist only while no key is pending, read by the station
  // only while one is.
  std::atomic<bool> pending_{false};
  bool wantShown_ = false;
  double typedAt_ = -1;
  double shownAt_ = -1;
};

}  // namespace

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
  TimedDisplay display(50);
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
    std::int64_t nextAsk = start;
    bool done = false;
    std::atomic<bool> typing{true};
    std::thread typist([&] {
      std::minstd_rand random(7);
      std::uniform_int_distribution<int> gap(250, 350);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      while (typing.load()) {
        display.Type();
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
      }
    });
    tk.Input().AddDeadline([&] { return done ? -1 : nextAsk; });
    auto idle = tk.Input().Idle();
    tk.Input().SetIdle([&] {
      const std::int64_t now = clock.MonotonicMs();
      if (const double latency = display.TakeLatency(); latency >= 0) latencies.push_back(latency);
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
      if (now >= end && !done) {
        done = true;
        typing.store(false);
        tk.Input().Push(tk::key::Alt('x'));
      }
      return idle();
    });
    const int code = run.MainLoop();
    typing.store(false);
    typist.join();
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
  std::printf("key latency over %zu keys with four channels receiving (%zu lines kept), until the station showed "
              "it: mean %.2f ms, median %.2f ms, max %.2f ms\n",
              latencies.size(), received, sum / static_cast<double>(latencies.size()), latencies[latencies.size() / 2],
              latencies.back());
  return exitCode;
}
