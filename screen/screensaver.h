// The screensaver: after a time without keys (or on Ctrl-O) the screen
// gives way to a small box that jumps to a new place about every half
// minute and shows the program and version, the time, the number of
// connected stations, a ticker of their calls and names and the latest
// traffic line, while the station goes on serving its channels. All the
// station draws meanwhile goes to a screen that is not shown; any key ends
// the screensaver and brings that screen back with a palette fade.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "screen/palette_fades.h"
#include "toolkit/text_screen.h"

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class TickService;

// Key code 15 (Ctrl-O) starts the screensaver.
constexpr int kScreensaverKey = 15;

constexpr int kBoxWidth = 31;
constexpr int kBoxHeight = 7;
constexpr int kTickerWidth = 25;
constexpr int kTrafficWidth = 27;
// Seconds a box stays in one place, as the packed DOS time counts them in
// twos.
constexpr std::uint32_t kBoxStay = 15;

// A connected channel as the ticker shows it.
struct TickerStation {
  std::string call;
  std::string name;
  bool unseen = false;  // the channel has text the operator has not seen
};

// What the screensaver shows of the station.
struct ScreensaverFeeds {
  std::function<std::vector<TickerStation>()> connected;
  // The latest monitored line, without its colour selector.
  std::function<std::string()> latestLine;
  // Whether the activity glyph shows the station busy.
  std::function<bool()> busy;
};

// The idle minute check: true when more whole minutes than `setting` (0 is
// off) have passed since the last key.
bool ScreensaverDue(std::uint8_t setting, platform::DosDateTime lastKey, platform::DosDateTime now);

class Screensaver {
 public:
  Screensaver(tk::Toolkit& tk, TickService& ticks);
  ~Screensaver();
  Screensaver(const Screensaver&) = delete;
  Screensaver& operator=(const Screensaver&) = delete;

  void SetFeeds(ScreensaverFeeds feeds) { feeds_ = std::move(feeds); }
  // 0 .. n - 1; the default is a generator seeded from the clock.
  void SetRandom(std::function<int(int n)> random) { random_ = std::move(random); }

  // Ctrl-O: runs until a key, gives the screen back and drops every key
  // that is waiting, the one that ended it too. The station's idle routine
  // keeps running meanwhile, its drawing diverted.
  void Run();
  bool Running() const { return running_; }

  // Once a minute from the idle scheduler: puts Ctrl-O into the key queue
  // when the screensaver is due and not running. True when it did.
  bool CheckIdle(std::uint8_t setting, platform::DosDateTime lastKey);

  // What the box shows (for the station's tests and the demo).
  int Column() const { return column_; }
  int Row() const { return row_; }
  std::uint8_t Colour() const { return colour_; }
  const std::string& Ticker() const { return ticker_; }
  int TickerPosition() const { return position_; }
  int Cycles() const { return cycles_; }

  // Built-in texts of the box.
  static constexpr const char* kVersion = "1.0";
  static constexpr const char* kNobodyText = "no station connected";

 private:
  bool IdleStep();
  bool FollowTerminal();
  void StartCycle();
  void EndCycle(int fadeStep);
  void BuildTicker();
  void Tick();
  void DrawBox();
  bool StationPass();
  tk::TextScreen& Box();
  void Raw(int x, int y, std::string_view text);
  void ClearBox();
  int Random(int n);

  tk::Toolkit& tk_;
  TickService& ticks_;
  ScreensaverFeeds feeds_;
  std::function<int(int)> random_;
  std::uint32_t seed_ = 1;
  bool running_ = false;
  // The station's screen while the box is shown, the box while the station
  // draws.
  tk::TextScreen aside_;
  bool boxShown_ = false;  // the box screen is the toolkit's
  int terminalRows_ = 0;   // the rows both screens were made for
  PaletteBytes saved_{};
  std::function<bool()> stationIdle_;
  int tickId_ = 0;
  bool tickToggle_ = false;
  bool inCycle_ = false;
  platform::DosDateTime cycleStart_ = 0;
  int column_ = 1, row_ = 1;
  std::uint8_t colour_ = 0x07;
  std::string ticker_;
  int position_ = 255;
  int cycles_ = 0;
};

}  // namespace qx::screen
