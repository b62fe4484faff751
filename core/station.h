// The station-wide objects, created once during the start-up and kept until
// the process ends: the settings, the ports, channels and port buffers with
// their input lines, the station's text buffers, the window layer and the
// message display. The station also answers what the windows and the status
// line ask of the buffers and of the TNC link.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel/channel_services.h"
#include "channel/display_buffer.h"
#include "channel/operator_services.h"
#include "channel/external/external_programs.h"
#include "channel/transfer/script_transfers.h"
#include "channel/variables/station_facts.h"
#include "core/memory_guard.h"
#include "screen/link_figures.h"
#include "screen/window_contents.h"
#include "settings/settings_file.h"
#include "settings/station_config.h"
#include "settings/station_settings.h"
#include "tnc/console/console_channel.h"
#include "tnc/heard/heard_list.h"
#include "tnc/notepad/notepad.h"
#include "tnc/station_logs/history_log.h"
#include "tnc/station_logs/traffic_log.h"
#include "tnc/poll_cycle.h"
#include "tnc/monitor/port_buffer.h"
#include "tnc/spy/spy.h"
#include "tnc/timed/timed_texts.h"

namespace qx {
class NoticeDisplay;
}
namespace qx::tk {
class Toolkit;
}
namespace qx::tnc {
class PortBuffer;
}
namespace qx::channel {
class InputLine;
class ChannelRecord;
}
namespace qx::screen {
class WindowLayout;
class ScreenLayouts;
class Screensaver;
}

