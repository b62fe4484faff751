#include <string>

#include "channel/channel_record.h"
#include "channel/channel_table.h"
#include "channel/external/external_programs.h"
#include "channel/input_line.h"
#include "compress/table_loader.h"
#include "core/exit_reports.h"
#include "platform/fatal.h"
#include "core/state_files.h"
#include "core/station_run.h"
#include "messages/message_catalog.h"
#include "messages/message_display.h"
#include "messages/text_numbers.h"
#include "picker/picker_setup.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/poller.h"
#include "platform/sound.h"
#include "platform/stop_signals.h"
#include "platform/text_file.h"
#include "screen/acoustic_signals.h"
#include "screen/clock_face.h"
#include "screen/display.h"
#include "screen/font_file.h"
#include "screen/layout_file.h"
#include "screen/palette_fades.h"
#include "screen/screen_colours.h"
#include "screen/screen_layouts.h"
#include "screen/tick_service.h"
#include "screen/window_layout.h"
#include "settings/key_file.h"
#include "settings/settings_file.h"
#include "tnc/emulator_port.h"
#include "tnc/link_hooks.h"
#include "toolkit/key_codes.h"
#include "tnc/link_start.h"
#include "tnc/parameter_files.h"
#include "tnc/monitor/port_buffer.h"
#include "toolkit/toolkit.h"
#include "users/user_database.h"

namespace qx::core {
namespace {

constexpr const char* kStartBox = "QXSTART.QX";
constexpr std::size_t kLanguageNameWidth = 8;

std::uint32_t FreeHeap() { return platform::TheHeap().Free(); }

}  // namespace

StationRun::StationRun(tk::Toolkit& tk, platform::SoundSink& sink, platform::Poller& poller)
    : tk_(tk),
      sink_(sink),
      poller_(poller),
      station_(tk),
      idle_(*this, schedulerSettings_),
      progress_(tk.Screen(), &FreeHeap) {}

StationRun::StationRun(tk::Toolkit& tk, platform::SoundSink& sink) : StationRun(tk, sink, platform::ThePoller()) {}

StationRun::~StationRun() {
  emulators_.reset();
  if (deadlineId_ >= 0) tk_.Input().RemoveDeadline(deadlineId_);
  tk_.Input().SetIdle({});
  tnc::TheLinkHooks() = tnc::LinkHooks{};
  platform::TheHeap().SetErrorHandler({});
  if (InstalledStateFiles() == &state_) SetStateFiles(nullptr);
}

std::string StationRun::StationPath(const std::string& name) const {
  return station_.settings.stationDirectory + "\\" + name;
}

void StationRun::InstallLinkHooks() {
  tnc::LinkHooks& h = tnc::TheLinkHooks();
  h.writeProgress = [this](std::string_view text) {
    progress_.Write(text);
    tk_.Flush();
  };
  h.progressBack = [this](int columns) { progress_.Back(columns); };
  // A stop signal counts as a key (Alt-X, below), so that every wait of the
  // link that looks at the keys also ends on it.
  h.keyWaiting = [this] { return platform::StopSignal() != 0 || tk_.Input().KeyWaiting(); };
  h.takeKey = [this]() -> std::optional<int> {
    // The waits of the link look here for keys: the tones and the message
    // line go on meanwhile (the alarm of a TNC that refuses data).
    if (screen::TheTicks().RunDue() > 0) tk_.Flush();
    // A stop signal during a resynchronisation ends the program as Alt-X
    // does there.
    if (platform::StopSignal() != 0) return tk::key::Alt('x');
    if (!tk_.Input().KeyWaiting()) return std::nullopt;
    return tk_.Input().GetKey();
  };
  h.showCentreBar = [this](std::string_view text) {
    if (screenUp_ && station_.layout) station_.layout->ShowCentreBar(text);
    tk_.Flush();
  };
  h.hideCentreBar = [this] {
    if (screenUp_ && station_.layout) station_.layout->HideCentreBar();
    tk_.Flush();
  };
  h.requestShutdown = [this](int exitCode) {
    if (requestedExit_ < 0) requestedExit_ = exitCode;
    tk_.Input().Push(tk::KeyEvent{0});  // wakes the key wait
  };
}

// A stop signal ends the station as Alt-X does, without the question: the
// main loop sees the request at its next key, and every dialog open on top
// of it is cancelled with Esc, one at a time, until it gets there.
void StationRun::FollowStopSignal() {
  if (platform::StopSignal() == 0) return;
  if (requestedExit_ < 0) requestedExit_ = kExitNormal;
  if (!tk_.Input().KeyWaiting()) tk_.Input().Push(tk::key::kEsc);
}

// The settings file is read here only for its language line; the rest of
// it is read once the language is open.
std::string StationRun::LanguageName() {
  const StationSettings& s = station_.settings;
  platform::TextReader file;
  if (file.Open(s.SettingsPath()) != 0) Fatal("Error loading config file:" + s.configName);
  std::string line;
  while (file.ReadLine(&line, 255)) {
    if (line.rfind("language=", 0) != 0) continue;
    std::string name = line.substr(9, kLanguageNameWidth);
    if (!name.empty()) return name;
    break;
  }
  Fatal("Setting \"language=...\" not found in " + s.configName);
}

// The words of a state file's load or save overwrite each other at the
// cursor; the step's flag then closes its line.
StateProgress StationRun::StateProgressWords() {
  StateProgress words;
  words.write = [this](std::string_view word) {
    progress_.Write(word);
    // "?" (no STATUS.QX) stays in front of the file's name.
    if (word != "?") progress_.Back(static_cast<int>(word.size()));
    tk_.Flush();
  };
  words.step = [this](bool succeeded) {
    progress_.succeeded = succeeded;
    progress_.ProgressStep();
  };
  return words;
}

void StationRun::NoteRecovery(const std::string& path, const std::string& copy) {
  if (copy.empty()) return;
  const auto name = [](const std::string& p) { return p.substr(p.find_last_of("\\:") + 1); };
  recoveries_.push_back(name(path) + "|" + name(copy));
}

void StationRun::MakeDirectories() {
  StationSettings& s = station_.settings;
  if (!dos::DirectoryExists(s.stationDirectory) && dos::MakeDirectory(s.stationDirectory) == 0) progress_.Write(".");
  for (const std::string* name : {&s.textDirectory, &s.sevenPlusDirectory, &s.spyDirectory, &s.fileArea, &s.logDirectory}) {
    const std::string path = s.Subdirectory(*name);
    if (!dos::DirectoryExists(path) && dos::MakeDirectory(path) == 0) progress_.Write(".");
  }
}

void StationRun::ReadStationSettings() {
  StationSettings& s = station_.settings;
  StationConfig& c = station_.config;
  tnc::InstallEmulatorFactory(s.stationDirectory);
  TheUserDatabase().SetUsersDirectory(UsersDirectoryPath(s.stationDirectory, s.usersDirectory));
  channel::SetLogDirectory(s.Subdirectory(s.logDirectory));
  SetPickerListDirectory(s.stationDirectory);
  ReadSettings(s, c, &station_);
  station_.ConnectLink();
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n)
    channel::TheChannelTable().Channel(n)->commandLead = s.commandLead;
  station_.console.SetConsoleLead(s.commandLead);

