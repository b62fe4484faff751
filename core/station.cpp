/*
 * Joins the channels, ports, logs, windows and dialogs: a Station holds the buffers and registers
 * itself as the object that the channel, operator and monitor code call back. A key or a frame
 * arrives with a buffer, whose content code picks a row of kOwnBuffers, and the row's function
 * passes it to the module that does the work. Settings come in through the Build methods and
 * ConnectLink and go back through StoreConfig. BuildBuffers must run before BuildWindows and
 * ConnectLink, which use the notice display and the console's input line made there; ConnectLink
 * also needs the channels and port buffers in place.
 */
#include "core/station.h"

#include <algorithm>
#include <array>

#include "channel/operator_services.h"
#include "channel/channel_table.h"
#include "channel/commands/command_interpreter.h"
#include "channel/links/connect_to.h"
#include "channel/links/login.h"
#include "channel/links/node_links.h"
#include "channel/operator_dialogs/operator_dialogs.h"
#include "channel/operator_dialogs/window_lines.h"
#include "channel/link_dialogs/connect_dialog.h"
#include "channel/link_dialogs/text_list_dialog.h"
#include "channel/script/script_runner.h"
#include "channel/transfer/send_chunks.h"
#include "channel/transfer/seven_plus.h"
#include "channel/transfer/transfer_timers.h"
#include "channel/transfer/write_received.h"
#include "platform/clock.h"
#include "core/command_line.h"
#include "channel/command_keys.h"
#include "compress/decoder.h"
#include "compress/encoder.h"
#include "compress/table_loader.h"
#include "channel/frame_drawing.h"
#include "channel/input_line.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/message_display.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/acoustic_signals.h"
#include "screen/clock_face.h"
#include "screen/content_codes.h"
#include "screen/screen_colours.h"
#include "screen/screen_layouts.h"
#include "screen/screensaver.h"
#include "screen/tick_service.h"
#include "screen/window_layout.h"
#include "tnc/console/console_keys.h"
#include "tnc/console/console_window.h"
#include "tnc/host_mode.h"
#include "tnc/notepad/notepad_append.h"
#include "tnc/notepad/notepad_files.h"
#include "tnc/notepad/notepad_keys.h"
#include "tnc/notepad/notepad_window.h"
#include "tnc/parameter_dialogs/frequency_chooser.h"
#include "tnc/parameter_dialogs/parameter_dialog.h"
#include "tnc/monitor_keys/monitor_keys.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/port_record.h"
#include "tnc/spy/spy_keys.h"
#include "tnc/timed/timed_dialogs.h"
#include "toolkit/framed_window.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

using namespace screen;

// Flags drawn after a title, each in the colour for on or off.
using TitleFlags = std::vector<std::pair<char, bool>>;
// These three are indexes into TheScreenColours(), not colour values.
constexpr int kTitleColour = 15;
constexpr int kFlagOff = 4;
constexpr int kFlagOn = 5;

// Writes the title into the top border and the flags after it. With four flags a window 21 wide
// has room 15, less 5 for the flags, so the text gets 10 columns and the flags fit. At width 20
// the rest would be 9, under the limit of 10, so the text gets all 14 and the flags are left out.
void DrawTitle(tk::Toolkit& tk, tk::FramedWindow& window, const std::string& text, const TitleFlags& flags) {
  const tk::Rect& r = window.Bounds();
  const int room = r.Width() - 6;
  const int flagRoom = flags.empty() ? 0 : static_cast<int>(flags.size()) + 1;
  // The flags go first when the window is too narrow for both.
  const int width = room - flagRoom >= 10 ? room - flagRoom : room;
  // A window of six columns or fewer gets no title. The test must stay ahead of the cast below,
  // which would turn a negative width into a huge one.
  if (width <= 0) return;
  const std::string title = " " + cp437::Cut(text, static_cast<std::size_t>(width)) + " ";
  tk::WriteLevelScope level(tk.Screen(), window.Key().id);
  tk.Screen().Write(r.x1 + 2, r.y1, title, TheScreenColours()[kTitleColour]);
  // Width equals room in two cases, no flags at all or flags dropped for lack of space, and both
  // end here.
  if (width == room) return;
  // The flags follow the title's real length, not the room kept for it: the text "Log" makes a
  // title of five with its blanks, so the first flag stands at x1 + 7.
  int x = r.x1 + 2 + static_cast<int>(title.size());
  for (const auto& [mark, on] : flags) tk.Screen().Write(x++, r.y1, std::string(1, mark), TheScreenColours()[on ? kFlagOn : kFlagOff]);
}

// --- the station's own buffers: keys, frames and titles -----------------------

