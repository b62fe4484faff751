// Reading and writing the station's settings file.
#pragma once

#include <string>
#include <string_view>

#include "settings/key_file.h"
#include "settings/link_config.h"
#include "settings/station_config.h"
#include "settings/station_settings.h"

namespace qx {

// Builds the live objects while the settings are read, at the place in the
// file order where each is built, so that their own fatal errors come in
// that order too. Every operation does nothing by default.
class SettingsBuilder {
 public:
  virtual ~SettingsBuilder() = default;
  // `line` is the port's serial line for types 1..4, null for the emulator.
  virtual void BuildPort(const PortConfig& port, const SerialLineConfig* line);
  virtual void BuildChannel(const ChannelConfig& channel);
  virtual void BuildPortBuffer(const MonitorConfig& monitor);
};

// Reads every key of the settings file (settings.SettingsPath()) in file
// order into `settings` and `config`. Run while the key file's strict flag
// is set: a missing required key is fatal. Fatal texts that name a line
// number or a key are the message text with the number or key appended
// directly (the language file's text carries its own separator).
void ReadSettings(StationSettings& settings, StationConfig& config, SettingsBuilder* builder = nullptr,
                  KeyFile& file = TheKeyFile());

// The same on a key file already open, its text from a file or from memory;
// closes it.
void ReadSettingsKeys(StationSettings& settings, StationConfig& config, SettingsBuilder* builder, KeyFile& file);

// A settings file a crash did not destroy (not empty, no zero bytes): one
// with a missing key is the operator's and gets its usual fatal error.
bool SettingsFileUsable(std::string_view bytes);
// A copy good enough to take its place: whole to its last line end and
// holding every key the start-up needs.
bool SettingsCopyWhole(std::string_view bytes);
// At start-up: a missing or destroyed settings file comes back from its
// temporary or its backup (CONFIG.BAK) when one is whole. The copy used,
// or empty.
std::string RecoverSettings(const std::string& settingsPath);

// Rewrites the savable keys in the settings file; every other line stays as
// it is. 1 on success, 0 when the file cannot be read or written (it is then
// left as it was).
int WriteSettings(const StationSettings& settings, const StationConfig& config, KeyFile& file = TheKeyFile());
// The same keys set in a key file already open; nothing is written.
void WriteSettingsKeys(const StationSettings& settings, const StationConfig& config, KeyFile& file);

}  // namespace qx
