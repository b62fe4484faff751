#include <array>
#include <random>

#include "channel/channel_table.h"
#include "channel/input_line.h"
#include "core/station_run.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/message_display.h"
#include "messages/text_numbers.h"
#include "screen/audio_dialog.h"
#include "screen/clock_face.h"
#include "screen/layout_dialog.h"
#include "screen/screen_layouts.h"
#include "screen/screensaver.h"
#include "screen/station_info_dialog.h"
#include "settings/settings_dialog.h"
#include "screen/window_layout.h"
#include "tnc/notepad/notepad_files.h"
#include "tnc/poll_cycle.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_view.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

namespace key = tk::key;

constexpr int kBackQuote = 96;
constexpr int kTilde = 126;
constexpr int kAltC = 302;

// The station-wide keys; every other key goes to the focused window.
struct StationKey {
  int code;
  bool (*act)(StationRun& run, int code);  // false ends the main loop
};

screen::WindowLayout& Layout(StationRun& r) { return *r.TheStation().layout; }

bool NextWindow(StationRun& r, int) {
  Layout(r).FocusNext();
  return true;
}
bool ToggleOperator(StationRun& r, int) {
  r.Scheduler().ToggleOperator();
  Layout(r).RedrawStatus();
  return true;
}
bool EditInputArea(StationRun& r, int) {
  Layout(r).EditInputArea();
  return true;
}
bool ResetNotice(StationRun& r, int) {
  r.TheStation().notices->ResetTimer();
  return true;
}
bool TestNotice(StationRun&, int) {
  static std::minstd_rand random{std::random_device{}()};
  Display("testing ! " + std::to_string(random() % 1000));
  return true;
}
bool Leave(StationRun& r, int) { return !r.LeaveAsked(); }
bool MoveElement(StationRun& r, int code) {
  Layout(r).MoveLayoutElement(code);
  return true;
}
bool Screensaver(StationRun& r, int) {
  r.Scheduler().screensaverRunning = true;
  r.TheStation().screensaver->Run();
  r.Scheduler().screensaverRunning = false;
  return true;
}
bool StationInformation(StationRun& r, int) {
  screen::StationInfoDialog(r.TheStation().settings);
  return true;
}
bool Audio(StationRun&, int) {
  screen::AudioDialog();
  return true;
}
bool StationSettingsDialog(StationRun& r, int) {
  Station& s = r.TheStation();
  if (SettingsDialog(s.Tk(), TheCatalog(), s.settings, *s.notices)) {
    s.console.SetConsoleLead(s.settings.commandLead);
    // The channel bar style takes effect at once.
    Layout(r).SetBarNames(!s.settings.channelBarStyle);
    Layout(r).RedrawAll();
  }
  r.ApplySchedulerSettings();
  return true;
}
bool Layouts(StationRun& r, int) {
  screen::LayoutDialog(*r.TheStation().layouts);
  return true;
}
bool AddWindow(StationRun& r, int) {
  Layout(r).AddWindow();
  return true;
}
bool RemoveWindow(StationRun& r, int) {
  Layout(r).RemoveWindow();
  return true;
}

constexpr std::array<StationKey, 21> kStationKeys{{
    {key::kTab, NextWindow},
    {screen::kScreensaverKey, Screensaver},
    {key::Alt('i'), StationInformation},
    {key::Alt('a'), Audio},
    {key::Alt('g'), StationSettingsDialog},
    {key::Alt('k'), Layouts},
    {key::Ctrl('q'), ToggleOperator},
    {key::Ctrl('t'), EditInputArea},
    {kBackQuote, ResetNotice},
    {kTilde, TestNotice},
    {key::Alt('x'), Leave},
    {key::kCtrlEnd, MoveElement},
    {key::kCtrlPgDn, MoveElement},
    {key::kCtrlHome, MoveElement},
    {key::kCtrlPgUp, MoveElement},
    {key::kUp + key::kShiftOffset, MoveElement},
    {key::kLeft + key::kShiftOffset, MoveElement},
    {key::kRight + key::kShiftOffset, MoveElement},
    {key::kDown + key::kShiftOffset, MoveElement},
    {key::kCtrlIns, AddWindow},
    {key::kCtrlDel, RemoveWindow},
}};