struct FrameTitle {
  // While this is empty DrawFrame writes nothing, not even the flags.
  std::string text;
  TitleFlags flags;
};

std::string LineCount(const channel::DisplayBuffer& b) { return std::to_string(b.LineCount()); }
std::string FormatText(int n) { return TheCatalog().FormatText(n); }
// The slot index is the code's distance from kFirstSpyCode and is not checked here. SpyKey and
// SpyTitle are reached through their table row, which has already matched the code to the spy
// range.
tnc::SpySlot& SpySlotOf(Station& s, int code) { return s.spy[static_cast<std::size_t>(code - kFirstSpyCode)]; }

void ChannelKey(Station& s, int content, int code) {
  if (channel::ChannelRecord* r = s.Record(content)) channel::HandleKey(*r, code);
}
void ChannelFrame(Station& s, int content, tk::FramedWindow& window, bool focused) {
  if (channel::ChannelRecord* r = s.Record(content)) channel::DrawFrame(*r, window, focused);
}

void SpyKey(Station& s, int content, int code) {
  // The monitor list is built when the spy code calls the function, so it shows the port buffers
  // of that moment. Its pointers stay owned by portBuffers.
  tnc::HandleSpyKey(s.spy, SpySlotOf(s, content), code, [&s] {
    std::vector<tnc::MonitorLines> monitors;
    for (const auto& p : s.portBuffers) monitors.push_back({p->port, p.get()});
    return monitors;
  });
}
FrameTitle SpyTitle(Station& s, int content, bool) {
  const tnc::Spy::Title t = s.spy.MakeTitle(SpySlotOf(s, content));
  return {t.text, {{'S', t.toFile}, {'A', t.autoClose}}};
}

void PortKey(Station& s, int content, int code) {
  // The cast gives null both for a code without a buffer and for a record that is no port buffer;
  // the key is dropped in either case.
  if (auto* p = dynamic_cast<tnc::PortBuffer*>(s.Record(content)))
    tnc::PortBufferKey(*p, code, {s.settings.stationDirectory, [&s] { s.SendIdentities(); }});
}
FrameTitle PortTitle(Station& s, int content, bool focused) {
  auto* p = dynamic_cast<tnc::PortBuffer*>(s.Record(content));
  // The empty title makes DrawFrame leave the border as it is.
  if (p == nullptr) return {};
  const tnc::PortBuffer::Title t = p->MakeTitle();
  // The lines menu and the pick from the scrollback say what to do here.
  return {focused && !channel::HintText().empty() ? channel::HintText() : t.text,
          {{'S', t.log}, {'C', t.compress}, {'D', t.decode}, {'d', t.raw}}};
}

void HeardKey(Station& s, int, int code) { tnc::HeardListKey(s.heard, code); }
// Fill takes its values as one string parted by bars: 3 active stations, 12 lines and a time of 60
// are passed as "3|12|60". The order must match the places in the catalog's text.
FrameTitle HeardTitle(Station& s, int, bool) {
  return {Fill(FormatText(text::kFmtHeardTitle), std::to_string(s.heard.ActiveCount()) + "|" + LineCount(s.heardList) +
                                                     "|" + std::to_string(s.config.mheard_time)),
          {}};
}

FrameTitle HistoryTitle(Station& s, int, bool) {
  return {Fill(FormatText(text::kFmtHistoryTitle), LineCount(s.historyLog)), {}};
}

void TimedKey(Station& s, int, int code) { tnc::TimedWindowKey(s.timed, code); }
FrameTitle TimedTitle(Station& s, int, bool) {
  return {Fill(FormatText(text::kFmtTimedTitle), std::to_string(s.timed.Entries().size())), {}};
}

FrameTitle TrafficTitle(Station& s, int, bool) {
  return {Fill(FormatText(text::kFmtTrafficTitle), LineCount(s.trafficLog)), {}};
}

void ConsoleKey(Station& s, int, int code) { tnc::ConsoleKey(s.console, code); }
void ConsoleFrame(Station& s, int, tk::FramedWindow& window, bool focused) {
  tnc::DrawConsoleFrame(s.console, window, focused);
}

// The key goes to the notepad first, and a true result redraws the windows showing it. The layout
// is null until BuildWindows has run, hence the second test.
void NotepadKey(Station& s, int, int code) {
  // The cursor and the title follow every key at once.
  if (tnc::NotepadKey(s.notepad, code) && s.layout) s.layout->RedrawShowing(s.notepad);
}
void NotepadFrame(Station& s, int, tk::FramedWindow& window, bool focused) {
  tnc::DrawNotepadFrame(s.notepad, window, focused);
}

