/*
 * Fills the station's settings and configuration records from a key file by walking one table of
 * rules, each pairing a key with the function that stores its value. The order of the table
 * matters: serial lines come before ports, and ports before channels and port buffers, because the
 * later readers use what the earlier ones stored. A builder, if given, is called as soon as each
 * port, channel and port buffer has been read. The same table then serves as the list of keys to
 * look for when a saved copy is judged fit to replace a damaged settings file.
 */
#include <string>
#include <string_view>

#include "platform/fatal.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/safe_save.h"
#include "settings/settings_file.h"
#include "settings/value_forms.h"

namespace qx {

// The line pointer is null for a port of type 0, which has no serial line behind it.
void SettingsBuilder::BuildPort(const PortConfig&, const SerialLineConfig*) {}
void SettingsBuilder::BuildChannel(const ChannelConfig&) {}
void SettingsBuilder::BuildPortBuffer(const MonitorConfig&) {}

namespace {

constexpr int kMaxPorts = 4;
constexpr int kMaxChannels = 4;

// The numbered port, channel and emulator keys may be missing; the strict
// flag is off while they are read and back as it was afterwards.
class StrictOff {
 public:
  // The old flag is read in the initialiser list, before the body clears it, so nested scopes each
  // put back what they found.
  explicit StrictOff(KeyFile& file) : file_(file), was_(file.Strict()) { file_.SetStrict(false); }
  ~StrictOff() { file_.SetStrict(was_); }
  // A copy would restore the flag a second time, at the end of its own life.
  StrictOff(const StrictOff&) = delete;
  StrictOff& operator=(const StrictOff&) = delete;

 private:
  KeyFile& file_;
  bool was_;
};

// Being marked as not returning, it lets callers use the checked value straight after the test
// without an else branch.
[[noreturn]] void FatalAtLine(text::Message message, int line) { Fatal(MessageText(message) + std::to_string(line)); }

// Bundles what a rule may need, by reference, for the length of one ReadSettingsKeys call. The
// builder may be null, so readers test it before each use.
struct Reader {
  KeyFile& file;
  StationSettings& settings;
  StationConfig& config;
  SettingsBuilder* builder;

