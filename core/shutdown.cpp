#include "channel/channel_table.h"
#include "channel/external/external_programs.h"
#include "core/exit_reports.h"
#include "core/state_files.h"
#include "core/station_run.h"
#include "messages/message_catalog.h"
#include "screen/acoustic_signals.h"
#include "screen/display.h"
#include "screen/screen_layouts.h"
#include "screen/tick_service.h"
#include "screen/window_layout.h"
#include "settings/settings_file.h"
#include "tnc/link_start.h"
#include "tnc/monitor/port_buffer.h"
#include "toolkit/toolkit.h"

namespace qx::core {
namespace {

constexpr const char* kStopBox = "QXSTOP.QX";

}  // namespace

int StationRun::Shutdown(int exitCode) {
  Station& st = station_;
  StationSettings& s = st.settings;
  // 1: the screen is handed back; what the windows show is kept for the
  // layout first.
  tk_.Input().SetIdle({});
  // A program that still runs for a caller ends with the station.
  channel::StopPrograms();
  emulators_.reset();
  screen::TheSignals().Line().Reset();
  screen::RestoreDisplay(tk_);
  screenUp_ = false;
  if (st.layout) {
    for (int i = 1; i <= screen::kWindowSlots; ++i) st.layout->Slot(i).Unregister();
  }
  progress_.Begin(TitleLine());
  // 2, 3.
  progress_.Write("INIT_Shutdown...");
  progress_.ShowBox(StationPath(kStopBox), kStopBox);
  SetExitReport(ExitReport::kPlain);
  tk_.Flush();
  // 4: the layout, under the name the layout dialog may have given it; the
  // settings name it, so the next start loads this one.
  s.layoutName = st.layouts->Name();
  progress_.Write(s.layoutName + ".SCR");
  progress_.succeeded = st.layouts->SaveLayout();
  progress_.ProgressStep();
  // 5: the settings.
  progress_.Write(s.configName + ".INI");
  st.StoreConfig();
  progress_.succeeded = WriteSettings(s, st.config) == 1;
  progress_.ProgressStep();
  // 6: the state files.
  progress_.succeeded = TheStateFiles().SaveState(StateProgressWords());
  progress_.ProgressStep();
  progress_.succeeded = true;
  // 7, 8: connection logs, capture files, spy files.
  for (int n = 1; n <= channel::TheChannelTable().Count(); ++n) {
    channel::ChannelRecord* c = channel::TheChannelTable().Channel(n);
    if (c->logOpen) c->CloseLog();
  }
  for (auto& p : st.portBuffers) p->CloseMonitorLog();
  st.spy.CloseSpyFiles();
  progress_.ProgressStep();
  progress_.ProgressStep();
  tk_.Flush();
  // 9, 10: the stop parameters and "JHOST0", unless the TNCs must stay in
  // host mode; the serial ports are closed.
  progress_.succeeded = tnc::StopLink(tnc::ThePortTable(), s.stationDirectory, exitCode);
  progress_.ProgressStep();
  progress_.succeeded = true;
  progress_.ProgressStep();
  // 11, 12: the tick, the language file.
  screen::TheSignals().RemoveTick();
  screen::TheTicks().Detach();
  progress_.ProgressStep();
  TheCatalog().Close();
  progress_.ProgressStep();
  tk_.Flush();
  return exitCode;
}

}  // namespace qx::core