// What a window showing one of the station's buffers does with a key and
// its frame, by content code. A buffer without a frame handler gets its
// title (and flags) on the frame; one without a key handler takes no keys.
struct OwnBuffer {
  // Both ends of the range belong to it; a buffer with a single code has first equal to last.
  int first;
  int last;
  void (*key)(Station& s, int content, int code);
  void (*frame)(Station& s, int content, tk::FramedWindow& window, bool focused);
  // DrawFrame calls this without a null test when frame is null, so a row needs at least one of
  // the two. If both are set, frame wins.
  FrameTitle (*title)(Station& s, int content, bool focused);
};

// The array size has to grow and shrink with the rows. A size too large would leave a zeroed row
// that matches code 0 and has no title function to call.
constexpr std::array<OwnBuffer, 9> kOwnBuffers{{
    {kFirstChannelCode, kLastChannelCode, ChannelKey, ChannelFrame, nullptr},
    {kFirstSpyCode, kLastSpyCode, SpyKey, nullptr, SpyTitle},
    {kFirstPortCode, kLastPortCode, PortKey, nullptr, PortTitle},
    {kHeardListCode, kHeardListCode, HeardKey, nullptr, HeardTitle},
    {kHistoryCode, kHistoryCode, nullptr, nullptr, HistoryTitle},
    {kTimedTextsCode, kTimedTextsCode, TimedKey, nullptr, TimedTitle},
    {kTrafficLogCode, kTrafficLogCode, nullptr, nullptr, TrafficTitle},
    {kConsoleCode, kConsoleCode, ConsoleKey, ConsoleFrame, nullptr},
    {kNotepadCode, kNotepadCode, NotepadKey, NotepadFrame, nullptr},
}};

// The first matching row wins, so ranges must not overlap. A null result leaves the window without
// title and key handling.
const OwnBuffer* FindOwnBuffer(int code) {
  for (const OwnBuffer& b : kOwnBuffers)
    if (code >= b.first && code <= b.last) return &b;
  return nullptr;
}

}  // namespace

// Only keeps the toolkit; layout, notices and the service pointers are set up by the Build
// methods.
Station::Station(tk::Toolkit& tk) : tk_(tk) {}

// This body runs before the members are destroyed, so the global pointers to the station, its
// console and transfers_ are taken back while their targets still exist. A service newly installed
// with this object's address needs its reset here too.
Station::~Station() {
  // The table may hold a different console by now, and that one must stay.
  if (channel::TheChannelTable().Console() == &console) channel::TheChannelTable().SetConsole(nullptr);
  channel::SetInputArea(nullptr, nullptr);
  channel::SetChannelServices(nullptr);
  channel::SetOperatorServices(nullptr);
  channel::SetStationFacts(nullptr);
  channel::SetScriptServices(nullptr);
  tnc::SetMonitorServices(nullptr);
}

void Station::BuildBuffers() {
  // DrawFrame and HandleKey are given a buffer and find its table row by this code, so it has to
  // be set before a window shows the buffer.
  trafficLog.ContentCode = kTrafficLogCode;
  historyLog.ContentCode = kHistoryCode;
  heardList.ContentCode = kHeardListCode;
  timedTexts.ContentCode = kTimedTextsCode;
  // The console's typing line; the console is linked to and timed like a
  // channel.
  inputLines.push_back(std::make_unique<channel::InputLine>(&console, 10));
  // The record holds a plain pointer while inputLines owns the object. Growing the vector moves
  // the owning pointers, not the input lines, so this one stays valid.
  console.inputLine = inputLines.back().get();
  console.SetConsoleLead(settings.commandLead);
  channel::TheChannelTable().SetConsole(&console);
  // The reverse of SpySlotOf: slot 0 gets kFirstSpyCode, slot 2 the code two higher. The code is
  // stored in one byte.
  for (int i = 0; i < kSpySlots; ++i) spy[static_cast<std::size_t>(i)].ContentCode = static_cast<std::uint8_t>(kFirstSpyCode + i);
  notices = std::make_unique<NoticeDisplay>();
  notices->Install();
  channel::SetChannelServices(this);
  channel::SetOperatorServices(this);
  channel::SetStationFacts(this);
  channel::SetScriptServices(&transfers_);
  // Joins each data object to the buffer that Buffer() hands to the windows for it.
  heard.Attach(&heardList);
  history.Attach(&historyLog);
  traffic.Attach(&trafficLog);
  timed.Attach(&timedTexts);
  // Timed scripts take the same way as those started by RunScript; its success flag is not passed
  // on.
  timed.SetRunner([this](channel::ChannelRecord& c, const std::string& path) { RunScript(c, path); });
  // The call is looked up when asked for, so a later change of the setting is seen.
  timed.SetStationCall([this] { return settings.information[kInfCall]; });
  tnc::SetMonitorServices(this);
}