// The typing line of the focused window's channel, port buffer or console.
channel::InputLine* FocusedInputLine(StationRun& r) {
  Station& s = r.TheStation();
  channel::DisplayBuffer* b = Layout(r).Slot(Layout(r).FocusedWindow()).Buffer();
  if (b == nullptr) return nullptr;
  channel::ChannelRecord* c = b->ContentCode == channel::kConsoleCode ? &s.console : s.Record(b->ContentCode);
  return c != nullptr ? c->inputLine : nullptr;
}

// Whether an Esc now would begin a command line: the focused window's
// input line stands at the start of an empty line.
bool CommandLineStarts(StationRun& r) {
  const channel::InputLine* in = FocusedInputLine(r);
  return in != nullptr && in->column == 1 && in->Current().empty();
}

}  // namespace

bool LeaveAnswer(int answer, bool& modified, const std::function<bool()>& saveAs) {
  switch (answer) {
    case text::kAnswerFirst: return saveAs && saveAs();
    case text::kAnswerFirst + 1:
      modified = false;
      return true;
    case text::kAnswerFirst + 3: return false;
    default: return true;
  }
}

bool StationRun::LeaveAsked() {
  Station& s = station_;
  if (!s.notepad.modified) return true;
  const int answer = Ask(text::kQstLeaveWithNotepad, s.notepad.fileName);
  // A save that does not happen (cancelled, or the file cannot be written)
  // keeps the station running, and the text with it.
  return LeaveAnswer(answer, s.notepad.modified, [&s] { return tnc::NotepadSaveAs(s.notepad); });
}

int StationRun::MouseHit(int code) {
  screen::WindowLayout& layout = *station_.layout;
  // A copy: a drag reads on, and the click is the press that began it.
  const tk::KeyEvent e = tk_.Input().Last();
  // The window in front under the pointer is focused and says what the
  // click means: a scroll arrow of its frame, its inside, or a drag of its
  // title row or corner that moved or resized it.
  int meaning = 0;
  const int w = layout.WindowAt(e.x, e.y);
  if (w != 0) {
    layout.FocusWindow(w);
    meaning = layout.Slot(w).Window().Mouse(e);
  }
  if (code == key::kDoubleLeft) return kAltC;
  switch (meaning) {
    case key::kWindowMoved:
    case key::kWindowResized:
      layout.WindowDragged(w);
      return 0;
    case key::kScrollArrowUp: return key::kHome;
    case key::kScrollArrowDown: return key::kEnd;
    case key::kClickInside:
      // The focused window's list view scrolls when its bar was hit.
      layout.Slot(layout.FocusedWindow()).View().Mouse(e);
      return 0;
    default: break;
  }
  const int channels = channel::TheChannelTable().Count();
  const int barRow = layout.Current().barRow;
  for (int i = 1; i <= channels; ++i) {
    const int row = barRow + (i - 1) / 10;
    const int x1 = (i - 1) % 10 * 8 + 1;
    if (e.y == row && e.x >= x1 && e.x < x1 + 8) {
      layout.Attach(layout.FocusedWindow(), channel::TheChannelTable().Channel(i));
      return key::kMouseLeft;
    }
  }
  return 0;
}

bool StationRun::Wheel(int code) {
  const tk::KeyEvent& e = tk_.Input().Last();
  if ((code != key::kUp && code != key::kDown) || e.x == 0) return false;
  screen::WindowLayout& layout = *station_.layout;
  if (const int w = layout.WindowAt(e.x, e.y); w != 0) {
    tk::ListView& view = layout.Slot(w).View();
    view.ScrollBy(code == key::kUp ? -kWheelLines : kWheelLines);
    view.Draw();
  }
  return true;
}

bool StationRun::Dispatch(int code) {
  idle_.KeyRead(code);
  if (code == key::kMouseLeft || code == key::kDoubleLeft) {
    code = MouseHit(code);
    if (code == 0 || code == key::kMouseLeft) return true;
  }
  if (Wheel(code)) return true;
  for (const StationKey& k : kStationKeys)
    if (k.code == code) return k.act(*this, code);
  screen::WindowLayout& layout = *station_.layout;
  if (code != key::kNone) layout.WindowKey(layout.FocusedWindow(), code);
  return true;
}

