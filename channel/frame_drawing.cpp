#include "channel/frame_drawing.h"

#include <algorithm>

#include "channel/channel_record.h"
#include "channel/operator_services.h"
#include "channel/transfer_progress.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "screen/screen_colours.h"
#include "tnc/host_mode.h"
#include "tnc/link_events.h"
#include "toolkit/framed_window.h"
#include "toolkit/text_screen.h"
#include "toolkit/toolkit.h"

namespace qx::channel {
namespace {

constexpr char kGaugeCell = '\xFE';
constexpr int kGaugeCells = 10;
// Screen colour entries of the frame texts.
constexpr int kTitleColour = 15;
constexpr int kNormal = 4;
constexpr int kOn = 5;
constexpr int kConnected = 6;
constexpr int kUnacknowledged = 7;
constexpr int kUnsent = 8;
constexpr int kRetrying = 9;
constexpr int kAlert = 10;

// Status row columns start at x2 - 30 on a window wide enough for them.
constexpr int kStatusOffset = 30;
constexpr int kProgressOffset = 42;

std::uint8_t Colour(int entry) { return screen::TheScreenColours()[entry]; }

std::string TransferKindName(std::uint8_t filetype) {
  switch (filetype) {
    case 0: return "T-RX";
    case 1: return "T-TX";
    case 2: return "A-RX";
    case 3: return "A-TX";
    case 6: return "7+ ";
    default: return "";
  }
}

// "NAME.EXT" of a DOS path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ConnectTime(const ChannelRecord& c) {
  if (!c.IsConnected()) return "--:--";
  const std::int32_t seconds =
      std::max<std::int32_t>(0, platform::DurationSeconds(c.user.connectTime, platform::TheClock().Now()));
  return Digits(seconds / 3600, 2, true) + ":" + Digits(seconds / 60 % 60, 2, true);
}

std::string StateName(const ChannelRecord& c) { return tnc::LinkStateName(c.figures.state); }

// Writes into one frame row at the window's level.
class FrameRow {
 public:
  FrameRow(tk::TextScreen& s, int y, std::uint8_t frame) : s_(s), y_(y), frame_(frame) {}
  void Text(int x, std::string_view text, int entry) { s_.Write(x, y_, text, Colour(entry)); }
  void Frame(int x, char c) { s_.Write(x, y_, std::string_view(&c, 1), frame_); }
  void FrameText(int x, std::string_view text) { s_.Write(x, y_, text, frame_); }

 private:
  tk::TextScreen& s_;
  int y_;
  std::uint8_t frame_;
};

void DrawSwitches(FrameRow& row, const ChannelRecord& c, int b, const FrameMarks& m, const tnc::LinkCounters& n) {
  row.Frame(b + 3, m.open);
  const int u = std::clamp(n.unacknowledged, 0, kGaugeCells);
  const int s = std::clamp(n.unsent, 0, kGaugeCells - u);
  for (int i = 0; i < kGaugeCells; ++i) {
    const int entry = i < u ? kUnacknowledged : i < u + s ? kUnsent : kNormal;
    row.Text(b + 4 + i, std::string(1, kGaugeCell), entry);
  }
  row.Frame(b + 14, m.close);
  row.Frame(b + 15, m.open);
  const int t = n.retries;
  row.Text(b + 16, Digits(t, 2), t < 4 ? kNormal : t < 10 ? kRetrying : kAlert);
  row.Frame(b + 18, m.close);
  row.Frame(b + 20, m.open);
  if (c.IsConnected()) {
    const char level = c.user.level.empty() ? '0' : c.user.level[0];
    const char effective = c.EffectiveLevel();
    const bool capped = static_cast<std::uint8_t>(effective) < static_cast<std::uint8_t>(level);
    row.Text(b + 21, std::string(1, effective), capped ? kAlert : kConnected);
    row.Text(b + 22, c.user.mode.empty() ? std::string(" ") : c.user.mode.substr(0, 1),
             c.loginState != 0 ? kAlert : kConnected);
    static constexpr char kDirections[] = {'>', '<', '#'};
    const char how = c.levelCap != kNoLevelCap ? '*' : c.direction <= 2 ? kDirections[c.direction] : ' ';
    row.Text(b + 23, std::string(1, how), kConnected);
  } else {
    row.Text(b + 21, "...", kNormal);
  }
  row.Text(b + 24, "C", c.compress ? kOn : kNormal);
  row.Text(b + 25, "#", c.nodeChannel ? kOn : kNormal);
  row.Text(b + 26, "M", c.scriptWait != 0 ? kAlert : kNormal);
  row.Text(b + 27, "S", c.logOpen ? kOn : kNormal);
  row.Frame(b + 28, m.close);
}

}  // namespace