// Makes the layout first, since the screen layouts are built on it and the hooks call it. The
// lambdas capture the station and not the layout pointer, so they use whatever layout is set when
// they run.
void Station::BuildWindows() {
  layout = std::make_unique<WindowLayout>(tk_, *this, TheScreenColours());
  layout->SetLinkFigures(this);
  layout->SetClock(&TheClockDisplay());
  layout->SetMessageLineActive([this] { return notices->LineActive(); });
  layout->SetAsk([](int question, std::string_view arguments) { return Ask(question, arguments); });
  // The input-area editing hint replaces the focused channel's title.
  layout->SetHint([](const std::string& hint) { channel::SetHintText(hint); });
  // The notice display was made before there was a layout, which is why its redraw hooks are added
  // only now.
  notices->SetHooks({[this] { layout->RedrawStatus(); }, [this] { layout->RedrawAll(); }});
  layouts = std::make_unique<ScreenLayouts>(tk_, *layout, TheScreenColours());
  layouts->SetDirectory(settings.stationDirectory);
  screensaver = std::make_unique<Screensaver>(tk_, TheTicks());
  ScreensaverFeeds feeds;
  // Collects the connected channels anew at each call. Channel numbers run from 1 up to and
  // including Count(). A user marked unregistered is listed with an empty name, so the call alone
  // identifies the station.
  feeds.connected = [] {
    std::vector<TickerStation> list;
    for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) {
      const channel::ChannelRecord* c = channel::TheChannelTable().Channel(n);
      if (c->IsConnected()) list.push_back({c->remoteCall, c->user.unregistered ? std::string() : c->user.name, c->newText});
    }
    return list;
  };
  feeds.latestLine = [this] { return traffic.LatestLine(); };
  screensaver->SetFeeds(std::move(feeds));
}

// Hands the finished ports and channels to the poll and spreads the configuration over the
// buffers. The lists are filled once, here, so a port buffer or channel built later would not be
// in them.
void Station::ConnectLink() {
  std::vector<tnc::Pollable*> ports, channels;
  std::vector<channel::ChannelRecord*> buffers;
  for (auto& p : portBuffers) {
    ports.push_back(p.get());
    // The same port buffers go into two lists, one for the poll and one for the channel table,
    // which takes them as channel records.
    buffers.push_back(p.get());
  }
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) channels.push_back(channel::TheChannelTable().Channel(n));
  poll.SetObjects(ports, channels);
  poll.SetAtWrap([] { channel::TheChannelTable().HoldReconnect(); });
  // The first pass over the channels checks what each TNC channel holds.
  poll.SetAfterChannelPoll([this](int n) {
    // With four channels, the turns of 1 to 4 are checked and the turn of 4 sets the flag, so
    // later rounds skip this. It relies on the poll going upwards: a channel first polled after
    // the last one would miss its check.
    if (!startupChecked_) {
      channel::TheChannelTable().StartupCheck(n);
      if (n >= channel::TheChannelTable().Count()) startupChecked_ = true;
    }
    // A file send goes on a few frames at each of its channel's turns.
    if (channel::ChannelRecord* c = channel::TheChannelTable().Channel(n)) {
      // The send comes before the timers in the same turn. As both run at the channel's poll, a
      // timer can be noticed late by up to one round.
      channel::SendChunks(*c);
      channel::TransferTimers(*c, platform::TheClock().Now());
    }
  });
  channel::TheChannelTable().SetPortBuffers(buffers);
  heard.SetLimit(config.mheard_time);
  heard.SetSignals(config.mheard_signal);
  // The station's own lists hold as many lines as their size items say.
  auto lines = [](channel::DisplayBuffer& b, std::int32_t item) { b.SetLimits(std::max(1, item), b.ByteBudget()); };
  lines(heardList, config.size_heard);
  lines(historyLog, config.size_log);
  lines(trafficLog, config.size_all);
  lines(console, config.size_io);
  // Replaces the 10 that BuildBuffers gave this input line.
  lines(*console.inputLine, config.size_iotx);
  console.serialPort = config.io_com;
  for (int i = 0; i < kSpySlots; ++i) lines(spy[static_cast<std::size_t>(i)], config.SizeSpy[static_cast<std::size_t>(i)]);
  spy.SetDirectory(settings.Subdirectory(settings.spyDirectory));
  spy.SetAutoSpy(config.AutoSpy);
  spy.SetTimeout(settings.SpyTimeout);
  timed.SetTextDirectory(settings.Subdirectory(settings.textDirectory));
  // The counts are taken from the tables, not from the configuration, so they cover what was
  // really built. One byte holds each, up to 255.
  settings.channelCount = static_cast<std::uint8_t>(channel::TheChannelTable().Count());
  settings.portCount = static_cast<std::uint8_t>(tnc::ThePortTable().Count());
}

