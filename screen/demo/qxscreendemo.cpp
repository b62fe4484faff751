// The station's screen on a real terminal, before the station itself runs
// on it: overlapping windows over channels, a port monitor and the heard
// list with lines of several kinds in their colours, the status line with
// port bars, the channel bar, the clock, and notices typed on the message
// line. Traffic arrives by itself every second.
//
// Keys as at the station: Tab next window, F1..F12 and Alt-F1..F5 contents,
// Home/End/PgUp/PgDn scroll, Ctrl-Ins/Ctrl-Del add and remove a window,
// Ctrl-Home/End, Ctrl-PgUp/PgDn and Shift-arrows move the bar, the status
// line and the clock, Ctrl-T edits the input area, Ctrl-Q toggles QRL;
// n shows a notice, q or Alt-X ends.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "channel/display_buffer.h"
#include "messages/message_display.h"
#include "platform/clock.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "screen/acoustic_signals.h"
#include "screen/clock_face.h"
#include "screen/content_codes.h"
#include "screen/input_area.h"
#include "screen/link_figures.h"
#include "screen/screen_colours.h"
#include "screen/tick_service.h"
#include "screen/window_contents.h"
#include "screen/window_layout.h"
#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"

using namespace qx;
using namespace qx::screen;
namespace key = qx::tk::key;

namespace {

struct DemoChannel {
  std::string call;
  std::string name;
};

// Holds one buffer per content code, made in the constructor and never erased, so the pointers
// that Buffer hands out stay valid as long as this object lives.
class DemoContents : public WindowContents {
 public:
  // The buffers are added before the first Line call, since Line uses the result of Buffer without
  // a null check.
  DemoContents() {
    for (int c : std::initializer_list<int>{1, 2, 3, 4, 101, 102, kHeardListCode, kHistoryCode, kTimedTextsCode, kTrafficLogCode,
                  kConsoleCode, kNotepadCode})
      Add(c);
    for (int c = kFirstSpyCode; c <= kLastSpyCode; ++c) Add(c);
    // Channels 2 and 4 get no entry here, so Channel returns default facts for them although
    // ChannelCount is 4.
    channels_[1] = {"DL1ABC", "Hans"};
    channels_[3] = {"DB0XYZ", ""};
    Line(1, channel::kStatus, "*** CONNECTED to DL1ABC");
    Line(1, channel::kReceived, "Hello from Hans in Bremen, how is the weather?");
    Line(1, channel::kSent, "Good evening Hans, sunny here and 18 degrees.");
    Line(1, channel::kReceived, "Fine, 73 and see you on 144.800");
    Line(3, channel::kStatus, "*** CONNECTED to DB0XYZ");
    Line(3, channel::kReceived, "DB0XYZ mailbox, type H for help");
    // Each turn adds a header and an info line, so port 1 starts with 60 lines.
    for (int i = 1; i <= 30; ++i) {
      Line(101, channel::kMonitorHeader, "1:fm DK2ZZ to CQ via DB0ABC ctl UI^ pid F0");
      Line(101, channel::kMonitorInfo, "Beacon " + std::to_string(i) + " of DK2ZZ, JO31");
    }
    Line(kHeardListCode, channel::kHistory, "DK2ZZ     19:02  JO31");
    Line(kHeardListCode, channel::kHistory, "DL1ABC    19:05  JO43");
    Line(kTimedTextsCode, 't', "every 30 min: BEACON.TXT on channel 2");
  }

  int ChannelCount() const override { return 4; }
  int PortCount() const override { return 2; }
  // Null for a code that was not added, such as 103. The map keeps ownership.
  channel::DisplayBuffer* Buffer(int code) override {
    auto it = buffers_.find(code);
    return it == buffers_.end() ? nullptr : it->second.get();
  }
  ChannelFacts Channel(int k) const override {
    auto it = channels_.find(k);
    if (it == channels_.end()) return {};
    return {it->second.name, it->second.call, false};
  }
  bool SpyActive(int n) const override { return n == 2; }

  // The hint takes the place of the title in the focused window only; the others keep the name
  // made from their ContentCode.
  void DrawFrame(channel::DisplayBuffer& b, tk::FramedWindow& w, bool focused) override {
    std::string title = hint.empty() || !focused ? Title(b.ContentCode) : hint;
    const tk::Rect& r = w.Bounds();
    // A width of 60 leaves at most 54 characters plus two blanks, starting two cells in. The lower
    // limit of 0 keeps a narrow window from turning a negative length into a huge size_t.
    title = " " + title.substr(0, static_cast<std::size_t>(std::max(0, r.Width() - 6))) + " ";
    tk::WriteLevelScope level(w.Tk().Screen(), w.Key().id);
    w.Tk().Screen().Write(r.x1 + 2, r.y1, title, TheScreenColours()[15]);
  }
  void Activate(channel::DisplayBuffer& b, tk::FramedWindow&, bool focused) override {
    if (focused) input = &b;
  }