FrameMarks MarksFor(bool focused) {
  return focused ? FrameMarks{'\xB5', '\xC6', '\xCD'} : FrameMarks{'\xB4', '\xC3', '\xC4'};
}

std::string ChannelTitle(ChannelRecord& c, bool focused) {
  if (focused && !HintText().empty()) return HintText();
  const tnc::PortRecord* port = c.Port();
  const std::string arguments = std::to_string(c.ContentCode) + "|" + std::to_string(c.tncChannel) + "|" +
                                std::to_string(c.port) + "|" + (port != nullptr ? port->name : std::string()) + "|" +
                                c.myCall + "|" + c.remoteCall + "|" + c.user.name + "|" + c.user.place + "|" +
                                std::to_string(c.LineCount()) + "|(min)|" + ConnectTime(c) + "|" + StateName(c);
  MessageCatalog& catalog = TheCatalog();
  std::string title = Fill(catalog.FormatText(text::kFmtChannelTitle), arguments);
  if (c.link != kNoLink) title += Fill(catalog.FormatText(text::kFmtChannelLink), std::to_string(c.link));
  if (c.user.fileactive != 0) {
    title += Fill(catalog.FormatText(text::kFmtChannelTransfer),
                  TransferKindName(c.user.filetype) + "|" + BaseName(c.user.Filename));
  }
  return title;
}

namespace {

template <typename Title>
void DrawFrameWith(ChannelRecord& c, tk::FramedWindow& window, bool focused, Title makeTitle) {
  tk::TextScreen& s = window.Tk().Screen();
  tk::WriteLevelScope level(s, window.Key().id);
  const tk::Rect& r = window.Bounds();
  const FrameMarks m = MarksFor(focused);
  // The station frames its windows in their text colour.
  const std::uint8_t frame = window.BodyColour();
  const tnc::LinkCounters& counters = c.figures.counters;

  FrameRow top(s, r.y1, frame);
  const int width = std::max(0, r.x2 - r.x1 - 3);
  std::string title = cp437::Cut(makeTitle(), static_cast<std::size_t>(width));
  title.resize(static_cast<std::size_t>(width), ' ');
  top.Frame(r.x1 + 1, m.open);
  top.Text(r.x1 + 2, title, kTitleColour);
  top.Frame(r.x2 - 1, m.close);

  FrameRow bottom(s, r.y2, frame);
  const bool wide = r.x2 > kStatusOffset;
  const int b = wide ? r.x2 - kStatusOffset : r.x1 + 3;
  if (wide) DrawSwitches(bottom, c, b, m, counters);
  if (c.user.fileactive != 0 && b > kProgressOffset && b - kProgressOffset > r.x1) {
    bottom.Frame(b - kProgressOffset, m.open);
    std::string progress = cp437::Cut(TransferProgress(c.user, platform::TheClock().Now()), kProgressWidth);
    progress.resize(kProgressWidth, ' ');
    bottom.Text(b - kProgressOffset + 1, progress, kNormal);
    bottom.Frame(b + 1, m.close);
  } else if (b > 3) {
    if (counters.waiting != 0) {
      bottom.Frame(b - 2, m.open);
      bottom.FrameText(b - 1, Digits(counters.waiting, 2, true));
      bottom.Frame(b + 1, m.close);
    } else {
      bottom.FrameText(b - 2, std::string(4, m.line));
    }
  }
}

}  // namespace

void DrawFrame(ChannelRecord& c, tk::FramedWindow& window, bool focused) {
  DrawFrameWith(c, window, focused, [&] { return ChannelTitle(c, focused); });
}

void DrawFrame(ChannelRecord& c, tk::FramedWindow& window, bool focused, const std::string& title) {
  DrawFrameWith(c, window, focused, [&] { return title; });
}

}  // namespace qx::channel