// Pairs the buffers with the size items from the configuration, 0 standing for a buffer without an
// entry. The console with its input line, the notepad and the timed texts are not in the list.
std::vector<BudgetedBuffer> Station::Budgeted() {
  std::vector<BudgetedBuffer> list;
  for (int i = 0; i < kSpySlots; ++i) list.push_back({&spy[static_cast<std::size_t>(i)], config.SizeSpy[static_cast<std::size_t>(i)]});
  const int channels = channel::TheChannelTable().Count();
  // Searches by number and not by position, so the chanN entries may have gaps or stand in another
  // order. The pointer leads into config.channels and is good only while that list is unchanged.
  auto channelConfig = [this](int n) -> const ChannelConfig* {
    for (const ChannelConfig& c : config.channels)
      if (c.number == n) return &c;
    return nullptr;
  };
  for (int n = 1; n <= channels; ++n) {
    const ChannelConfig* c = channelConfig(n);
    list.push_back({channel::TheChannelTable().Channel(n), c ? c->sizeItem : 0});
  }
  // A second loop puts the input lines behind all the channels, while the port buffers below
  // alternate with theirs.
  for (int n = 1; n <= channels; ++n) {
    const ChannelConfig* c = channelConfig(n);
    list.push_back({channel::TheChannelTable().Channel(n)->inputLine, c ? c->inputLineSizeItem : 0});
  }
  list.push_back({&historyLog, config.size_log});
  list.push_back({&trafficLog, config.size_all});
  list.push_back({&heardList, config.size_heard});
  for (std::size_t i = 0; i < portBuffers.size(); ++i) {
    // Here the position decides, not the number. That fits as long as BuildPortBuffer was called
    // once for each monitor entry, in the order of the list.
    const MonitorConfig* m = i < config.monitors.size() ? &config.monitors[i] : nullptr;
    list.push_back({portBuffers[i].get(), m ? m->sizeItem : 0});
    list.push_back({portBuffers[i]->inputLine, m ? m->inputLineSizeItem : 0});
  }
  return list;
}

// The way back from ConnectLink and the builders: copies what may have changed at run time into
// config and settings. It changes memory only; writing a file is up to the caller.
void Station::StoreConfig() {
  TheSignals().StoreTo(config);
  // The notice display exists only after BuildBuffers; without it the two items keep their
  // configured values.
  if (notices) {
    config.MsgBar = notices->Mode();
    config.MsgWait = notices->WaitTicks();
  }
  // The names the frequency chooser and the start and stop files the
  // parameter dialog gave the ports.
  for (PortConfig& p : config.ports) {
    // An entry whose port has no record keeps its name and both files as they were read.
    if (tnc::PortRecord* r = tnc::ThePortTable().Port(p.number)) {
      p.name = r->name;
      p.startParameters = r->startParameters;
      p.stopParameters = r->stopParameters;
    }
  }
  // What the AutoSpy dialog changes.
  config.AutoSpy = spy.AutoSpyList();
  settings.SpyTimeout = spy.Timeout();
  // What the monitor and heard-list dialogs change.
  settings.MonRepeat = static_cast<std::uint8_t>(tnc::TheMonitorSettings().MonRepeat);
  settings.MonShowTX = tnc::TheMonitorSettings().MonShowTX;
  config.mheard_time = heard.Limit();
  config.mheard_signal = heard.Signals();
  // What the channel settings dialog changes of the chanN keys.
  for (ChannelConfig& k : config.channels) {
    // The entry is matched by content code. An entry numbered 7 that no built channel carries is
    // left as it was, so its settings are not lost on saving.
    for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) {
      const channel::ChannelRecord* c = channel::TheChannelTable().Channel(n);
      if (c->ContentCode != k.number) continue;
      k.myCall = c->myCall;
      k.nodeChannel = c->nodeChannel;
      k.logOnConnect = c->logOnConnect;
      k.packetLength = c->packetLength;
      k.flags = c->flags;
    }
  }
  // Port buffers are matched by their port number, unlike in Budgeted, which goes by position.
  for (const auto& b : portBuffers) {
    for (MonitorConfig& m : config.monitors) {
      if (m.number != b->port) continue;
      m.compress = b->compress;
      m.decode = b->decode;
      m.showRaw = b->showRaw;
      m.myCall = b->myCall;
      m.remoteCall = b->remoteCall;
    }
  }
}

// --- SettingsBuilder ------------------------------------------------------------

