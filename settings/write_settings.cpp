#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/safe_save.h"
#include "settings/settings_file.h"
#include "settings/value_forms.h"

namespace qx {

namespace {

struct Writer {
  KeyFile& file;
  const StationSettings& settings;
  const StationConfig& config;

  // A value that would not read back as the same words (a port name with a
  // blank, a channel without a call) is not written: the line in the file
  // keeps its last good value instead of shifting every word after it.
  void SetWords(const std::string& key, const std::vector<std::string>& words, bool lastIsRest = false) {
    std::optional<std::string> value = JoinWords(words, lastIsRest);
    if (value) file.SetText(key, *value);
  }
};

std::string Digit(bool on) { return on ? "1" : "0"; }

void WriteInformation(Writer& w) {
  for (std::size_t i = 0; i < kInformationKeys.size(); ++i) w.file.SetText(kInformationKeys[i], w.settings.information[i]);
}

void WriteHeardSignal(Writer& w) {
  std::string digits;
  for (bool on : w.config.mheard_signal) digits += Digit(on);
  w.file.SetText("mheard_signal", digits);
}

void WriteChannels(Writer& w) {
  for (const ChannelConfig& c : w.config.channels) {
    w.SetWords(ChannelKey(c.number), {std::to_string(c.port), ZeroPad(c.tncChannel, 2), c.myCall, ZeroPad(c.sizeItem, 4),
                                      ZeroPad(c.inputLineSizeItem, 3), ZeroPad(c.packetLength, 3), Digit(c.nodeChannel),
                                      Digit(c.logOnConnect), FormatDigitFlags(c.flags, 8)});
  }
}

void WritePorts(Writer& w) {
  for (const PortConfig& p : w.config.ports) {
    w.SetWords(NumberedKey("tnc", p.number), {std::to_string(p.type), p.name, p.startParameters, p.stopParameters});
  }
}

// The latency of every serial line whose key the file has (a file without
// it stays as it was, byte for byte).
void WriteSerialLatencies(Writer& w) {
  for (int n = 1; n <= StationConfig::kSerialLines; ++n) {
    const std::string key = "com" + std::to_string(n) + "_latency";
    if (w.file.GetText(key).empty()) continue;
    w.file.SetNumber(key, w.config.serialLines[static_cast<std::size_t>(n - 1)].latencyMs);
  }
}

void WriteMonitors(Writer& w) {
  for (const MonitorConfig& m : w.config.monitors) {
    w.SetWords(NumberedKey("monitor", m.number),
               {std::to_string(m.sizeItem), std::to_string(m.inputLineSizeItem), Digit(m.compress), Digit(m.decode),
                Digit(m.showRaw), m.myCall, m.remoteCall},
               true);
  }
}

// The savable keys in the order in which they are set.
constexpr void (*kWriteSteps[])(Writer&) = {
    WriteInformation,
    [](Writer& w) { w.file.SetText("Audio", FormatHexMask(w.config.Audio)); },
    [](Writer& w) { w.file.SetNumber("AudioMode", w.config.AudioMode); },
    [](Writer& w) { w.file.SetNumber("AudioFrom", w.config.AudioFrom); },
    [](Writer& w) { w.file.SetNumber("AudioTo", w.config.AudioTo); },
    [](Writer& w) { w.file.SetFlag("DetectBin", w.settings.DetectBin); },
    [](Writer& w) { w.file.SetText("screen", w.settings.layoutName); },
    [](Writer& w) { w.file.SetNumber("MsgBar", w.config.MsgBar); },
    [](Writer& w) { w.file.SetNumber("MsgWait", w.config.MsgWait); },
    [](Writer& w) { w.file.SetNumber("mheard_time", w.config.mheard_time); },
    WriteHeardSignal,
    WriteChannels,
    [](Writer& w) { w.file.SetNumber("updateinterval", w.settings.updateinterval); },
    WritePorts,
    WriteSerialLatencies,
    WriteMonitors,
    [](Writer& w) { w.file.SetNumber("MonRepeat", w.settings.MonRepeat); },
    [](Writer& w) { w.file.SetFlag("MonShowTX", w.settings.MonShowTX); },
    [](Writer& w) { w.file.SetFlag("sysop_autothere", w.settings.sysop_autothere); },
    [](Writer& w) { w.file.SetNumber("sysop_timeleave", w.settings.sysop_timeleave); },
    [](Writer& w) { w.file.SetNumber("screensaver", w.settings.screensaver); },
    [](Writer& w) { w.file.SetNumber("SpyTimeout", w.settings.SpyTimeout); },
    // The AutoSpy dialog changes the list; a line that still reads as the
    // same list keeps its own words.
    [](Writer& w) {
      std::vector<std::string> inFile;
      const std::vector<std::string> words = SplitWords(w.file.GetText("AutoSpy"));
      for (std::size_t i = 0; i < words.size() && i < StationConfig::kAutoSpyCalls; ++i)
        if (std::string call = AutoSpyCall(words[i]); !call.empty()) inFile.push_back(call);
      if (inFile == w.config.AutoSpy) return;
      std::string calls;
      for (const std::string& c : w.config.AutoSpy) calls += (calls.empty() ? "" : " ") + c;
      w.file.SetText("AutoSpy", calls);
    },
    [](Writer& w) { w.file.SetFlag("DoIntro", w.settings.DoIntro); },
};

}  // namespace

void WriteSettingsKeys(const StationSettings& settings, const StationConfig& config, KeyFile& file) {
  Writer writer{file, settings, config};
  for (auto step : kWriteSteps) step(writer);
}

int WriteSettings(const StationSettings& settings, const StationConfig& config, KeyFile& file) {
  const std::string path = settings.SettingsPath();
  const bool wasStrict = file.Strict();
  file.SetStrict(false);
  int written = 0;
  // At shutdown a file that cannot be read is reported, not fatal: writing
  // the keys into an empty copy would throw away the operator's other lines.
  if (file.TryOpenKeyFile(path) == dos::kOk) {
    WriteSettingsKeys(settings, config, file);
    // The file before this save stays as CONFIG.BAK, from which a start
    // after a damaged CONFIG.INI recovers.
    written = file.WriteKeyFile(path, platform::BackupPath(path));
  }
  file.CloseKeyFile();
  file.SetStrict(wasStrict);
  return written;
}

}  // namespace qx