bool StationRun::EagerKey(const tk::KeyEvent& e) {
  // A wheel turn or a click has a cell; a station key is never an edit.
  if (e.x != 0 || !channel::InputLine::IsEditKey(e.code)) return false;
  for (const StationKey& k : kStationKeys)
    if (k.code == e.code) return false;
  channel::InputLine* in = FocusedInputLine(*this);
  // The console takes typing only while someone is there to type to.
  if (in == nullptr || (in->owner == &station_.console && !station_.console.IsConnected())) return false;
  idle_.KeyRead(e.code);
  return in->EditKey(e.code);
}

int StationRun::MainLoop() {
  tk_.Input().SetEager([this](const tk::KeyEvent& e) { return EagerKey(e); });
  for (;;) {
    if (requestedExit_ >= 0) return requestedExit_;
    tk_.Screen().ShowCursor(true);
    int code = 0;
    {
      // Only the main loop's own wait takes keys early; a dialog's reads
      // keep every key for the dialog.
      tk::KeyInput::EagerScope eager(tk_.Input());
      code = tk_.Input().GetKey();
    }
    // An Esc and a letter soon after it, which a terminal that sends Alt
    // as an Esc prefix cannot tell from Alt and that letter: where an Esc
    // begins a command line it is the command mark and the letter.
    if (const tk::KeyEvent e = tk_.Input().Last(); e.afterEsc != 0 && CommandLineStarts(*this)) {
      tk_.Input().Unread({e.afterEsc});
      code = key::kEsc;
    }
    tk_.Screen().ShowCursor(false);
    if (requestedExit_ >= 0) return requestedExit_;
    station_.layout->SetActivity(screen::Activity::kKey);
    if (!Dispatch(code)) return kExitNormal;
  }
}

// --- IdleTargets ----------------------------------------------------------------

bool StationRun::KeyWaiting() { return tk_.Input().KeyWaiting(); }

void StationRun::SetBusy(bool busy) {
  station_.layout->SetActivity(busy ? screen::Activity::kBusy : screen::Activity::kIdle);
}

bool StationRun::RePoll() { return station_.poll.RePoll(); }
bool StationRun::PendingData() { return station_.poll.Pending(); }
void StationRun::AgeDisplay() { station_.notices->AgeDisplay(); }
void StationRun::PollConsole() { station_.console.Poll(); }
int StationRun::WindowCount() { return station_.layout->WindowCount(); }
void StationRun::RefreshIfNew(int window) { station_.layout->RefreshIfNew(window); }

void StationRun::ClearNewText(int window) {
  if (window < 1 || window > station_.layout->WindowCount()) return;
  if (channel::DisplayBuffer* b = station_.layout->Slot(window).Buffer()) b->newText = false;
}

bool StationRun::FirstCycleDone() { return station_.poll.FirstCycleDone(); }

void StationRun::PollCycle(std::uint32_t ticks) {
  station_.poll.PollCycle(ticks);
}

void StationRun::RedrawStatus() {
  station_.ReadFreeBuffers();
  station_.layout->SwitchQrl();
  station_.layout->RedrawStatus();
}

void StationRun::RefreshWindow(int window) {
  if (window >= 1 && window <= station_.layout->WindowCount()) station_.ReadLinkFigures(station_.layout->Slot(window).Buffer());
  station_.layout->RefreshWindow(window);
}

// Heard-list aging, the clock, the console's and the channels' timers, the
// spy slots' and the timed texts.
void StationRun::MinuteJobs() {
  station_.heard.HeardAging();
  screen::TheClockDisplay().DrawClock(tk_);
  channel::TheChannelTable().CheckTimers();
  station_.spy.SpyTimeoutChecks();
  station_.timed.TimedTick();
}

void StationRun::ScreensaverKey() { station_.screensaver->CheckIdle(schedulerSettings_.screensaver, idle_.lastKeyTime); }

bool StationRun::ChannelBarDirty() { return station_.layout->channelBarDirty; }

void StationRun::RedrawChannelBar() {
  station_.layout->RedrawChannelBar();
  station_.layout->channelBarDirty = false;
}

}  // namespace qx::core