void Station::BuildPort(const PortConfig& port, const SerialLineConfig* line) {
  // A null result adds nothing to the table, so PortCount may be lower than the number of
  // configured ports.
  std::unique_ptr<tnc::PortRecord> p = tnc::BuildPort(port, line);
  if (p) tnc::ThePortTable().Add(std::move(p));
}

void Station::BuildChannel(const ChannelConfig& c) {
  channel::ChannelTable& table = channel::TheChannelTable();
  // The number of ports is passed in, so the ports have to be built before the channels. When the
  // table refuses the entry, no input line is made either.
  if (!table.Build(c, tnc::ThePortTable().Count())) return;
  // The channel just built is the last one, and numbers start at 1, so its number is Count().
  channel::ChannelRecord* record = table.Channel(table.Count());
  auto input = std::make_unique<channel::InputLine>(record, c.inputLineSizeItem > 0 ? c.inputLineSizeItem : 10);
  record->inputLine = input.get();
  // The command lead is copied, so the settings must be loaded before this runs, and a later
  // change there does not reach the channel by itself.
  record->commandLead = settings.commandLead;
  inputLines.push_back(std::move(input));
}

void Station::BuildPortBuffer(const MonitorConfig& m) {
  auto buffer = std::make_unique<tnc::PortBuffer>(m);
  // The input line keeps the buffer's address. Moving the owning pointer into portBuffers below
  // does not move the buffer, so the address stays right.
  auto input = std::make_unique<channel::InputLine>(buffer.get(), m.inputLineSizeItem > 0 ? m.inputLineSizeItem : 10);
  buffer->inputLine = input.get();
  inputLines.push_back(std::move(input));
  // The place in this list fixes the content code: the first buffer answers to kFirstPortCode, the
  // next to the code after it.
  portBuffers.push_back(std::move(buffer));
}

// --- WindowContents -------------------------------------------------------------

int Station::ChannelCount() const { return channel::TheChannelTable().Count(); }
int Station::PortCount() const { return tnc::ThePortTable().Count(); }

// Finds channels and port buffers only. With two port buffers, kFirstPortCode and the code after
// it give a record and the next one gives null, though it may still lie in the port range.
channel::ChannelRecord* Station::Record(int code) const {
  if (IsChannelCode(code)) return channel::TheChannelTable().Channel(code);
  if (IsPortCode(code) && code - kFirstPortCode < static_cast<int>(portBuffers.size()))
    return portBuffers[static_cast<std::size_t>(code - kFirstPortCode)].get();
  return nullptr;
}

// Tries the records first, then the spy slots, then the single buffers. Null means that the code
// names no buffer of the station.
channel::DisplayBuffer* Station::Buffer(int code) {
  if (channel::ChannelRecord* r = Record(code)) return r;
  if (IsSpyCode(code)) return &spy[static_cast<std::size_t>(code - kFirstSpyCode)];
  switch (code) {
    case kHeardListCode: return &heardList;
    case kHistoryCode: return &historyLog;
    case kTimedTextsCode: return &timedTexts;
    case kTrafficLogCode: return &trafficLog;
    case kConsoleCode: return &console;
    case kNotepadCode: return &notepad;
    default: return nullptr;
  }
}

// A channel that does not exist gives the default facts. The remote call is passed on as it
// stands, but the name is left empty unless the channel is connected and its user is registered.
ChannelFacts Station::Channel(int k) const {
  ChannelFacts f;
  if (const channel::ChannelRecord* c = channel::TheChannelTable().Channel(k)) {
    f.remoteCall = c->remoteCall;
    f.name = c->IsConnected() && !c->user.unregistered ? c->user.name : std::string();
    f.receiveHold = c->receiveHold;
  }
  return f;
}

void Station::Activate(channel::DisplayBuffer& buffer, tk::FramedWindow&, bool focused) {
  if (!focused) return;
  // The console is told by its address, because Record does not look for it.
  if (&buffer == &console) {
    channel::DrawInput(console);
    return;
  }
  if (channel::ChannelRecord* r = Record(buffer.ContentCode)) channel::DrawInput(*r);
}

void Station::DrawFrame(channel::DisplayBuffer& buffer, tk::FramedWindow& window, bool focused) {
  const OwnBuffer* own = FindOwnBuffer(buffer.ContentCode);
  if (own == nullptr) return;
  // A frame function does the whole job, so no title or flags are added after it.
  if (own->frame != nullptr) {
    own->frame(*this, buffer.ContentCode, window, focused);
    return;
  }
  const FrameTitle title = own->title(*this, buffer.ContentCode, focused);
  if (!title.text.empty()) DrawTitle(tk_, window, title.text, title.flags);
}