  std::string Text(std::string_view key, std::size_t width) { return cp437::Cut(file.GetText(key), width); }
  std::int32_t Number(std::string_view key) { return file.GetNumber(key); }
  // Keeps the low eight bits of the number, so 300 is stored as 44. Keys that need a real range
  // are clamped as full numbers instead.
  std::uint8_t Byte(std::string_view key) { return static_cast<std::uint8_t>(file.GetNumber(key)); }
  std::uint16_t Word16(std::string_view key) { return static_cast<std::uint16_t>(file.GetNumber(key)); }
  bool Flag(std::string_view key) { return file.GetFlag(key) == 1; }
};

// The key's place in kInformationKeys picks the slot to fill, so one function serves all the Inf
// rules; a key that is not in that list stores nothing.
void ReadInformation(Reader& r, std::string_view key) {
  for (int i = 0; i < kInformationCount; ++i) {
    if (key == kInformationKeys[static_cast<std::size_t>(i)]) {
      r.settings.information[static_cast<std::size_t>(i)] = r.Text(key, StationSettings::kInformationWidth);
    }
  }
}

// The limit counts words, not accepted calls: a word for which AutoSpyCall returns nothing still
// uses up a place, so the list can end up shorter than the limit.
void ReadAutoSpy(Reader& r, std::string_view key) {
  r.config.AutoSpy.clear();
  std::vector<std::string> words = SplitWords(r.file.GetText(key));
  for (std::size_t i = 0; i < words.size() && i < StationConfig::kAutoSpyCalls; ++i) {
    std::string call = AutoSpyCall(words[i]);
    if (!call.empty()) r.config.AutoSpy.push_back(call);
  }
}

// The rule's key "comN_addr" is only a label; the real names are built from n. A word that is
// absent leaves its field alone: "$2F8 3" sets address 0x2F8 and IRQ 3, while "$2F8" sets the
// address and keeps the IRQ.
void ReadSerialAddresses(Reader& r, std::string_view) {
  for (int n = 1; n <= StationConfig::kSerialLines; ++n) {
    SerialLineConfig& line = r.config.serialLines[static_cast<std::size_t>(n - 1)];
    std::vector<std::string> words = SplitWords(r.file.GetText("com" + std::to_string(n) + "_addr"));
    if (words.size() > 0) line.address = static_cast<std::uint16_t>(ParseNumber(words[0]));
    if (words.size() > 1) line.irq = static_cast<std::uint8_t>(ParseNumber(words[1]));
  }
}

// Unlike the address, an empty value here replaces the parameters already in the record.
void ReadSerialParameters(Reader& r, std::string_view) {
  for (int n = 1; n <= StationConfig::kSerialLines; ++n) {
    r.config.serialLines[static_cast<std::size_t>(n - 1)].parameters =
        r.Text("com" + std::to_string(n) + "_par", SerialLineConfig::kParametersWidth);
  }
}

// The device keys are optional: a missing or empty one keeps the device the record already has.
void ReadSerialDevices(Reader& r, std::string_view) {
  StrictOff optional(r.file);
  for (int n = 1; n <= StationConfig::kSerialLines; ++n) {
    std::string device = r.file.GetText("com" + std::to_string(n) + "_dev");
    if (!device.empty()) r.config.serialLines[static_cast<std::size_t>(n - 1)].device = device;
  }
}

// Optional; a value that is no number from 0 to 1000 keeps the default.
void ReadSerialLatencies(Reader& r, std::string_view) {
  // With the flag off a missing key reads as empty text, which TryParseNumber refuses, so the
  // latency stays as it was.
  StrictOff optional(r.file);
  for (int n = 1; n <= StationConfig::kSerialLines; ++n) {
    std::int32_t ms = 0;
    if (TryParseNumber(r.file.GetText("com" + std::to_string(n) + "_latency"), &ms) && ms >= 0 &&
        ms <= SerialLineConfig::kMaxLatencyMs)
      r.config.serialLines[static_cast<std::size_t>(n - 1)].latencyMs = ms;
  }
}

// Ports are numbered from 1 without gaps, and the first missing or empty key ends the list: with
// tnc1 and tnc3 only port 1 is read. The port at index i therefore has number i + 1, which
// ReadChannels relies on.
void ReadPorts(Reader& r, std::string_view) {
  r.config.ports.clear();
  r.settings.portCount = 0;
  {
    // Strictness stays off to the end of this block, which covers ForceTFPC, the emulator keys and
    // the builder's calls as well.
    StrictOff optional(r.file);
    for (int n = 1; n <= kMaxPorts; ++n) {
      std::string value = r.file.GetText(NumberedKey("tnc", n));
      if (value.empty()) break;
      // Taken right after the lookup, because the next lookup overwrites it.
      const int line = r.file.LastFound();
      std::vector<std::string> words = SplitWords(value);
      // A type that is no number at all is as wrong as one out of range; it
      // must not quietly become the emulator.
      std::int32_t type = 0;
      // Types 1 to 4 index serialLines further down, so nothing outside 0 to 4 may pass this test.
      if (!TryParseNumber(Word(words, 0), &type) || type < 0 || type > 4) FatalAtLine(text::kMsgBadTncType, line);
      PortConfig port;
      port.number = static_cast<std::uint8_t>(n);
      port.type = static_cast<std::uint8_t>(type);
      port.name = cp437::Cut(Word(words, 1), PortConfig::kNameWidth);
      port.startParameters = cp437::Cut(Word(words, 2), PortConfig::kParameterFileWidth);
      port.stopParameters = cp437::Cut(Word(words, 3), PortConfig::kParameterFileWidth);
      // ForceTFPC is a single key shared by every emulator port, and is read as 0 when missing.
      if (type == 0) {
        r.config.ForceTFPC = r.file.GetNumber("ForceTFPC");
        port.forcedInterrupt = r.config.ForceTFPC;
        std::string emulator = r.file.GetText(NumberedKey("emu", n));
        // An empty value keeps the default emulator from PortConfig.
        if (!emulator.empty()) port.emulator = emulator;
      }
      // The record and the count are stored before the builder runs, so the configuration already
      // includes this port at that moment.
      r.config.ports.push_back(port);
      r.settings.portCount = static_cast<std::uint8_t>(n);
      if (r.builder) {
        // Type 3 hands over serialLines[2], which the comN rules have filled by now.
        r.builder->BuildPort(port, type == 0 ? nullptr : &r.config.serialLines[static_cast<std::size_t>(type - 1)]);
      }
    }
  }
  if (r.config.ports.empty()) Fatal(MessageText(text::kMsgNoTncKey));
}

// Reads chanNN keys from 1 up to the first missing or empty one, checking each port number against
// the ports already read.
void ReadChannels(Reader& r, std::string_view) {
  r.config.channels.clear();
  r.settings.channelCount = 0;
  {
    StrictOff optional(r.file);
    // The loop has no upper bound so that a fifth channel key is reached and refused with a
    // message rather than passed over.
    for (int n = 1;; ++n) {
      std::string value = r.file.GetText(ChannelKey(n));
      if (value.empty()) break;
      if (n > kMaxChannels) Fatal(MessageText(text::kMsgTooManyChannels));
      const int line = r.file.LastFound();
      std::vector<std::string> words = SplitWords(value);
      ChannelConfig channel;
      channel.number = static_cast<std::uint8_t>(n);
      channel.keyLine = line;
      // Checked before it is narrowed to a byte: port 257 is no port 1.
      const std::int32_t port = ParseNumber(Word(words, 0));
      // A port word that is no number ends here too, since ParseNumber gives 0 for it.
      if (port == 0) FatalAtLine(text::kMsgChannelPortZero, line);
      // Comparing with the count is enough because ports have no gaps: with two ports, 3 is
      // refused.
      if (port < 0 || port > static_cast<std::int32_t>(r.config.ports.size()))
        FatalAtLine(text::kMsgChannelPortTooHigh, line);
      channel.port = static_cast<std::uint8_t>(port);
      channel.tncChannel = static_cast<std::uint8_t>(ParseNumber(Word(words, 1)));
      channel.myCall = cp437::Cut(Word(words, 2), ChannelConfig::kCallWidth);
      channel.sizeItem = ParseNumber(Word(words, 3));
      channel.inputLineSizeItem = ParseNumber(Word(words, 4));
      // Clamped before narrowing: 0 or unreadable text becomes 1, and 300 becomes 255.
      channel.packetLength = static_cast<std::uint8_t>(Clamp(ParseNumber(Word(words, 5)), 1, 255));
      channel.nodeChannel = Word(words, 6) == "1";
      channel.logOnConnect = Word(words, 7) == "1";
      channel.flags = static_cast<std::uint8_t>(ParseDigitFlags(Word(words, 8)));
      r.config.channels.push_back(channel);
      r.settings.channelCount = static_cast<std::uint8_t>(n);
      if (r.builder) r.builder->BuildChannel(channel);
    }
  }
  if (r.config.channels.empty()) Fatal(MessageText(text::kMsgNoChannelKey));
}

// The size of the array decides how many words are used; further words are ignored, and text that
// is no number is stored as 0.
void ReadSizeSpy(Reader& r, std::string_view key) {
  std::vector<std::string> words = SplitWords(r.file.GetText(key));
  for (std::size_t i = 0; i < r.config.SizeSpy.size(); ++i) r.config.SizeSpy[i] = ParseNumber(Word(words, i));
}

// Each character is one switch: "101" turns on the first and third and turns off the rest,
// including those past the end of a short value.
void ReadHeardSignal(Reader& r, std::string_view key) {
  std::string value = r.file.GetText(key);
  for (std::size_t i = 0; i < r.config.mheard_signal.size(); ++i) {
    r.config.mheard_signal[i] = i < value.size() && value[i] == '1';
  }
}

// Modes other than 0 and 1 leave the style unchanged. Text that is no number reads as 0 and so
// sets it.
void ReadBarMode(Reader& r, std::string_view key) {
  std::int32_t mode = r.Number(key);
  if (mode == 0) r.settings.channelBarStyle = true;
  if (mode == 1) r.settings.channelBarStyle = false;
}

// Follows the ports already read instead of counting keys, so it must run after ReadPorts.
// Strictness is not lifted here: in a strict file each port needs its monitor key.
void ReadMonitors(Reader& r, std::string_view) {
  r.config.monitors.clear();
  for (const PortConfig& port : r.config.ports) {
    std::string value = r.file.GetText(NumberedKey("monitor", port.number));
    std::vector<std::string> words = SplitWords(value);
    MonitorConfig monitor;
    monitor.number = port.number;
    monitor.sizeItem = ParseNumber(Word(words, 0));
    monitor.inputLineSizeItem = ParseNumber(Word(words, 1));
    monitor.compress = Word(words, 2) == "1";
    monitor.decode = Word(words, 3) == "1";
    monitor.showRaw = Word(words, 4) == "1";
    monitor.myCall = cp437::Cut(cp437::UpCase(Word(words, 5)), MonitorConfig::kCallWidth);
    // Works on the whole value rather than the word list, so this last field may hold several
    // words.
    monitor.remoteCall = cp437::Cut(cp437::UpCase(RestFromWord(value, 6)), MonitorConfig::kRemoteWidth);
    r.config.monitors.push_back(monitor);
    if (r.builder) r.builder->BuildPortBuffer(monitor);
  }
}

// A plain function pointer takes both the named readers and the lambdas, which capture nothing,
// and lets the table be constexpr. The key is passed along so that one reader can serve several
// rules.
struct ReadRule {
  const char* key;
  void (*read)(Reader& r, std::string_view key);
};

// The keys in the order in which they are read (a file written in this
// order is read with one comparison per key).
constexpr ReadRule kReadRules[] = {
    {"language", [](Reader& r, std::string_view k) { r.settings.languageName = r.Text(k, StationSettings::kNameWidth); }},
    {"InfName", ReadInformation},
    {"InfPlace", ReadInformation},
    {"InfLocator", ReadInformation},
    {"InfBBS", ReadInformation},
    {"InfFreq", ReadInformation},
    {"InfCall", ReadInformation},
    {"InfAnt", ReadInformation},
    {"InfTran", ReadInformation},
    {"InfSys", ReadInformation},
    {"InfBaddr", ReadInformation},
    {"DetectBin", [](Reader& r, std::string_view k) { r.settings.DetectBin = r.Flag(k); }},
    {"Detect7p", [](Reader& r, std::string_view k) { r.settings.Detect7p = r.Flag(k); }},
    {"screen", [](Reader& r, std::string_view k) { r.settings.layoutName = r.Text(k, StationSettings::kNameWidth); }},
    {"screensaver", [](Reader& r, std::string_view k) { r.settings.screensaver = r.Byte(k); }},
    {"MsgBar", [](Reader& r, std::string_view k) { r.config.MsgBar = r.Byte(k); }},
    {"MsgWait", [](Reader& r, std::string_view k) { r.config.MsgWait = r.Byte(k); }},
    {"Audio", [](Reader& r, std::string_view k) { r.config.Audio = ParseHexMask(r.file.GetText(k)); }},
    {"AudioMode", [](Reader& r, std::string_view k) { r.config.AudioMode = r.Byte(k); }},
    {"AudioFrom",
     [](Reader& r, std::string_view k) {
       // Clamped as a full number first: 70000 becomes the last minute, whereas narrowing it first
       // would give 4464.
       r.config.AudioFrom = static_cast<std::uint16_t>(Clamp(r.Number(k), 0, StationConfig::kLastMinute));
     }},
    {"AudioTo",
     [](Reader& r, std::string_view k) {
       r.config.AudioTo = static_cast<std::uint16_t>(Clamp(r.Number(k), 0, StationConfig::kLastMinute));
     }},
    {"AutoSpy", ReadAutoSpy},
    {"comN_addr", ReadSerialAddresses},
    {"comN_par", ReadSerialParameters},
    {"comN_dev", ReadSerialDevices},
    {"comN_latency", ReadSerialLatencies},
    {"tncN", ReadPorts},
    {"chanN", ReadChannels},
    {"SizeSpy", ReadSizeSpy},
    {"size_all", [](Reader& r, std::string_view k) { r.config.size_all = r.Number(k); }},
    {"size_iotx", [](Reader& r, std::string_view k) { r.config.size_iotx = r.Number(k); }},
    {"size_io", [](Reader& r, std::string_view k) { r.config.size_io = r.Number(k); }},
    {"size_log", [](Reader& r, std::string_view k) { r.config.size_log = r.Number(k); }},
    {"size_heard", [](Reader& r, std::string_view k) { r.config.size_heard = r.Number(k); }},
    {"mheard_time", [](Reader& r, std::string_view k) { r.config.mheard_time = r.Number(k); }},
    {"mheard_signal", ReadHeardSignal},
    {"updateinterval", [](Reader& r, std::string_view k) { r.settings.updateinterval = r.Word16(k); }},
    {"SpyTimeout", [](Reader& r, std::string_view k) { r.settings.SpyTimeout = r.Word16(k); }},
    {"io_com", [](Reader& r, std::string_view k) { r.config.io_com = r.Byte(k); }},
    {"chan_barmode", ReadBarMode},
    {"monitorN", ReadMonitors},
    {"MonRepeat", [](Reader& r, std::string_view k) { r.settings.MonRepeat = r.Byte(k); }},
    {"MonShowTX", [](Reader& r, std::string_view k) { r.settings.MonShowTX = r.Flag(k); }},
    {"sysop_autothere", [](Reader& r, std::string_view k) { r.settings.sysop_autothere = r.Flag(k); }},
    {"sysop_timeleave", [](Reader& r, std::string_view k) { r.settings.sysop_timeleave = r.Word16(k); }},
    {"DoIntro", [](Reader& r, std::string_view k) { r.settings.DoIntro = r.Flag(k); }},
};

}  // namespace

void ReadSettings(StationSettings& settings, StationConfig& config, SettingsBuilder* builder, KeyFile& file) {
  const std::string path = settings.SettingsPath();
  // The start-up's language scan finds a missing file first; should it go
  // in between, say so rather than name the first key as missing.
  if (!dos::FileExists(path)) Fatal("Error loading config file:" + settings.configName);
  // OpenKeyFile treats a missing file as an empty one, hence the separate test above; a read error
  // ends the program inside this call.
  file.OpenKeyFile(path);
  ReadSettingsKeys(settings, config, builder, file);
}

// Expects the key file to be loaded already and empties it at the end, so it serves for one pass
// only. Line numbers needed later must be kept elsewhere, as ChannelConfig does in keyLine.
void ReadSettingsKeys(StationSettings& settings, StationConfig& config, SettingsBuilder* builder, KeyFile& file) {
  Reader reader{file, settings, config, builder};
  for (const ReadRule& rule : kReadRules) rule.read(reader, rule.key);
  file.CloseKeyFile();
}

// The milder of the two tests: a text cut off halfway still passes, while a single zero byte
// anywhere fails.
bool SettingsFileUsable(std::string_view bytes) {
  // What a crash leaves of a file that was being written: nothing, or
  // blocks of zeros. Anything else is the operator's, with its own errors.
  return !bytes.empty() && bytes.find('\0') == std::string_view::npos;
}

// The stricter test, for copies. KeyText ends each line with CR LF, so a copy cut inside a line
// fails on its ending, and one cut between lines fails when a later key is not found. The size is
// tested before substr, since size() - 2 would wrap around for a single byte.
bool SettingsCopyWhole(std::string_view bytes) {
  if (!SettingsFileUsable(bytes) || bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") return false;
  // A new KeyFile is not strict, so too many key lines in a copy do not end the program.
  KeyFile copy;
  copy.ReadKeyText(bytes);
  // Every plain key of the read order, and the first port, channel and
  // port buffer; the serial lines' keys are left to the start-up's own
  // check, some of them being optional.
  for (const ReadRule& rule : kReadRules) {
    const std::string_view key = rule.key;
    std::string wanted(key);
    if (key == "tncN" || key == "monitorN") {
      // Drops the trailing N and numbers the key as the readers do, through the same function.
      wanted = NumberedKey(key.substr(0, key.size() - 1), 1);
    } else if (key == "chanN") {
      wanted = ChannelKey(1);
    } else if (key.rfind("comN_", 0) == 0) {
      continue;
    }
    // Only presence counts: a key with nothing after its "=" passes.
    if (copy.FindKey(wanted) < 0) return false;
  }
  return true;
}

// Names the temporary file ahead of the backup, and passes the mild test for the settings file and
// the strict one for its copies.
std::string RecoverSettings(const std::string& settingsPath) {
  return platform::RecoverFile(settingsPath, {platform::TemporaryPath(settingsPath), platform::BackupPath(settingsPath)},
                               SettingsFileUsable, SettingsCopyWhole);
}

}  // namespace qx