  // Puts the kind as one character in front of the text and marks the buffer as having new text,
  // which the idle handler's refresh relies on. The code must be one the constructor added.
  void Line(int code, int kind, const std::string& text) {
    channel::DisplayBuffer* b = Buffer(code);
    b->AddLine(std::string(1, static_cast<char>(kind)) + text);
    b->MarkNewText(true);
  }

  std::string hint;
  channel::DisplayBuffer* input = nullptr;

 private:
  // Ports and spies are numbered from 1: 101 gives port 1 and 51 gives spy 1. A code outside the
  // three ranges and the table makes at() throw.
  static std::string Title(int code) {
    if (IsChannelCode(code)) return "Channel " + std::to_string(code);
    if (IsPortCode(code)) return "Monitor port " + std::to_string(code - 100);
    if (IsSpyCode(code)) return "Spy " + std::to_string(code - 50);
    static const std::map<int, std::string> names = {
        {kHeardListCode, "Heard list"}, {kHistoryCode, "History"}, {kTimedTextsCode, "Timed texts"},
        {kTrafficLogCode, "Traffic log"}, {kConsoleCode, "Console"}, {kNotepadCode, "Notepad"}};
    return names.at(code);
  }
  // ContentCode is what DrawFrame later turns into a title, so it is set before the buffer goes
  // into the map. The largest code added is 250, which fits the eight bits.
  void Add(int code) {
    auto b = std::make_unique<channel::DisplayBuffer>(200);
    b->ContentCode = static_cast<std::uint8_t>(code);
    buffers_[code] = std::move(b);
  }
  std::map<int, std::unique_ptr<channel::DisplayBuffer>> buffers_;
  std::map<int, DemoChannel> channels_;
};

// Port figures that the idle handler changes through free1 and free2, while the peaks keep
// whatever SetBufferPeak last stored. Ports count from 1, so p must be 1 or 2 to stay inside the
// peaks array.
class DemoLink : public LinkFigures {
 public:
  int PortCount() const override { return 2; }
  std::string PortName(int p) const override { return p == 1 ? "VHF" : "UHF"; }
  std::string FreeBuffersReply(int p) override { return std::to_string(p == 1 ? free1 : free2); }
  std::uint16_t BufferPeak(int p) const override { return peaks[p - 1]; }
  void SetBufferPeak(int p, std::uint16_t v) override { peaks[p - 1] = v; }
  int free1 = 400, free2 = 390;
  std::uint16_t peaks[2] = {1, 1};
};

// Where the typed lines of the focused channel live (a channel's own input
// line takes this place in the station).
channel::DisplayBuffer typed(5);

}  // namespace