void Station::HandleKey(channel::DisplayBuffer& buffer, int code) {
  const OwnBuffer* own = FindOwnBuffer(buffer.ContentCode);
  // Keys in a window on the history or the traffic log end here, as their rows have no key
  // function.
  if (own != nullptr && own->key != nullptr) own->key(*this, buffer.ContentCode, code);
}

// Other buffers leave the list view as it was handed in.
void Station::PlaceView(channel::DisplayBuffer& buffer, tk::ListView& view, bool focused) {
  if (&buffer == &notepad) tnc::PlaceNotepadView(notepad, view, focused, tk_.Screen());
}

// Covers the port buffers first and then the channels; PortIdentities does just the first part.
void Station::SendIdentities() {
  for (auto& p : portBuffers) p->PortIdentity();
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) channel::TheChannelTable().Channel(n)->SetMyCall();
}

// Channels and port buffers go through ClearChannel, which works on the whole record; a plain list
// just loses its lines.
void Station::Clear(channel::DisplayBuffer& buffer) {
  if (channel::ChannelRecord* r = Record(buffer.ContentCode)) {
    channel::ClearChannel(*r);
    return;
  }
  buffer.ClearLines();
}

// --- LinkFigures ----------------------------------------------------------------

std::string Station::PortName(int port) const {
  const tnc::PortRecord* p = tnc::ThePortTable().Port(port);
  return p != nullptr ? p->name : std::string();
}

// Returns the text stored by the last ReadFreeBuffers and sends nothing to the TNC.
std::string Station::FreeBuffersReply(int port) {
  const tnc::PortRecord* p = tnc::ThePortTable().Port(port);
  return p != nullptr ? p->freeBuffersReply : std::string();
}

void Station::ReadFreeBuffers() {
  for (int n = 1; n <= tnc::ThePortTable().Count(); ++n) {
    tnc::PortRecord* p = tnc::ThePortTable().Port(n);
    if (p == nullptr) continue;
    // A port of kind none, or one given up, is not asked. Its stored reply is emptied, so that no
    // figure from earlier stays on show.
    const bool asked = p->kind != tnc::kKindNone && !p->abandoned;
    p->freeBuffersReply = asked ? tnc::Command(*p, 0, "@B").text : std::string();
  }
}

void Station::ReadAllLinkFigures() {
  ReadFreeBuffers();
  channel::ChannelTable& table = channel::TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) table.Channel(n)->ReadLinkFigures();
}

void Station::ReadLinkFigures(channel::DisplayBuffer* buffer) {
  // Only a channel's frame shows them; a port buffer draws its own.
  if (buffer == nullptr || !IsChannelCode(buffer->ContentCode)) return;
  if (channel::ChannelRecord* r = Record(buffer->ContentCode)) r->ReadLinkFigures();
}

// An unknown port reports a peak of 1, not 0, while SetBufferPeak ignores such a port.
std::uint16_t Station::BufferPeak(int port) const {
  const tnc::PortRecord* p = tnc::ThePortTable().Port(port);
  return p != nullptr ? p->bufferPeak : 1;
}

void Station::SetBufferPeak(int port, std::uint16_t peak) {
  if (tnc::PortRecord* p = tnc::ThePortTable().Port(port)) p->bufferPeak = peak;
}

// --- ChannelServices ------------------------------------------------------------

void Station::SignalEvent(int n) { screen::SignalEvent(n); }
void Station::Alarm() { screen::TheSignals().Alarm(); }
// The code table of HUFFMAN.TBL, read at start-up.
bool Station::Compress(tnc::DataBuffer& data) { return compress::Encode(compress::TheCodeTable(), data.bytes, data.count); }
// Uses the code table that Compress uses; a block packed with a different table would not come
// back as it was.
bool Station::Decompress(tnc::DataBuffer& data) {
  return compress::Decode(compress::TheCodeTable(), data.bytes, data.count);
}
void Station::ShowNotice(std::string_view text) { Display(text); }

void Station::RefreshWindows() {
  // May be called before BuildWindows, when there is nothing to refresh yet. Window numbers start
  // at 1.
  if (!layout) return;
  for (int i = 1; i <= layout->WindowCount(); ++i) layout->RefreshIfNew(i);
}

void Station::RedrawChannelBar() {
  // Sets a mark on the layout and draws nothing itself.
  if (layout) layout->channelBarDirty = true;
}

// --- Scripts and remote commands ---------------------------------------------------