  screen::TheSignals().LoadFrom(c);
  station_.notices->SetDisplayMode(c.MsgBar);
  station_.notices->SetWaitTicks(c.MsgWait);
  tnc::TheMonitorSettings().MonRepeat = s.MonRepeat;
  tnc::TheMonitorSettings().MonShowTX = s.MonShowTX;
  ApplySchedulerSettings();
}

void StationRun::ApplySchedulerSettings() {
  const StationSettings& s = station_.settings;
  station_.layout->SetBarNames(!s.channelBarStyle);
  schedulerSettings_.updateinterval = s.updateinterval;
  schedulerSettings_.screensaver = s.screensaver;
  schedulerSettings_.sysop_autothere = s.sysop_autothere;
  schedulerSettings_.sysop_timeleave = s.sysop_timeleave;
}

// Read here for the colours and to stop the start-up on a bad file; the
// windows take the geometry when the main screen is set up.
void StationRun::ReadLayout() {
  screen::ScreenLayouts& layouts = *station_.layouts;
  layouts.SetDirectory(station_.settings.stationDirectory);
  layouts.SetName(station_.settings.layoutName);
  NoteRecovery(layouts.FilePath(), screen::RecoverLayoutFile(layouts.FilePath()));
  screen::LayoutValues values;
  if (const screen::LayoutRead r = layouts.LoadLayout(&values); r != screen::LayoutRead::kRead)
    Fatal(screen::LayoutErrorText(r, layouts.FilePath()));
}

