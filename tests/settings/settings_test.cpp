/*
 * Checks that the station's CONFIG.INI is read into StationSettings and StationConfig and written
 * back without disturbing the rest of the file. CanonicalLines gives a complete good file, With
 * changes one line of it, and the fixture's Read puts the result on the temporary drive and has
 * ReadSettings fill both structures and call the builder. The write tests first read, then change
 * fields, and compare the whole file after WriteSettings. Errors that end the process are run as
 * death tests. The last test covers the small text forms by themselves.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/value_forms.h"
#include "settings_fixture.h"

namespace qx {
namespace {

using testing::Exactly;
using testing::FatalMessages;

// A settings file in the exact forms the station writes, keys in read order.
std::vector<std::string> CanonicalLines() {
  return {
      "# QX station settings",
      "language=ENGLISH",
      "InfName=Hans",
      "InfPlace=Bonn",
      "InfLocator=JO30LR",
      "InfBBS=DB0ABC",
      "InfFreq=438.300",
      "InfCall=DL1ABC",
      "InfAnt=GP",
      "InfTran=FT-817",
      "InfSys=Linux",
      "InfBaddr=DL1ABC@DB0ABC",
      "DetectBin=1",
      "Detect7p=1",
      "screen=DEFAULT",
      "screensaver=10",
      "MsgBar=1",
      "MsgWait=54",
      "Audio=1F",
      "AudioMode=2",
      "AudioFrom=1320",
      "AudioTo=420",
      "AutoSpy=dl2xyz-3 DB0ABC",
      "com1_addr=$3F8 4",
      "com2_addr=$2F8 3",
      "com3_addr=$3E8 4",
      "com4_addr=$2E8 3",
      "com1_par=8 N 1 9600",
      "com2_par=8 N 1 9600",
      "com3_par=8 N 1 9600",
      "com4_par=8 N 1 9600",
      "com1_dev=/dev/ttyUSB0",
      "tnc1=0 2m START STOP",
      "tnc2=1 70cm START2 STOP2",
      "ForceTFPC=$FD",
      "emu1=kiss-tcp 127.0.0.1:8001",
      "; a note the station does not read",
      "chan01=1 01 DL1ABC 0500 050 128 1 0 00000101",
      "chan02=2 02 DL1ABC-1 0500 050 255 0 1 10000000",
      "SizeSpy=10 10 10 10 10 20 20 20 20 20",
      "size_all=200",
      "size_iotx=30",
      "size_io=40",
      "size_log=50",
      "size_heard=60",
      "mheard_time=120",
      "mheard_signal=101",
      "updateinterval=3",
      "SpyTimeout=15",
      "io_com=0",
      "chan_barmode=1",
      "monitor1=300 20 0 1 0 DL1ABC CQ VIA DB0ABC",
      "monitor2=300 20 1 0 1 DL1ABC-2 ",
      "MonRepeat=2",
      "MonShowTX=1",
      "sysop_autothere=0",
      "sysop_timeleave=30",
      "DoIntro=0",
  };
}

std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  // Ends lines the way the station writes them, so the result can be compared with the file byte
  // for byte.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines with the one beginning with `key=` replaced (or removed when
// `line` is empty, or added at the end when no line has the key).
std::vector<std::string> With(std::vector<std::string> lines, const std::string& key, const std::string& line) {
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    // Asks whether the line begins with the key and its equals sign, so a longer key with the same
    // start does not match. Case counts here, unlike in the station's own lookup.
    if (it->rfind(key + "=", 0) == 0) {
      if (line.empty()) {
        lines.erase(it);
      } else {
        *it = line;
      }
      // Must leave at once, because erase has made the iterator invalid.
      return lines;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Stands in for the code that sets up the station and notes each call in order. The device is
// added when a serial line is passed, which shows which ports were treated as COM ports.
class Recorder : public SettingsBuilder {
 public:
  void BuildPort(const PortConfig& port, const SerialLineConfig* line) override {
    log += "port" + std::to_string(port.number) + (line ? ":" + line->device : std::string()) + " ";
  }
  void BuildChannel(const ChannelConfig& channel) override { log += "chan" + std::to_string(channel.number) + " "; }
  void BuildPortBuffer(const MonitorConfig& monitor) override { log += "mon" + std::to_string(monitor.number) + " "; }
  std::string log;
};

class SettingsTest : public testing::StationDrive {
 protected:
  // Strict while reading, so that a missing key is fatal, and off again before the write tests use
  // file_ with keys that may be absent.
  void Read(const std::vector<std::string>& lines) {
    WriteHost("CONFIG.INI", Text(lines));
    file_.SetStrict(true);
    ReadSettings(settings_, config_, &builder_, file_);
    file_.SetStrict(false);
  }
  KeyFile file_;
  StationSettings settings_;
  StationConfig config_;
  Recorder builder_;
};

TEST_F(SettingsTest, ReadsEveryKey) {
  Read(CanonicalLines());
  EXPECT_EQ(settings_.languageName, "ENGLISH");
  EXPECT_EQ(settings_.information[kInfName], "Hans");
  EXPECT_EQ(settings_.information[kInfBaddr], "DL1ABC@DB0ABC");
  EXPECT_TRUE(settings_.DetectBin);
  EXPECT_TRUE(settings_.Detect7p);
  EXPECT_EQ(settings_.layoutName, "DEFAULT");
  EXPECT_EQ(settings_.screensaver, 10);
  EXPECT_EQ(config_.MsgBar, 1);
  EXPECT_EQ(config_.MsgWait, 54);
  // The mask is hex even without a $.
  EXPECT_EQ(config_.Audio, 0x1F);
  EXPECT_EQ(config_.AudioMode, 2);
  EXPECT_EQ(config_.AudioFrom, 1320);
  EXPECT_EQ(config_.AudioTo, 420);
  // Calls are put in capitals and lose their suffix, so dl2xyz-3 becomes DL2XYZ.
  EXPECT_EQ(config_.AutoSpy, (std::vector<std::string>{"DL2XYZ", "DB0ABC"}));
  EXPECT_EQ(config_.serialLines[2].address, 0x3E8);
  EXPECT_EQ(config_.serialLines[2].irq, 4);
  EXPECT_EQ(config_.serialLines[1].parameters, "8 N 1 9600");
  EXPECT_EQ(config_.serialLines[0].device, "/dev/ttyUSB0");
  // There is no com4_dev line, so the device falls back to the host's fourth serial port, counted
  // from 0.
  EXPECT_EQ(config_.serialLines[3].device, "/dev/ttyS3");
  ASSERT_EQ(config_.ports.size(), 2u);
  EXPECT_EQ(settings_.portCount, 2);
  // Type 0 is a port without a serial line, and ForceTFPC and emu1 apply to it. Port 2 has type 1,
  // COM1, so it keeps 0 and "sim" and gets com1's device in the builder's log.
  EXPECT_EQ(config_.ports[0], (PortConfig{1, 0, "2m", "START", "STOP", 0xFD, "kiss-tcp 127.0.0.1:8001"}));
  EXPECT_EQ(config_.ports[1], (PortConfig{2, 1, "70cm", "START2", "STOP2", 0, "sim"}));
  ASSERT_EQ(config_.channels.size(), 2u);
  EXPECT_EQ(settings_.channelCount, 2);
  // Each with the line of its key, which the channel table's errors name.
  EXPECT_EQ(config_.channels[0], (ChannelConfig{1, 1, 1, "DL1ABC", 500, 50, 128, true, false, 0x05, 38}));
  EXPECT_EQ(config_.channels[1], (ChannelConfig{2, 2, 2, "DL1ABC-1", 500, 50, 255, false, true, 0x80, 39}));
  EXPECT_EQ(config_.SizeSpy[0], 10);
  EXPECT_EQ(config_.SizeSpy[9], 20);
  EXPECT_EQ(config_.size_all, 200);
  EXPECT_EQ(config_.size_iotx, 30);
  EXPECT_EQ(config_.size_io, 40);
  EXPECT_EQ(config_.size_log, 50);
  EXPECT_EQ(config_.size_heard, 60);
  EXPECT_EQ(config_.mheard_time, 120);
  EXPECT_EQ(config_.mheard_signal, (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(settings_.updateinterval, 3);
  EXPECT_EQ(settings_.SpyTimeout, 15);
  // The flag is the other way round from the key: 1 gives false and 0 gives true.
  EXPECT_FALSE(settings_.channelBarStyle);
  ASSERT_EQ(config_.monitors.size(), 2u);
  // The own call is one word and the rest of the line belongs to the remote call, blanks included.
  EXPECT_EQ(config_.monitors[0], (MonitorConfig{1, 300, 20, false, true, false, "DL1ABC", "CQ VIA DB0ABC"}));
  EXPECT_EQ(config_.monitors[1], (MonitorConfig{2, 300, 20, true, false, true, "DL1ABC-2", ""}));
  EXPECT_EQ(settings_.MonRepeat, 2);
  EXPECT_TRUE(settings_.MonShowTX);
  EXPECT_FALSE(settings_.sysop_autothere);
  EXPECT_EQ(settings_.sysop_timeleave, 30);
  EXPECT_FALSE(settings_.DoIntro);
  // Ports, channels and port buffers are built in file order, a COM port with its line.
  EXPECT_EQ(builder_.log, "port1 port2:/dev/ttyUSB0 chan1 chan2 mon1 mon2 ");
  EXPECT_TRUE(file_.Lines().empty());  // closed
}

TEST_F(SettingsTest, ValueEdgeCases) {
  struct Case {
    std::string key;
    std::string line;
    std::function<bool(const StationSettings&, const StationConfig&)> holds;
  };
  // Numbers are brought into range: hex 12345 does not fit 16 bits and gives FFFF, minutes stay
  // within 0 to 1439, packet lengths within 1 to 255. A latency out of range or not a number falls
  // back to 20. Short digit rows differ: channel flags are aligned to the right, so 101 is 5,
  // while mheard_signal fills from the left, so 1 sets the first of three. A word of AutoSpy that
  // is just a suffix is dropped.
  const Case cases[] = {
      {"Audio", "Audio=$1F", [](auto&, auto& c) { return c.Audio == 0x1F; }},
      {"Audio", "Audio=12345", [](auto&, auto& c) { return c.Audio == 0xFFFF; }},
      {"Audio", "Audio=", [](auto&, auto& c) { return c.Audio == 0; }},
      {"AudioFrom", "AudioFrom=2000", [](auto&, auto& c) { return c.AudioFrom == 1439; }},
      {"AudioTo", "AudioTo=-5", [](auto&, auto& c) { return c.AudioTo == 0; }},
      {"chan01", "chan01=1 01 DL1ABC 0500 050 0 1 0 101", [](auto&, auto& c) { return c.channels[0].packetLength == 1 && c.channels[0].flags == 5; }},
      {"chan01", "chan01=1 1 DL1ABC 500 50 300", [](auto&, auto& c) { return c.channels[0].packetLength == 255 && c.channels[0].flags == 0; }},
      {"chan01", "chan01=1  01   DL1ABCDEFGH", [](auto&, auto& c) { return c.channels[0].tncChannel == 1 && c.channels[0].myCall == "DL1ABCDEF"; }},
      {"chan_barmode", "chan_barmode=0", [](auto& s, auto&) { return s.channelBarStyle; }},
      {"chan_barmode", "chan_barmode=7", [](auto& s, auto&) { return s.channelBarStyle; }},  // unchanged
      {"AutoSpy", "AutoSpy=  dl1abcdef-1   -3 x", [](auto&, auto& c) { return c.AutoSpy == std::vector<std::string>{"DL1ABC", "X"}; }},
      {"mheard_signal", "mheard_signal=1", [](auto&, auto& c) { return c.mheard_signal == std::array<bool, 3>{true, false, false}; }},
      {"monitor1", "monitor1=300 20 0 1 0 dl1abc db0abc  via  db0xyz ", [](auto&, auto& c) { return c.monitors[0].remoteCall == "DB0ABC  VIA  DB0XYZ "; }},
      {"InfName", "INFNAME=found in any case", [](auto& s, auto&) { return s.information[kInfName] == "found in any case"; }},
      {"InfPlace", "InfPlace=" + std::string(30, 'p'), [](auto& s, auto&) { return s.information[kInfPlace] == std::string(25, 'p'); }},
      {"com2_addr", "com2_addr=$2F0", [](auto&, auto& c) { return c.serialLines[1].address == 0x2F0 && c.serialLines[1].irq == 3; }},
      {"com1_latency", "", [](auto&, auto& c) { return c.serialLines[0].latencyMs == 20; }},
      {"com2_latency", "com2_latency=5", [](auto&, auto& c) { return c.serialLines[1].latencyMs == 5 && c.serialLines[0].latencyMs == 20; }},
      {"com1_latency", "com1_latency=1001", [](auto&, auto& c) { return c.serialLines[0].latencyMs == 20; }},
      {"com1_latency", "com1_latency=fast", [](auto&, auto& c) { return c.serialLines[0].latencyMs == 20; }},
      {"ForceTFPC", "", [](auto&, auto& c) { return c.ports[0].forcedInterrupt == 0; }},
      {"emu1", "emu1=", [](auto&, auto& c) { return c.ports[0].emulator == "sim"; }},
      {"emu1", "emu1=sim SIMRADIO.INI", [](auto&, auto& c) { return c.ports[0].emulator == "sim SIMRADIO.INI"; }},
      {"emu2", "emu2=axudp 10093 192.0.2.1:10093", [](auto&, auto& c) { return c.ports[1].emulator == "sim"; }},  // a COM port has none
      // Without tnc2 the list ends, and tnc3 is not read.
      {"tnc2", "tnc3=1 70cm A B", [](auto& s, auto& c) { return s.portCount == 1 && c.ports.size() == 1 && c.monitors.size() == 1; }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = With(CanonicalLines(), c.key, c.line);
    // chan02 is on port 2, which no longer exists here, and a channel on an unknown port would be
    // fatal.
    if (c.key == "tnc2") lines = With(With(lines, "chan02", ""), "monitor2", "");
    // Starts from the defaults, since some cases check that a bad value leaves a field as it was,
    // and values from the case before would blur that.
    settings_ = StationSettings();
    config_ = StationConfig();
    Read(lines);
    EXPECT_TRUE(c.holds(settings_, config_)) << c.line;
  }
}

using SettingsDeathTest = SettingsTest;

TEST_F(SettingsDeathTest, FatalErrors) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const std::vector<std::string> good = CanonicalLines();
  // Line numbers count from 1 and include the comment lines.
  std::vector<std::string> big = good;
  // The good file has 56 keys among its 58 lines, so 200 more make 256, one above the limit of
  // 255.
  for (int i = 0; i < 200; ++i) big.push_back("extra" + std::to_string(i) + "=1");
  std::vector<std::string> truncated(good.begin(), good.begin() + 20);
  truncated.back().resize(5);
  // A port of 256, 257 or -1 must be rejected at full width: cut to a byte, 257 would pass as port
  // 1. A type that is no number, such as COM1, must not slip through as type 0 either. An empty
  // tnc1 counts as no port at all.
  const Case cases[] = {
      {With(good, "tnc1", ""), FatalMessages().at(306)},
      {With(good, "tnc1", "tnc1="), FatalMessages().at(306)},
      {With(good, "tnc2", "tnc2=5 x A B"), FatalMessages().at(305) + "34"},
      {With(good, "tnc2", "tnc2=COM1 x A B"), FatalMessages().at(305) + "34"},
      {With(good, "chan01", ""), FatalMessages().at(300)},
      {With(With(With(good, "chan03", "chan03=1 03 A"), "chan04", "chan04=1 04 A"), "chan05", "chan05=1 05 A"),
       FatalMessages().at(315)},
      {With(good, "chan02", "chan02=0 02 DL1ABC"), FatalMessages().at(312) + "39"},
      {With(good, "chan02", "chan02=3 02 DL1ABC"), FatalMessages().at(313) + "39"},
      {With(good, "chan02", "chan02=257 02 DL1ABC"), FatalMessages().at(313) + "39"},
      {With(good, "chan02", "chan02=256 02 DL1ABC"), FatalMessages().at(313) + "39"},
      {With(good, "chan02", "chan02=-1 02 DL1ABC"), FatalMessages().at(313) + "39"},
      {With(good, "InfCall", ""), FatalMessages().at(307) + "InfCall"},
      {With(good, "com3_par", ""), FatalMessages().at(307) + "com3_par"},
      {With(good, "monitor2", ""), FatalMessages().at(307) + "monitor2"},
      {With(good, "DoIntro", ""), FatalMessages().at(307) + "DoIntro"},
      {big, FatalMessages().at(316)},
      {{}, FatalMessages().at(307) + "language"},
      {{"\x01\x02\xFF\xFE", std::string("\0\0\0=\0", 5)}, FatalMessages().at(307) + "language"},
      {truncated, FatalMessages().at(307) + "AudioMode"},
  };
  for (const Case& c : cases) {
    // Read runs in a child process, so the structures here stay untouched, and each case writes
    // its own file before reading it.
    EXPECT_EXIT(Read(c.lines), ::testing::ExitedWithCode(1), Exactly(c.text)) << c.text;
  }
  std::filesystem::remove(Host("CONFIG.INI"));
  // A file that is not there has its own message, which does not come from the language file.
  EXPECT_EXIT(ReadSettings(settings_, config_, nullptr, file_), ::testing::ExitedWithCode(1),
              Exactly("Error loading config file:CONFIG"));
}

// Covers the comment lines, keys that are not saved and the trailing blank of monitor2, since the
// saved values are already in their written form.
TEST_F(SettingsTest, RewriteOfAnUnchangedFileIsByteForByte) {
  Read(CanonicalLines());
  ASSERT_EQ(WriteSettings(settings_, config_, file_), 1);
  EXPECT_EQ(ReadHost("CONFIG.INI"), Text(CanonicalLines()));
}

TEST_F(SettingsTest, WritesTheSavedKeysInTheirForms) {
  std::vector<std::string> lines = CanonicalLines();
  lines = With(lines, "InfName", "infname=old case");       // found in any case, written as the table has it
  lines = With(lines, "chan01", "chan01=1 1 dl1abc 5 5 7"); // short forms are written in full
  lines = With(lines, "tnc2", "");                          // one port only ...
  lines = With(lines, "chan02", "");
  lines = With(lines, "monitor2", "");
  lines = With(lines, "DoIntro", "");
  lines.push_back("tnc3=1 70cm A B");                       // ... and this line is not the station's
  lines.push_back("com3_latency=007");                      // a latency is written where the file has it
  Read(With(lines, "DoIntro", "DoIntro=1"));
  // WriteSettings reads the file on the disk again, so a key lost since the start is added at the
  // end with the value read then.
  WriteHost("CONFIG.INI", Text(lines));                      // DoIntro is missing at shutdown

  config_.Audio = 0;
  config_.channels[0].flags = 0x81;
  // More digits than the field's four are written in full, not cut.
  config_.channels[0].sizeItem = 12345;
  config_.ports[0].name = "2m-FM";
  // An empty remote call leaves the blank after the own call, and the line still reads back the
  // same.
  config_.monitors[0].remoteCall = "";
  config_.mheard_signal = {false, true, true};
  settings_.Detect7p = false;    // not saved
  // Not saved either: the expected file keeps chan_barmode=1.
  settings_.channelBarStyle = true;
  settings_.information[kInfName] = "Anna";
  config_.serialLines[2].latencyMs = 9;
  config_.serialLines[0].latencyMs = 3;  // no key: none added
  ASSERT_EQ(WriteSettings(settings_, config_, file_), 1);

  std::vector<std::string> expected = lines;
  expected = With(expected, "com3_latency", "com3_latency=9");
  // The line is now under its old spelling in the list, so it is looked up by that and replaced by
  // the table's spelling.
  expected = With(expected, "infname", "InfName=Anna");
  // A mask of 0 is written as nothing, which reads back as 0.
  expected = With(expected, "Audio", "Audio=");
  expected = With(expected, "mheard_signal", "mheard_signal=011");
  // The short line comes back with its missing fields filled in and padded to their widths. The
  // call keeps the small letters of the file.
  expected = With(expected, "chan01", "chan01=1 01 dl1abc 12345 005 007 0 0 10000001");
  expected = With(expected, "tnc1", "tnc1=0 2m-FM START STOP");
  expected = With(expected, "monitor1", "monitor1=300 20 0 1 0 DL1ABC ");
  expected.push_back("DoIntro=1");
  EXPECT_EQ(ReadHost("CONFIG.INI"), Text(expected));
}

// Fields are split at blanks, so a value with a blank or an empty one in the middle would move
// those after it. With the call of chan01 empty, 0500 would be read as the call. Such a line is
// left as the file has it, while the other lines are still written.
TEST_F(SettingsTest, ValuesThatWouldNotReadBackKeepTheirLine) {
  Read(CanonicalLines());
  config_.ports[1].name = "70 cm";      // a blank would shift the parameter files
  config_.channels[0].myCall = "";      // an empty call would shift the sizes
  config_.monitors[1].myCall = "";      // harmless at the end: written
  config_.channels[1].tncChannel = 7;
  ASSERT_EQ(WriteSettings(settings_, config_, file_), 1);
  std::vector<std::string> expected = CanonicalLines();
  expected = With(expected, "chan02", "chan02=2 07 DL1ABC-1 0500 050 255 0 1 10000000");
  // Both calls are empty and stand last, so two blanks remain and nothing is shifted.
  expected = With(expected, "monitor2", "monitor2=300 20 1 0 1  ");
  EXPECT_EQ(ReadHost("CONFIG.INI"), Text(expected));
}

// The directory takes the name of the temporary file, so the write fails before the old file is
// touched.
TEST_F(SettingsTest, FailedWriteLeavesTheFile) {
  Read(CanonicalLines());
  std::filesystem::create_directory(Host("CONFIG.INI.$$$"));
  settings_.information[kInfName] = "changed";
  EXPECT_EQ(WriteSettings(settings_, config_, file_), 0);
  EXPECT_EQ(ReadHost("CONFIG.INI"), Text(CanonicalLines()));
}

TEST(ValueForms, WordsAndDigits) {
  EXPECT_EQ(SplitWords("  a  b c "), (std::vector<std::string>{"a", "b", "c"}));
  // Words are counted from 0, and the rest is returned as it stands, with its trailing blank.
  EXPECT_EQ(RestFromWord("a b  c d ", 2), "c d ");
  EXPECT_EQ(RestFromWord("a b", 2), "");
  // Empty words at the end are allowed. One between others gives no result, since splitting the
  // text again would lose it.
  EXPECT_EQ(JoinWords({"a", "", ""}), "a  ");
  EXPECT_EQ(JoinWords({"a", "", "b"}), std::nullopt);
  EXPECT_EQ(JoinWords({"a", "b c"}), std::nullopt);
  // With true the last word may contain blanks, which suits a field that takes the rest of the
  // line.
  EXPECT_EQ(JoinWords({"a", "b c"}, true), "a b c");
  EXPECT_EQ(FormatHexMask(0xABC), "ABC");
  EXPECT_EQ(FormatHexMask(0), "");
  EXPECT_EQ(ParseHexMask("abc"), 0xABC);
  EXPECT_EQ(ParseDigitFlags("10000001") & 0xFF, 0x81u);
  // The digits run from the highest bit to the lowest, so 0x05 in eight digits ends in 101.
  EXPECT_EQ(FormatDigitFlags(0x05, 8), "00000101");
  EXPECT_EQ(ZeroPad(7, 3), "007");
  // The width is a minimum: a longer number keeps its digits, since a cut one would read back as
  // another value.
  EXPECT_EQ(ZeroPad(12345, 4), "12345");
  EXPECT_EQ(ChannelKey(3), "chan03");
}

}  // namespace
}  // namespace qx
