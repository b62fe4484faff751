#include "screen/screensaver.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"
#include "screen/tick_service.h"
#include "toolkit/toolkit.h"

namespace qx::screen {
namespace {

constexpr char kPattern = '\x9E';  // the border of the box
constexpr char kDot = '\xFA';      // the ticker's filler
constexpr char kUnseen = '\xFE';   // before a call whose channel has news
constexpr char kBusyMark = '\xF2';
constexpr int kMaxTicker = 255;
// The box's top-left corner stays this far from the right and bottom edge.
constexpr int kColumnsFree = tk::kColumns - kBoxWidth + 1;  // 50
constexpr int kRowsBelow = kBoxHeight + 3;                  // 40 free rows of 50
constexpr int kFastFade = 10;

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

bool ScreensaverDue(std::uint8_t setting, platform::DosDateTime lastKey, platform::DosDateTime now) {
  if (setting == 0) return false;
  return platform::DurationSeconds(lastKey, now) / 60 > setting;
}

Screensaver::Screensaver(tk::Toolkit& tk, TickService& ticks) : tk_(tk), ticks_(ticks) {
  seed_ = static_cast<std::uint32_t>(platform::TheClock().MonotonicMs()) | 1u;
}

Screensaver::~Screensaver() {
  if (tickId_ != 0) ticks_.Unregister(tickId_);
}

int Screensaver::Random(int n) {
  if (n <= 1) return 0;
  if (random_) return std::clamp(random_(n), 0, n - 1);
  // A small linear congruential generator is random enough for a box.
  seed_ = seed_ * 1103515245u + 12345u;
  return static_cast<int>((seed_ >> 16) % static_cast<std::uint32_t>(n));
}

bool Screensaver::CheckIdle(std::uint8_t setting, platform::DosDateTime lastKey) {
  if (running_ || !ScreensaverDue(setting, lastKey, platform::TheClock().Now())) return false;
  tk_.Input().Push(kScreensaverKey);
  return true;
}

tk::TextScreen& Screensaver::Box() { return boxShown_ ? tk_.Screen() : aside_; }

void Screensaver::Raw(int x, int y, std::string_view text) {
  tk::TextScreen& s = Box();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cx = x + static_cast<int>(i);
    if (cx > tk::kColumns || y > s.Rows()) break;
    s.PutRaw(cx, y, tk::Cell{static_cast<std::uint8_t>(text[i]), colour_});
  }
}

void Screensaver::ClearBox() {
  tk::TextScreen& s = Box();
  for (int y = 1; y <= s.Rows(); ++y)
    for (int x = 1; x <= tk::kColumns; ++x) s.PutRaw(x, y, tk::Cell{' ', 0x07});
  // Nothing the station writes lands on the box: every cell belongs to an
  // owner in front of any writer.
  s.Owners().Fill(0);
}

void Screensaver::Run() {
  running_ = true;
  tk_.Dac().Read(0, tk::Palette::kColours, saved_.data());
  FadeOut(tk_, ticks_, 5);

  // The station's screen goes aside; the toolkit shows the box's.
  aside_ = tk_.Screen();
  boxShown_ = true;
  terminalRows_ = tk_.Screen().Rows();
  tk_.Screen().ResetClip();
  tk_.Screen().ShowCursor(false);
  ClearBox();
  ticker_.clear();
  position_ = kMaxTicker;
  tickId_ = ticks_.Register([this] { Tick(); });

  stationIdle_ = tk_.Input().Idle();
  tk_.Input().SetIdle([this] { return IdleStep(); });
  tk_.Input().Read();  // the key that ends it; dropped below like the rest
  tk_.Input().SetIdle(stationIdle_);
  stationIdle_ = nullptr;
  if (inCycle_) EndCycle(kFastFade);
  ticks_.Unregister(tickId_);
  tickId_ = 0;

  // End: the station's screen back, drawn anew, the palette faded in.
  FollowTerminal();
  tk_.Screen() = aside_;
  boxShown_ = false;
  tk_.BuildOwnerMap();
  tk_.RedrawAll();
  FadeTo(tk_, ticks_, saved_, kFastFade);
  tk_.Input().Discard();
  running_ = false;
}

// The terminal's size reaches only the screen the toolkit had when it
// changed: both take it, so the box stays on the terminal and the station
// comes back in the size the terminal has.
bool Screensaver::FollowTerminal() {
  const int rows = std::clamp(tk_.Display().Rows(), tk::kMinRows, tk::kMaxRows);
  if (rows == terminalRows_) return false;
  terminalRows_ = rows;
  tk_.Screen().SetRows(rows);
  aside_.SetRows(rows);
  return true;
}

bool Screensaver::IdleStep() {
  if (FollowTerminal() && inCycle_) {
    // The box starts again at a place on the new screen.
    ClearBox();
    inCycle_ = false;
  }
  if (!inCycle_) {
    StartCycle();
    return true;  // the key wait looks for a key before the next pass
  }
  const platform::DosDateTime now = platform::TheClock().Now();
  // A clock set back ends the cycle too.
  if (now < cycleStart_ || now - cycleStart_ >= kBoxStay) {
    EndCycle(1);
    return true;
  }
  if (position_ > static_cast<int>(ticker_.size()) - kTickerWidth) BuildTicker();
  return StationPass();
}

void Screensaver::StartCycle() {
  ClearBox();
  colour_ = static_cast<std::uint8_t>(1 + Random(14));
  column_ = 1 + Random(kColumnsFree);
  row_ = 1 + Random(std::max(1, Box().Rows() - kRowsBelow));
  BuildTicker();
  position_ = kMaxTicker;  // the tick keeps off while the box is drawn
  DrawBox();
  BuildTicker();
  inCycle_ = true;
  ++cycles_;
  FadeTo(tk_, ticks_, saved_, 1);
  cycleStart_ = platform::TheClock().Now();
}

void Screensaver::EndCycle(int fadeStep) {
  FadeOut(tk_, ticks_, fadeStep);
  ClearBox();
  inCycle_ = false;
}

void Screensaver::DrawBox() {
  std::string version = cp437::Cut(kVersion, 8);
  version.resize(8, ' ');
  const platform::DateTime t = platform::TheClock().LocalNow();
  const std::string rows[3] = {
      std::string(8, kPattern) + " QX V" + version + " " + std::string(9, kPattern),
      kPattern + std::string(kBoxWidth - 2, ' ') + kPattern,
      std::string(23, kPattern) + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + std::string(3, kPattern),
  };
  Raw(column_, row_, rows[0]);
  for (int i = 1; i <= 5; ++i) Raw(column_, row_ + i, rows[1]);
  Raw(column_, row_ + 6, rows[2]);
  Raw(column_ + 3, row_ + 2, ticker_.substr(0, kTickerWidth));
  std::string line = feeds_.latestLine ? cp437::Cut(feeds_.latestLine(), kTrafficWidth) : std::string();
  Raw(column_ + 2, row_ + 4, line);
  Raw(column_ + 3, row_ + 6, std::string(1, feeds_.busy && feeds_.busy() ? kBusyMark : ' '));
}

void Screensaver::BuildTicker() {
  std::string t(kTickerWidth, kDot);
  int count = 0;
  if (feeds_.connected) {
    for (const TickerStation& s : feeds_.connected()) {
      if (s.call.empty()) continue;
      t += std::string(6, kDot);
      if (s.unseen) t += kUnseen;
      t += s.call + kDot + s.name;
      ++count;
    }
  }
  if (count == 0) t += kNobodyText;
  t += std::string(kTickerWidth, kDot);
  ticker_ = cp437::Cut(t, kMaxTicker);
  Raw(column_ + 4, row_ + 6, std::to_string(count) + kPattern);
  position_ = 1;
}

void Screensaver::Tick() {
  // A station writer may have rebuilt the owner map meanwhile.
  if (boxShown_) tk_.Screen().Owners().Fill(0);
  tickToggle_ = !tickToggle_;
  if (!tickToggle_ || !inCycle_) return;
  if (position_ > static_cast<int>(ticker_.size()) - kTickerWidth) return;
  ++position_;
  Raw(column_ + 3, row_ + 2, ticker_.substr(static_cast<std::size_t>(position_ - 1), kTickerWidth));
  std::string line = feeds_.latestLine ? cp437::Cut(feeds_.latestLine(), kTrafficWidth) : std::string();
  line.resize(kTrafficWidth, ' ');
  Raw(column_ + 2, row_ + 4, line);
  Raw(column_ + 3, row_ + 6, std::string(1, feeds_.busy && feeds_.busy() ? kBusyMark : ' '));
}

bool Screensaver::StationPass() {
  if (!stationIdle_) return false;
  // The station draws on its own screen, which is not shown.
  std::swap(tk_.Screen(), aside_);
  boxShown_ = false;
  const bool more = stationIdle_();
  std::swap(tk_.Screen(), aside_);
  boxShown_ = true;
  tk_.Screen().Owners().Fill(0);
  return more;
}

}  // namespace qx::screen
