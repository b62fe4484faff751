// The settings file read whole, as the start-up reads it: strict, every
// key, the ports, channels and port buffers built in file order. An input
// may end in one of the start-up's fatal errors, which here ends only that
// input. What reads must stay within its widths and limits, and what the
// shutdown writes back must read again as the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fatal.h"
#include "settings/key_file.h"
#include "settings/settings_file.h"

namespace {

// The builder sees each object once, in file order, before the next key.
class CountingBuilder : public qx::SettingsBuilder {
 public:
  void BuildPort(const qx::PortConfig& port, const qx::SerialLineConfig* line) override {
    if (port.number != ++ports || port.type > 4 || (port.type == 0) != (line == nullptr)) std::abort();
  }
  void BuildChannel(const qx::ChannelConfig& channel) override {
    if (channel.number != ++channels || channel.port < 1 || channel.port > ports) std::abort();
  }
  void BuildPortBuffer(const qx::MonitorConfig& monitor) override {
    if (monitor.number != ++monitors || monitor.number > ports) std::abort();
  }
  int ports = 0, channels = 0, monitors = 0;
};

bool Read(std::string_view text, qx::StationSettings& settings, qx::StationConfig& config, CountingBuilder* builder) {
  qx::KeyFile file;
  file.SetStrict(true);
  try {
    file.ReadKeyText(text);
    qx::ReadSettingsKeys(settings, config, builder, file);
  } catch (const qx::FatalStop&) {
    return false;
  }
  return true;
}

void CheckLimits(const qx::StationSettings& s, const qx::StationConfig& c, const CountingBuilder& b) {
  if (c.ports.empty() || c.ports.size() > 4 || c.channels.empty() || c.channels.size() > 4) std::abort();
  if (b.ports != static_cast<int>(c.ports.size()) || b.channels != static_cast<int>(c.channels.size()) ||
      b.monitors != static_cast<int>(c.monitors.size()) || c.monitors.size() != c.ports.size())
    std::abort();
  if (s.portCount != c.ports.size() || s.channelCount != c.channels.size()) std::abort();
  if (s.layoutName.size() > qx::StationSettings::kNameWidth || s.languageName.size() > qx::StationSettings::kNameWidth)
    std::abort();
  for (const std::string& info : s.information) {
    if (info.size() > qx::StationSettings::kInformationWidth) std::abort();
  }
  for (const qx::PortConfig& p : c.ports) {
    if (p.name.size() > qx::PortConfig::kNameWidth || p.startParameters.size() > qx::PortConfig::kParameterFileWidth ||
        p.stopParameters.size() > qx::PortConfig::kParameterFileWidth)
      std::abort();
  }
  for (const qx::ChannelConfig& ch : c.channels) {
    if (ch.packetLength < 1 || ch.myCall.size() > qx::ChannelConfig::kCallWidth) std::abort();
  }
  for (const qx::MonitorConfig& m : c.monitors) {
    if (m.myCall.size() > qx::MonitorConfig::kCallWidth || m.remoteCall.size() > qx::MonitorConfig::kRemoteWidth)
      std::abort();
  }
  if (c.AudioFrom > qx::StationConfig::kLastMinute || c.AudioTo > qx::StationConfig::kLastMinute) std::abort();
  if (c.AutoSpy.size() > qx::StationConfig::kAutoSpyCalls) std::abort();
}

// The shutdown's rewrite of `original` with the settings read from it.
std::string Rewrite(std::string_view original, const qx::StationSettings& s, const qx::StationConfig& c) {
  qx::KeyFile file;
  file.ReadKeyText(original);
  qx::WriteSettingsKeys(s, c, file);
  return file.KeyText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool throwing = [] {
    qx::SetFatalThrows(true);
    return true;
  }();
  (void)throwing;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qx::StationSettings settings;
  qx::StationConfig config;
  CountingBuilder builder;
  if (!Read(text, settings, config, &builder)) return 0;
  CheckLimits(settings, config, builder);

  // A saved file starts again, and saving it once more changes nothing.
  const std::string saved = Rewrite(text, settings, config);
  qx::StationSettings again;
  qx::StationConfig againConfig;
  CountingBuilder againBuilder;
  if (!Read(saved, again, againConfig, &againBuilder)) std::abort();
  CheckLimits(again, againConfig, againBuilder);
  if (Rewrite(saved, again, againConfig) != saved) std::abort();
  return 0;
}