// Builds terminal, toolkit, contents and layout in the order they depend on each other, then reads
// keys until q or Alt-X. The locals are destroyed in reverse order, so the layout goes before the
// contents, link and toolkit it was given.
int main() {
  platform::Poller& poller = platform::ThePoller();
  tk::TerminalBackend term(poller);
  // Leaves before the toolkit is built on a terminal that did not open.
  if (!term.Ok()) {
    std::fprintf(stderr, "qxscreendemo: %s\n", term.Error().c_str());
    return 1;
  }
  tk::Toolkit tk(term, poller);
  TickService& ticks = TheTicks();
  ticks.AttachTo(tk);
  platform::RecordingSoundSink silence;
  TheSignals().InstallTick(ticks, silence);

  DemoContents contents;
  DemoLink link;
  WindowLayout layout(tk, contents, TheScreenColours());
  NoticeDisplay notices;
  notices.SetHooks({[&] { layout.RedrawStatus(); }, [&] { layout.RedrawAll(); }});
  notices.Install();
  layout.SetMessageLineActive([&] { return notices.LineActive(); });
  layout.SetLinkFigures(&link);
  bool away = false;
  // Captures by reference, so toggling `away` with Ctrl-Q shows at the next status redraw.
  layout.SetStatusFigures([&] {
    StatusFigures f;
    f.detectBin = true;
    f.operatorAway = away;
    f.freeHeapBytes = 3968u * 1024u;
    f.freeDiskKb = 1234567;
    return f;
  });
  // The layout's own hint text only decides between on and off; what DrawFrame shows is the fixed
  // sentence, and an empty hint brings the title back.
  layout.SetHint([&](const std::string& h) { contents.hint = h.empty() ? "" : "Input area: Ctrl/Alt arrows, Esc ends"; });

  const int rows = tk.Screen().Rows();
  LayoutValues v = DefaultLayout(rows);
  v.windowCount = 3;
  v.contentCodes = {1, 101, kHeardListCode, 3};
  // Keeps the default bottom row, which is read before the assignment replaces the rectangle. Its
  // right edge at 60 and the left edge at 44 below make the two windows share columns.
  v.windows[0] = {1, 1, 60, v.windows[0].y2};
  v.windows[2] = {44, 7, 80, v.inputY1 - 2};
  TheClockDisplay().DrawClock(tk);
  layout.Start(v);
  typed.AddLine("Hello Hans, the screen demo types here");
  // Puts the cursor just behind the typed text: its 38 characters give column 39. Row 1 is the
  // same line as index 0, as DrawInputLines counts from 1.
  auto drawInput = [&] {
    DrawInputLines(tk.Screen(), layout.Current(), typed, 1, static_cast<int>(typed.LineText(0).size()) + 1,
                   TheScreenColours()[19]);
  };
  drawInput();
  notices.Display("QX screen demo: n shows a notice, q ends");

  // Traffic once a second, the status line in rotation.
  std::int64_t next = platform::TheClock().MonotonicMs() + 1000;
  // The n key also advances `beat`, so a notice uses up a number and the traffic lines skip it. A
  // minute of -1 matches no real one, so the first beat draws the clock.
  int beat = 0, minute = -1;
  tk.Input().AddDeadline([&] { return next; });
  tk.Input().SetIdle([&] {
    const std::int64_t now = platform::TheClock().MonotonicMs();
    if (now < next) return false;
    // Counted from now and not from the old deadline: after a stall of several seconds there is
    // one beat, not a burst to catch up.
    next = now + 1000;
    ++beat;
    notices.AgeDisplay();
    layout.SetActivity(Activity::kBusy);
    contents.Line(101, channel::kMonitorHeader, "1:fm DL1ABC to DB0XYZ ctl I" + std::to_string(beat % 8));
    contents.Line(101, channel::kMonitorDecoded, "Decoded line " + std::to_string(beat));
    if (beat % 3 == 0) contents.Line(2, channel::kReceived, "Traffic on channel 2, line " + std::to_string(beat));
    // Beat 10 gives 400 - 370 = 30 and beat 11 gives 400 - 27 = 373; the figure stays within
    // 21..400, and free2 within 191..390.
    link.free1 = 400 - (beat * 37) % 380;
    link.free2 = 390 - (beat * 11) % 200;
    for (int i = 1; i <= layout.WindowCount(); ++i) layout.RefreshIfNew(i);
    // A second loop, because two windows showing one buffer share its newText: clearing it in the
    // first loop would take the mark away before the later window had its turn.
    for (int i = 1; i <= layout.WindowCount(); ++i)
      if (channel::DisplayBuffer* b = layout.Slot(i).Buffer()) b->newText = false;
    layout.SwitchQrl();
    layout.RedrawStatus();
    layout.RedrawChannelBar();
    const platform::DateTime t = platform::TheClock().LocalNow();
    if (t.minute != minute) {
      minute = t.minute;
      TheClockDisplay().DrawClock(tk);
    }
    // Comes after the other drawing, since it also puts the cursor back at the typed text.
    drawInput();
    layout.SetActivity(Activity::kIdle);
    return false;
  });

  for (;;) {
    const tk::KeyEvent e = tk.Input().Read();
    const int k = e.code;
    layout.SetActivity(Activity::kKey);
    if (k == 'q' || k == key::Alt('x')) break;
    // The order decides who gets a key: the demo's own keys first, then the layout's moving
    // elements, and the focused window only what MoveLayoutElement turns down. A click outside all
    // windows takes that path too.
    if (k == key::kTab) layout.FocusNext();
    else if (k == key::kCtrlIns) layout.AddWindow();
    else if (k == key::kCtrlDel) layout.RemoveWindow();
    else if (k == key::Ctrl('t')) layout.EditInputArea();
    else if (k == key::Ctrl('q')) away = !away, layout.RedrawStatus();
    else if (k == 'n') notices.Display("Notice " + std::to_string(++beat) + ": DL1ABC connected on channel 1");
    else if (k == key::kMouseLeft && layout.WindowAt(e.x, e.y) != 0) layout.FocusWindow(layout.WindowAt(e.x, e.y));
    else if (!layout.MoveLayoutElement(k)) layout.WindowKey(layout.FocusedWindow(), k);
    drawInput();
  }
  // Undone in reverse order of the set-up, while `silence` and `tk` still exist: the signals and
  // the tick service are not locals of main and would otherwise keep references to them.
  TheSignals().RemoveTick();
  ticks.Detach();
  return 0;
}