void StationRun::ShareBudget() {
  StationSettings& s = station_.settings;
  s.vMembuff = static_cast<std::int32_t>(std::min<std::uint32_t>(platform::TheHeap().Free(), INT32_MAX));
  const std::vector<BudgetedBuffer> list = station_.Budgeted();
  s.sizeTotal = SizeTotal(list);
  ShareMemory(s.vMembuff, s.sizeTotal, list);
  guard_.vMembuff = &s.vMembuff;
  guard_.startMemory = startMemory_;
  guard_.buffers = [this] { return station_.Budgeted(); };
  guard_.saveState = [] { TheStateFiles().SaveState({}); };
  guard_.report = [](const std::vector<std::string>& lines) { OutOfMemoryReport(lines); };
}

tnc::LinkStart StationRun::LinkStartFor() {
  tnc::LinkStart start;
  start.stationDirectory = station_.settings.stationDirectory;
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) {
    channel::ChannelRecord* c = channel::TheChannelTable().Channel(n);
    start.channels.push_back({c->Port(), c->tncChannel});
  }
  start.sendIdentities = [this] { station_.SendIdentities(); };
  return start;
}

void StationRun::SetUpFoundPorts() {
  tnc::PortTable& ports = tnc::ThePortTable();
  for (int n = 1; n <= ports.Count(); ++n) {
    tnc::PortRecord& port = *ports.Port(n);
    if (!port.setUpNeeded || port.abandoned) continue;
    port.setUpNeeded = false;
    // A missing file was fatal at the start; now it only leaves the TNC's
    // own parameters.
    tnc::ParameterFileSend(station_.settings.stationDirectory, port.startParameters, 0, port);
    for (auto& buffer : station_.portBuffers)
      if (buffer->Port() == &port) buffer->PortIdentity();
    for (int c = 1; c <= channel::TheChannelTable().Count(); ++c)
      if (channel::TheChannelTable().Channel(c)->Port() == &port) channel::TheChannelTable().StartupCheck(c);
    ShowMessage(text::kMsgTncSetUpAgain, port.name);
    station_.ReadAllLinkFigures();
    station_.layout->RedrawAll();
  }
}

void StationRun::StartUp(const std::string& configName) {
  platform::Heap& heap = platform::TheHeap();
  StationSettings& s = station_.settings;
  // 1: the plain reports, the start-up heap check, strict settings keys.
  progress_.succeeded = true;
  startMemory_ = heap.Free();
  SetExitReport(ExitReport::kPlain);
  heap.SetErrorHandler([&heap](std::uint32_t request) { return StartupHeapCheck(heap, request); });
  TheKeyFile().SetStrict(true);
  InstallLinkHooks();
  // 2, 3: the clock, the speaker, the settings' defaults and the config name.
  sink_.ToneOff();
  if (!configName.empty()) s.configName = configName;
  // 4, 5: the start screen and the start box.
  progress_.Begin(TitleLine());
  progress_.WriteLine();
  progress_.WriteLine("PROTECTED MODE:" + std::to_string(startMemory_ / 1024) + "KB free.");
  progress_.Write("INIT_Startup...");
  progress_.ShowBox(StationPath(kStartBox), kStartBox);
  tk_.Flush();
  // 6: the scheduler's start values.
  idle_.Start();
  // 7, 8: the language, from a settings file that a crash did not destroy.
  NoteRecovery(s.SettingsPath(), RecoverSettings(s.SettingsPath()));
  const std::string language = LanguageName();
  progress_.Write(language + ".LNG");
  TheCatalog().OpenCatalog(StationPath(language + ".lng"));
  tk_.SetMessageLookup([](int n) { return MessageText(n); });
  progress_.ProgressStep();
  // 9: directories.
  MakeDirectories();
  progress_.ProgressStep();
  // 10: the Huffman code.
  progress_.Write("HUFFMAN.TBL");
  compress::LoadCodeTable(StationPath("HUFFMAN.TBL"));
  progress_.ProgressStep();
  tk_.Flush();
  // 11, 12: the station's buffers, the message display, the window layer.
  std::uint32_t before = heap.Free();
  station_.BuildBuffers();
  // The notepad may hold at most half of what was free at the start.
  station_.notepad.SetMemoryLimit(startMemory_ / 2);
  station_.SetLastKeySource(&idle_.lastKeyTime);
  progress_.Write(std::to_string(before - std::min(before, heap.Free())) + " bytes");
  progress_.ProgressStep();
  before = heap.Free();
  station_.BuildWindows();
  progress_.Write(std::to_string(before - std::min(before, heap.Free())) + " bytes");
  progress_.ProgressStep();
  // 13: the settings, with the ports, channels and port buffers.
  progress_.Write(s.configName + ".INI");
  tk_.Flush();
  ReadStationSettings();
  progress_.ProgressStep();
  // 14: the layout.
  progress_.Write(s.layoutName + ".SCR");
  ReadLayout();
  progress_.ProgressStep();
  // 15: the memory budget.
  ShareBudget();
  progress_.ProgressStep();
  // 16: the state files.
  if (InstalledStateFiles() == nullptr) SetStateFiles(&state_);
  progress_.succeeded = TheStateFiles().LoadState(StateProgressWords());
  progress_.ProgressStep();
  progress_.succeeded = true;
  tk_.Flush();
  // 17..20: the TNCs into host mode, the tick, parameters, probes, calls.
  tnc::SynchronisePorts(tnc::ThePortTable());
  progress_.ProgressStep();
  screen::TheSignals().InstallTick(screen::TheTicks(), sink_);
  screen::TheTicks().AttachTo(tk_);
  progress_.ProgressStep();
  tnc::SendStartParameters(tnc::ThePortTable(), s.stationDirectory);
  progress_.ProgressStep();
  tnc::ProbeChannels(LinkStartFor());
  progress_.ProgressStep();
  // 21, 22: connection logs of the restored channels; no capture file is
  // reopened; spy files.
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) {
    channel::ChannelRecord* c = channel::TheChannelTable().Channel(n);
    if (c->logOpen) c->ReopenLog();
  }
  for (auto& p : station_.portBuffers) p->logOpen = false;
  progress_.ProgressStep();
  for (tnc::SpySlot& slot : station_.spy.Slots())
    if (slot.active && slot.toFile) station_.spy.OpenSpyFile(slot);
  progress_.ProgressStep();
  // 23, 24.
  progress_.Write(std::to_string((startMemory_ - std::min(startMemory_, heap.Free())) / 1024) + "kB used");
  tk_.Flush();
  heap.SetErrorHandler([this, &heap](std::uint32_t request) { return guard_.Handle(heap, request); });
  TheKeyFile().SetStrict(false);
}

