// The port buffer: channel 0 of a TNC, the monitor. It polls channel 0,
// shows what the TNC hears, logs it on request and sends what the operator
// types there as unproto frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "channel/channel_record.h"
#include "settings/link_config.h"

namespace qx::tnc {

// Where the heard list, the spy and the timed texts plug in; each does
// nothing until its part installs itself.
class MonitorServices {
 public:
  virtual ~MonitorServices() = default;
  virtual void HeardUpdate(int /*port*/, std::string_view /*call*/) {}
  // Every new header clears the spy slot the information went to.
  virtual void ClearCurrentSpy() {}
  // A header heard on `port`: the spy slots are matched, and for a header
  // with an information part the matching slot becomes the current one.
  virtual void SpyFrame(int /*port*/, std::string_view /*source*/, std::string_view /*destination*/,
                        std::string_view /*control*/, bool /*withInfo*/) {}
  // A line of information while a spy slot is current.
  virtual void SpyInfo(std::string_view /*line*/) {}
  virtual bool SpyCurrent() const { return false; }
  // The timed texts for a pair, with the information part or without.
  virtual void TimedTexts(std::string_view /*source*/, std::string_view /*destination*/,
                          const std::optional<std::string_view>& /*content*/) {}
};

MonitorServices& TheMonitorServices();
void SetMonitorServices(MonitorServices* services);  // not owned; null restores

// Station-wide monitor settings and the frame counter.
struct MonitorSettings {
  int MonRepeat = 1;
  bool MonShowTX = false;
  std::uint32_t frames = 0;  // monitor headers heard on all ports
};
MonitorSettings& TheMonitorSettings();

class PortBuffer : public channel::ChannelRecord {
 public:
  explicit PortBuffer(const MonitorConfig& config);

  void Poll() override;
  void Receive(std::string_view data, std::uint8_t kind, std::size_t start = 1) override;

  // A line the operator typed, sent as unproto data MonRepeat times.
  void SendUnproto(std::string_view text);
  // "i" + own call and "c" + unproto path on channel 0.
  void PortIdentity();

  // The monitor log.
  bool OpenMonitorLog(const std::string& path);
  void CloseMonitorLog();

  struct Title {
    std::string text;
    // S (log), C (compress), D (decode), d (raw): on or off.
    bool log = false, compress = false, decode = false, raw = false;
  };
  Title MakeTitle() const;

  bool decode = true;
  bool showRaw = false;
  std::string lastSource;
  std::string lastDestination;

 private:
  void MonitorLine(const std::string& line, std::uint8_t kind);
  // A complete line to the monitor log and the current spy slot.
  void WriteOut(const std::string& line, std::uint8_t kind);
};

// The words of a monitor header: word 1 the source, word 3 the
// destination; the control field is the four characters after " ctl ".
struct MonitorHeader {
  std::string source;
  std::string destination;
  std::string control;
};
MonitorHeader ParseMonitorHeader(std::string_view header);

}  // namespace qx::tnc