void Station::NodeEvent(channel::ChannelRecord& c, std::string_view event) { channel::SendEventToLinked(c, event); }
void Station::RunEvent(channel::ChannelRecord& c, std::string_view event) { channel::RunEvent(c, event); }
void Station::RunConnectText(channel::ChannelRecord& c) { channel::GreetCaller(c); }
void Station::PrepareLogin(channel::ChannelRecord& c) { channel::PrepareLogin(c); }
void Station::ForwardToLinked(channel::ChannelRecord& c, std::string_view data) { channel::ForwardToLinked(c, data); }
void Station::DisconnectChannel(channel::ChannelRecord& c) { channel::DisconnectChannel(c); }

// --- the channel's operator dialogs -----------------------------------------------

void Station::EditSettings(channel::ChannelRecord& c) { channel::EditSettings(c, [this] { SendIdentities(); }); }
void Station::TransferStateDialog(channel::ChannelRecord& c) { channel::TransferStateDialog(c); }
void Station::SendFileDialog(channel::ChannelRecord& c) { channel::SendFileDialog(c); }
void Station::ReceiveFileDialog(channel::ChannelRecord& c) { channel::ReceiveFileDialog(c); }
void Station::LinesMenu(channel::ChannelRecord& c) {
  if (!layout) return;
  // The view lives on the stack for this one call, so the menu must not keep a reference to it.
  // PickFromScrollback works the same way.
  channel::FocusedWindowLines view(*layout);
  channel::LinesMenu(c, view);
}
bool Station::NotepadNew() { return tnc::NotepadNew(notepad); }
void Station::LinesToNotepad(const std::vector<std::string>& lines) { tnc::AppendToNotepad(notepad, lines); }
void Station::PickFromScrollback(channel::ChannelRecord& c) {
  if (!layout) return;
  channel::FocusedWindowLines view(*layout);
  channel::PickFromScrollback(c, view);
}
void Station::UserListDialog(channel::ChannelRecord& c) {
  // The channel to connect is the one the dialog passes in, not a captured one.
  channel::UserListDialog(c, [](channel::ChannelRecord& on, std::string_view call) { channel::ConnectTo(on, call); });
}
int Station::UserEditor(channel::ChannelRecord& c, std::string_view call) { return channel::UserEditor(c, call); }
void Station::ConnectDialog(channel::ChannelRecord& c) {
  // Stays null when no port buffer belongs to the channel's port, and is handed over like that. If
  // several match, the last one is used.
  const channel::DisplayBuffer* monitor = nullptr;
  for (const auto& b : portBuffers)
    if (b->port == c.port) monitor = b.get();
  channel::ConnectDialog(c, heard.Stations(), monitor);
}
void Station::DisconnectDialog(channel::ChannelRecord& c) { channel::DisconnectDialog(c); }
void Station::MessageDialog(channel::ChannelRecord& c) { channel::MessageDialog(c); }
void Station::ParameterDialog(channel::ChannelRecord& c) {
  // The function shows the notepad in the window that has the focus when it runs, which need not
  // be the one focused when the dialog was opened.
  tnc::ParameterDialog(c, settings.stationDirectory, notepad, [this] {
    if (layout) layout->Attach(layout->FocusedWindow(), &notepad);
  });
}
// The chooser stands first in the condition, so it runs even without a layout; a redraw follows
// only when it reports true.
void Station::FrequencyChooser(channel::ChannelRecord& c) {
  // The port's name is in the titles and the status line.
  if (tnc::FrequencyChooser(c.port, settings.stationDirectory) && layout) layout->RedrawAll();
}
void Station::ProcessLine(channel::ChannelRecord& c, std::string_view line, std::uint8_t kind) {
  channel::ProcessLine(c, line, kind);
}
void Station::ContinueScript(channel::ChannelRecord& c) { channel::CollectOutput(c); }
bool Station::TransferData(channel::ChannelRecord& c, const tnc::DataBuffer& data) {
  return channel::WriteReceived(c, data.View());
}
void Station::LineEnded(channel::ChannelRecord& c, std::string_view line) { channel::Check7plus(c, line); }
void Station::PortIdentities() {
  for (auto& p : portBuffers) p->PortIdentity();
}
void Station::RunCommand(channel::ChannelRecord& c, std::string_view text) { channel::RunCommand(c, text); }
bool Station::RunScript(channel::ChannelRecord& c, const std::string& dosPath) { return channel::RunScript(c, dosPath); }

platform::DosDateTime Station::LastKeyTime() const {
  // Until a key time is linked in, the base class answers. Its name must be given in full, or the
  // method would call itself.
  return lastKey_ != nullptr ? *lastKey_ : channel::StationFacts::LastKeyTime();
}
std::string Station::VersionText() const {
  // Line ends are cut from the end only, so "abc\r\n" becomes "abc" while breaks inside the text
  // stay. The empty test keeps back() from being called on a text made of line ends alone.
  std::string text = core::VersionText();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace qx::core