namespace qx::core {

class Station : public screen::WindowContents,
                public screen::LinkFigures,
                public SettingsBuilder,
                public channel::ChannelServices,
                public channel::OperatorServices,
                public channel::StationFacts,
                public tnc::MonitorServices {
 public:
  static constexpr int kSpySlots = 10;

  explicit Station(tk::Toolkit& tk);
  ~Station() override;
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  tk::Toolkit& Tk() { return tk_; }

  StationSettings settings;
  StationConfig config;

  // The station's own text buffers.
  channel::DisplayBuffer trafficLog;  // 205, size_all
  channel::DisplayBuffer historyLog;  // 202, size_log
  channel::DisplayBuffer heardList;   // 201, size_heard
  tnc::HeardList heard;               // the entries heardList shows
  tnc::HistoryLog history;            // writes historyLog
  tnc::TrafficLog traffic;            // writes trafficLog
  channel::DisplayBuffer timedTexts;  // 203
  tnc::TimedTexts timed;              // the entries timedTexts shows
  tnc::ConsoleChannel console;        // 211
  tnc::Notepad notepad;               // 250
  tnc::Spy spy;                       // the slots 51..60, SizeSpy

  std::vector<std::unique_ptr<tnc::PortBuffer>> portBuffers;
  std::vector<std::unique_ptr<channel::InputLine>> inputLines;

  std::unique_ptr<screen::WindowLayout> layout;
  std::unique_ptr<screen::ScreenLayouts> layouts;
  std::unique_ptr<screen::Screensaver> screensaver;
  std::unique_ptr<NoticeDisplay> notices;
  tnc::PollScheduler poll;

  // Step 11 and 12 of the start-up.
  void BuildBuffers();
  void BuildWindows();
  // After the settings: the poll scheduler's objects, the port buffers in
  // the channel table, the log directory.
  void ConnectLink();

  // Every budgeted buffer with its size item, in the order of ShareMemory.
  std::vector<BudgetedBuffer> Budgeted();
  // Puts the live values back into the config before the settings are written.
  void StoreConfig();
  // Every port buffer's and channel's identity to its TNC again.
  void SendIdentities();

  // --- SettingsBuilder ------------------------------------------------------
  void BuildPort(const PortConfig& port, const SerialLineConfig* line) override;
  void BuildChannel(const ChannelConfig& channel) override;
  void BuildPortBuffer(const MonitorConfig& monitor) override;

  // --- WindowContents -------------------------------------------------------
  int ChannelCount() const override;
  int PortCount() const override;
  channel::DisplayBuffer* Buffer(int code) override;
  screen::ChannelFacts Channel(int k) const override;
  void Activate(channel::DisplayBuffer& buffer, tk::FramedWindow& window, bool focused) override;
  void DrawFrame(channel::DisplayBuffer& buffer, tk::FramedWindow& window, bool focused) override;
  void HandleKey(channel::DisplayBuffer& buffer, int code) override;
  void PlaceView(channel::DisplayBuffer& buffer, tk::ListView& view, bool focused) override;
  void Clear(channel::DisplayBuffer& buffer) override;
  bool SpyActive(int n) const override { return n >= 1 && n <= kSpySlots && spy[static_cast<std::size_t>(n - 1)].active; }

  // --- LinkFigures ----------------------------------------------------------
  std::string PortName(int port) const override;
  std::string FreeBuffersReply(int port) override;
  // The idle pass reads what drawing shows of the link: "@B" of every port
  // for the status line, "L" and "@S" of the channel a window shows.
  void ReadFreeBuffers();
  void ReadLinkFigures(channel::DisplayBuffer* buffer);
  // All of them, before the screen is first drawn.
  void ReadAllLinkFigures();
  std::uint16_t BufferPeak(int port) const override;
  void SetBufferPeak(int port, std::uint16_t peak) override;

  // --- ChannelServices ------------------------------------------------------
  void SignalEvent(int n) override;
  void Alarm() override;
  bool Compress(tnc::DataBuffer& data) override;
  bool Decompress(tnc::DataBuffer& data) override;
  void ShowNotice(std::string_view text) override;
  void RefreshWindows() override;
  void RedrawChannelBar() override;
  void NodeEvent(channel::ChannelRecord& channel, std::string_view event) override;
  void RunEvent(channel::ChannelRecord& channel, std::string_view event) override;
  void RunConnectText(channel::ChannelRecord& channel) override;
  void PrepareLogin(channel::ChannelRecord& channel) override;
  void ForwardToLinked(channel::ChannelRecord& channel, std::string_view data) override;
  void ProcessLine(channel::ChannelRecord& channel, std::string_view line, std::uint8_t kind) override;
  void ContinueScript(channel::ChannelRecord& channel) override;
  bool TransferData(channel::ChannelRecord& channel, const tnc::DataBuffer& data) override;
  void LineEnded(channel::ChannelRecord& channel, std::string_view line) override;
  void PortIdentities() override;
  void TrafficAdd(int source, std::string_view line) override { traffic.TrafficAdd(source, line); }
  void HistoryAdd(int event, std::string_view text) override { history.HistoryAdd(event, text); }

  // --- OperatorServices -----------------------------------------------------
  void RunCommand(channel::ChannelRecord& channel, std::string_view text) override;
  bool RunScript(channel::ChannelRecord& channel, const std::string& dosPath) override;
  channel::DisplayBuffer* EditBuffer() override { return &notepad; }
  bool NotepadNew() override;
  void LinesToNotepad(const std::vector<std::string>& lines) override;
  int UnprotoRepeat() override { return tnc::TheMonitorSettings().MonRepeat; }
  void DisconnectChannel(channel::ChannelRecord& channel) override;
  void EditSettings(channel::ChannelRecord& channel) override;
  void TransferStateDialog(channel::ChannelRecord& channel) override;
  void SendFileDialog(channel::ChannelRecord& channel) override;
  void ReceiveFileDialog(channel::ChannelRecord& channel) override;
  void LinesMenu(channel::ChannelRecord& channel) override;
  void PickFromScrollback(channel::ChannelRecord& channel) override;
  void UserListDialog(channel::ChannelRecord& channel) override;
  int UserEditor(channel::ChannelRecord& channel, std::string_view call) override;
  void ConnectDialog(channel::ChannelRecord& channel) override;
  void DisconnectDialog(channel::ChannelRecord& channel) override;
  void MessageDialog(channel::ChannelRecord& channel) override;
  void ParameterDialog(channel::ChannelRecord& channel) override;
  void FrequencyChooser(channel::ChannelRecord& channel) override;

  // --- StationFacts ---------------------------------------------------------
  const StationSettings& Settings() const override { return settings; }
  std::vector<channel::HeardStation> Heard() const override { return heard.Stations(); }

  // --- MonitorServices ------------------------------------------------------
  void HeardUpdate(int port, std::string_view call) override { heard.HeardUpdate(port, call); }
  void TimedTexts(std::string_view source, std::string_view destination,
                  const std::optional<std::string_view>& content) override {
    timed.PairHeard(source, destination, content);
  }
  void ClearCurrentSpy() override { spy.ClearCurrent(); }
  void SpyFrame(int port, std::string_view source, std::string_view destination, std::string_view control,
                bool withInfo) override {
    spy.Monitored(port, source, destination, control, withInfo);
  }
  void SpyInfo(std::string_view line) override { spy.SpyInfo(line); }
  bool SpyCurrent() const override { return spy.Current() != nullptr; }
  platform::DosDateTime LastKeyTime() const override;
  std::string VersionText() const override;
  // Where the operator's last key time is kept (the idle scheduler's).
  void SetLastKeySource(const platform::DosDateTime* lastKey) { lastKey_ = lastKey; }

  // The channel or port buffer a content code names (its operator side).
  channel::ChannelRecord* Record(int code) const;

 private:
  tk::Toolkit& tk_;
  bool startupChecked_ = false;
  const platform::DosDateTime* lastKey_ = nullptr;
  channel::ExternalScriptServices transfers_;
};

}  // namespace qx::core