void StationRun::FinishScreen() {
  StationSettings& s = station_.settings;
  SetExitReport(ExitReport::kStatusSaving);
  if (s.DoIntro) screen::TheIntroFade().Prepare(tk_, screen::TheTicks());
  const screen::FontDescription font = screen::SetUpDisplay(tk_, s.DoIntro, StationPath(screen::kFontFileName));
  screen::ClockDisplay& clock = screen::TheClockDisplay();
  clock.SetFont(font);
  screenUp_ = true;
  channel::SetInputArea(&tk_.Screen(), &station_.layout->Current());
  station_.layouts->StartScreen();
  clock.SetPosition(station_.layout->Current().clockColumn, station_.layout->Current().clockRow);
  clock.DrawClock(tk_);
  station_.layout->SetStatusFigures([this] {
    screen::StatusFigures f;
    f.detectBin = station_.settings.DetectBin;
    f.detect7p = station_.settings.Detect7p;
    f.operatorAway = !idle_.operatorPresent;
    f.freeHeapBytes = platform::TheHeap().Free();
    f.memoryLow = station_.settings.vMembuff < static_cast<std::int32_t>(startMemory_ / 2);
    const std::int64_t disk = dos::DiskFree();
    f.freeDiskKb = disk < 0 ? 0 : disk / 1024;
    return f;
  });
  station_.ReadAllLinkFigures();
  station_.layout->RedrawAll();
  idle_.screensaverRunning = false;
  emulators_ = std::make_unique<EmulatorWatch>(poller_, tk_.Input(), tnc::ThePortTable());
  tk_.Input().SetIdle([this] {
    FollowStopSignal();
    emulators_->Tick();
    channel::ServicePrograms();
    SetUpFoundPorts();
    return idle_.Idle();
  });
  deadlineId_ = tk_.Input().AddDeadline([this] { return idle_.NextDeadlineMs(); });
  if (s.DoIntro) screen::TheIntroFade().Start();
  for (const std::string& recovery : recoveries_) ShowMessage(text::kMsgFileRecovered, recovery);
  state_.ShowNotices();
  tk_.Flush();
}

}  // namespace qx::core
