// The text variables: every form, every variable and its selectors, on a
// station without a TNC (one scripted TNC answers the "I" of variable m).
#include "channel/variables/text_variables.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "channel/channel_table.h"
#include "channel/variables/station_facts.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tests/tnc/fake_driver.h"
#include "tnc/port_record.h"

namespace qx::channel {
namespace {

platform::DateTime At(int year, int month, int day, int hour, int minute, int second) {
  platform::DateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// The facts are plain public fields, so a test can change them after SetUp and the next expansion
// sees the new value.
class TestFacts : public StationFacts {
 public:
  const StationSettings& Settings() const override { return settings; }
  std::vector<HeardStation> Heard() const override { return heard; }
  platform::DosDateTime LastKeyTime() const override { return lastKey; }
  std::uint32_t FreeMemoryKb() const override { return 512; }
  std::string VersionText() const override { return "QX 9.9"; }

  StationSettings settings;
  std::vector<HeardStation> heard;
  platform::DosDateTime lastKey = 0;
};

struct Case {
  const char* text;
  std::string want;
};

// One station with fixed values for every variable: two ports, three channels and a caller on
// channel 1. The expected texts in the tests are derived from the numbers set here, so a change in
// SetUp changes them too.
class TextVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx-vars-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ + "/QX/REM/PUB/SUB1");
    std::filesystem::create_directories(dir_ + "/QX/REM/PUB/SUB2");
    // The two files hold 10 and 20 bytes, which gives the 30 that %fS must show.
    std::ofstream(dir_ + "/QX/REM/PUB/A.TXT") << "0123456789";
    std::ofstream(dir_ + "/QX/REM/PUB/B.TXT") << "01234567890123456789";
    dos::MapDrive('C', dir_);

    clock_.Set(At(2024, 5, 6, 12, 34, 56));  // a Monday
    platform::SetClock(&clock_);

    facts_.settings.information[kInfName] = "Hans Muster";
    facts_.settings.information[kInfPlace] = "Berlin-Mitte";
    facts_.settings.information[kInfLocator] = "JO62QM";
    facts_.settings.information[kInfBBS] = "DB0BOX";
    facts_.settings.information[kInfFreq] = "144.800";
    facts_.settings.information[kInfCall] = "DL1ABC";
    facts_.settings.information[kInfAnt] = "X-200";
    facts_.settings.information[kInfTran] = "FT-817";
    facts_.settings.information[kInfSys] = "QX on Linux with a very long system name";
    facts_.settings.information[kInfBaddr] = "DL1ABC@DB0BOX";
    facts_.settings.sysop_timeleave = 10;
    // Three stations, two of them marked true: this is where %HT gets its 3 and %HA its 2.
    facts_.heard = {{"DL2BBB", 0, 5, 1, true}, {"DL3CCC", 0, 9, 1, false}, {"DL4DDD", 0, 1, 2, true}};
    facts_.lastKey = platform::PackDateTime(At(2024, 5, 6, 12, 30, 0));
    SetStationFacts(&facts_);
    ExecMode() = 'Q';

    tnc::ThePortTable().Clear();
    auto driver = std::make_unique<tnc::testing::ScriptedDriver>();
    // The pointer is taken before the driver moves into the port. It stays valid only as long as
    // the port table holds that port.
    tnc_ = driver.get();
    auto tfpcx = std::make_unique<tnc::TfpcxPort>(std::move(driver));
    tfpcx->kind = tnc::kKindTfpcx;
    tfpcx->address = 0xFD;
    tfpcx->number = 1;
    tfpcx->name = "2m";
    tnc::ThePortTable().Add(std::move(tfpcx));
    auto com = std::make_unique<tnc::ComPort>();
    com->kind = tnc::kKindCom;
    com->address = 2;
    com->number = 2;
    com->name = "70cm";
    tnc::ThePortTable().Add(std::move(com));

    TheChannelTable().Clear();
    // Channel 1 is alone on port 1 and no node channel; channels 2 and 3 are the node channels of
    // port 2, which %p searches.
    for (int n = 1; n <= 3; ++n) {
      ChannelConfig c;
      c.number = static_cast<std::uint8_t>(n);
      c.port = n == 1 ? 1 : 2;
      c.tncChannel = static_cast<std::uint8_t>(n);
      c.myCall = "DL1ABC";
      c.nodeChannel = n != 1;
      c.flags = n == 1 ? 0x05 : 0;  // F1 and F3
      ASSERT_TRUE(TheChannelTable().Build(c, 2));
    }
    ch_ = TheChannelTable().Channel(1);
    ch_->remoteCall = "DL2BBB-7 via DB0AAA DB0BBB";
    ch_->direction = kIncoming;
    ch_->compress = true;
    // Read as a port number by the small selectors of %E and by %p.
    ch_->expect = "2";
    ch_->commandLead = "//";
    ch_->textDir = "SUB";
    ch_->fileDir = "PUB";
    ch_->commandName = "DIR";
    UserRecord& u = ch_->user;
    u.unregistered = false;
    u.name = "Bob";
    u.level = "5";
    u.mode = "P";
    u.place = "Berlin";
    u.ctext = "hello";
    u.totalconn = 12;
    u.totaltime = 90061;  // 1 day, 1 hour, 1 minute, 1 second
    u.lasttime = platform::PackDateTime(At(2024, 5, 1, 8, 9, 10));  // a Wednesday
    u.connectTime = platform::PackDateTime(At(2024, 5, 6, 12, 0, 0));
    u.Filename = "C:\\QX\\REM\\A.BIN";
    u.filetype = 3;
    u.fileactive = 2;
    u.Filesize = 1000;
    u.filepos = 500;
    u.transferStart = 1234567;
    // Channel 2 is thereby taken, leaving channel 3 as the only free node channel.
    TheChannelTable().Channel(2)->remoteCall = "DL5EEE";

    // Index 0 to 9 are read by %0 to %9. They include the percentages for the bars: a usual one,
    // both ends, text, and one value beyond each end.
    vars_ = {"zero", "50", "100", "0", "abc", "150", "-5", "", "", "nine"};
    // The double blank shows that a run of blanks separates words only once for %B3, while %B0
    // returns the text unchanged.
    args_ = "one two  three";
  }
  // Channels, ports, facts, mode, clock and drive mapping are global and outlive the fixture, so
  // each is reset here.
  void TearDown() override {
    TheChannelTable().Clear();
    tnc::ThePortTable().Clear();
    SetStationFacts(nullptr);
    ExecMode() = 'Q';
    platform::SetClock(nullptr);
    dos::UnmapDrive('C');
    std::filesystem::remove_all(dir_);
  }

  // Points at the fixture's own members, so a test can change them between two calls of Run.
  VariableContext Context() { return {ch_, &vars_, &args_}; }
  std::string Run(std::string_view text, ExpandFor mode = ExpandFor::kUse) { return Expand(text, Context(), mode); }
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.want) << "text: " << c.text;
  }

  std::string dir_;
  platform::FakeClock clock_;
  TestFacts facts_;
  tnc::testing::ScriptedDriver* tnc_ = nullptr;
  ChannelRecord* ch_ = nullptr;
  ScriptVariables vars_;
  std::string args_;
};

// A run of # or $ sets a field as wide as its markers plus the letter: "####N" is 5 wide and gives
// "Bob" with two blanks. The first marker decides the side, # left and $ right. A single % takes
// the value at its own length.
TEST_F(TextVariables, TheForms) {
  Check({
      {"", ""},
      {"plain text", "plain text"},
      {"%%", "%"},
      {"%.", "%"},
      {"100%%", "100%"},
      {"Hi %N!", "Hi Bob!"},
      {"####N|", "Bob  |"},
      {"##N|", "Bob|"},
      {"#N|", "Bo|"},
      {"$$$$P|", "    1|"},
      {"$$P|", "  1|"},
      {"#$@N|", "Bob |"},   // any marker continues the run
      {"###TH|", "12  |"},  // a selector is not part of the field
      {"$$$$QY|", " 2024|"},
      {"##k|", "?k |"},
      {"#%|", "% |"},
      // A marker run with "." is the escape, and what follows is read on.
      {"##.N", "##N"},
      {"$.", "$"},
      {"@@.", "@@"},
      {"%.N", "%N"},
      {"%.%N", "%Bob"},
      {"#..", "#."},
      // Markers that end the text stay.
      {"a%", "a%"},
      {"%", "%"},
      {"#", "#"},
      {"ab###", "ab###"},
      {"x$$@", "x$$@"},
      // A letter without a variable.
      {"%k", "?k"},
      {"%!", "?!"},
      {"%#", "?#"},
      {"% ", "? "},
  });
}

// A value too long for its field loses its end, on whichever side the field is aligned. Twelve
// markers and the letter make 13 columns, so the 11 letters get two blanks in front.
TEST_F(TextVariables, ANameLongerThanItsFieldIsCut) {
  ch_->user.name = "Christopher";
  Check({{"####N|", "Chris|"}, {"$$$$N|", "Chris|"}, {"$$$$$$$$$$$$N|", "  Christopher|"}});
}

// A bar is as wide as its markers, its letter and its two drawing characters together. The full
// part is (width + 1) * percent / 100, rounded, less 1 and not below 0. For width 9 and 50 percent
// that is 10 * 50 / 100 - 1 = 4.
TEST_F(TextVariables, Bars) {
  Check({
      {"@@@@@@1#-|", "####-----|"},  // 9 wide, 50
      {"@@@@@@2#-|", "#########|"},  // 100
      {"@@@@@@3#-|", "---------|"},  // 0
      {"@@@@@@4#-|", "---------|"},  // not a number
      {"@@@@@@5#-|", "#########|"},  // above 100
      {"@@@@@@6#-|", "---------|"},  // below 0
      {"@1#-", "##--"},               // 4 wide: 5 * 50 / 100 rounded is 3, less 1
      {"@2#-", "####"},
      {"@3#-", "----"},
      {"@@@ZT*.", "......"},  // Z reads its selector T (3): 6 wide, 3%
      // Without its two characters at the end of the text the bar stays.
      {"@@1", "@@1"},
      {"@@1#", "@@1#"},
      {"x@", "x@"},
  });
  // A number too large for any integer type must count as above 100, not wrap round to some small
  // value.
  vars_[1] = "99999999999999999999999";
  EXPECT_EQ(Run("@@1#-"), "#####");
  // A value that starts with $ is read as hexadecimal: 0x32 is 50.
  vars_[1] = "$32";  // 50
  EXPECT_EQ(Run("@@@@@@1#-"), "####-----");
}

// Runs the formula over every width up to the limit. The text is three characters longer than its
// marker run, so 252 markers make the widest bar, at 255.
TEST_F(TextVariables, BarsOfAnyWidth) {
  for (std::size_t markers = 1; markers <= 260; ++markers) {
    const std::string text = std::string(markers, '@') + "1#-";
    const std::string got = Run(text);
    const std::size_t width = std::min<std::size_t>(text.size(), kExpandMax);
    if (text.size() > kExpandMax) {
      // Cut before the letter: the markers stay as written.
      EXPECT_EQ(got, text.substr(0, kExpandMax));
      continue;
    }
    ASSERT_EQ(got.size(), width) << markers;
    const std::size_t full = static_cast<std::size_t>(std::count(got.begin(), got.end(), '#'));
    // The rounding is spelled out in whole numbers: for width 4, 5 * 50 = 250 gives 2 with a rest
    // of 50, which rounds up to 3, and less 1 leaves 2.
    EXPECT_EQ(full, (width + 1) * 50 / 100 + ((width + 1) * 50 % 100 >= 50 ? 1 : 0) - 1) << markers;
    EXPECT_EQ(got, std::string(full, '#') + std::string(width - full, '-')) << markers;
  }
}

// The remote call is taken apart in three ways: %C keeps the SSID, %i drops it, and %c gives only
// the digipeaters after "via". Without a path %c is empty, and without a call all three are.
TEST_F(TextVariables, TheCallerAndTheChannel) {
  Check({
      {"%*", "2"},
      {"%>", "\r"},
      {"%0|%1|%9|%7", "zero|50|nine|"},
      {"%A", "12"},
      {"%C", "DL2BBB-7"},
      {"%i", "DL2BBB"},
      {"%c", "DB0AAA DB0BBB"},
      {"%D", "I"},
      {"%G", "hello"},
      {"%J", "DIR"},
      {"%K", "P"},
      {"%L", "5"},
      {"%M", "DL1ABC"},
      {"%N", "Bob"},
      {"%O", "1"},
      {"%P", "1"},
      {"%R", "1"},
      {"%U", "//"},
      {"%W", "Berlin"},
      {"%X", "SUB"},
      {"%Y", "0"},
      {"%l", "255"},
      {"%r", "PUB"},
  });
  ch_->remoteCall = "DL2BBB";
  ch_->direction = kNode;
  // The channel's cap of 3 now shows instead of the user's level 5.
  ch_->levelCap = '3';
  ch_->user.unregistered = true;
  ch_->compress = false;
  ch_->link = 2;
  Check({{"[%c]", "[]"}, {"%C", "DL2BBB"}, {"%i", "DL2BBB"}, {"%D", "N"}, {"%L", "3"}, {"%Y", "1"},
         {"%R", "0"}, {"%O", "0"}, {"%l", "2"}});
  ch_->direction = kOutgoing;
  ch_->remoteCall = "";
  Check({{"%D", "O"}, {"[%C%i%c]", "[]"}});
  // An unknown direction must give nothing, not some letter picked by a stray index.
  ch_->direction = 7;  // not a direction
  EXPECT_EQ(Run("[%D]"), "[]");
}

// Flags 0x05 have bits 0 and 2 set, so F1 and F3 show 1. A selector outside 1 to 8 gives 0 and is
// used up, whereas %B leaves a character that is no digit in the text.
TEST_F(TextVariables, ArgumentsAndFlags) {
  Check({
      {"%B0", "one two  three"},
      {"%B1", "one"},
      {"%B2", "two"},
      {"%B3", "three"},
      {"[%B4]", "[]"},
      {"[%Bx]", "[x]"},  // nothing, and the x stays
      {"[%B]", "[]"},
      {"%B", ""},
      {"%F1%F2%F3%F8", "1010"},
      {"[%F9|%F0|%Fx]", "[0|0|0]"},
      {"%F", "0"},
  });
}

// Capital selectors describe the port of the channel itself, small ones the port named in expect.
// The address of the TFPCX port is shown in hexadecimal, and a selector without a meaning comes
// out as its own letter.
TEST_F(TextVariables, PortsAndChannels) {
  Check({
      {"%EB", "3"},
      {"%EM", "2"},
      {"%EC", "1"},
      {"%EI", "2m"},
      {"%EN", "1"},
      {"%EO", "0"},
      {"%Eo", "2"},
      {"%EP", "TFPCX FD"},
      {"%Ep", "COM 2"},
      {"%Ec", "2"},
      {"%Ei", "70cm"},
      {"%Ex", "x"},
      {"[%E]", "[]"},
  });
  // Empty, zero, unknown, not a number, negative, too large: none of these names a port, so
  // numbers become 0, names empty, and the node channel 255.
  for (const char* star : {"", "0", "9", "abc", "-1", "99999999999999999999"}) {
    ch_->expect = star;
    Check({{"[%Eo|%Ep|%Ec|%Ei|%p]", "[0||0||255]"}});
  }
}

TEST_F(TextVariables, TheNodeChannelOfAPort) {
  // Port 2: channel 2 is connected, channel 3 free.
  EXPECT_EQ(Run("%p"), "3");
  // Now both node channels of port 2 are connected, and 255 says that none is available.
  TheChannelTable().Channel(3)->remoteCall = "DL6FFF";
  EXPECT_EQ(Run("%p"), "255");
  // Channel 2 linked with this one both ways.
  TheChannelTable().Channel(2)->link = 1;
  EXPECT_EQ(Run("%p"), "255");
  // A link counts only when both channels name each other. Once it does, the linked channel is
  // chosen although it is connected.
  ch_->link = 2;
  EXPECT_EQ(Run("%p"), "2");
  ch_->expect = "1";  // port 1 has no node channel
  EXPECT_EQ(Run("%p"), "255");
}

// Q, T, S and n show a point in time; q, t, s and a show a length of time. For lengths, capital
// selectors give the part left over from the larger unit, with two digits except for days, and
// small ones give the whole length in that unit. 90061 seconds are thus 1 day and 01:01:01, but
// also 25 hours or 1501 minutes.
TEST_F(TextVariables, DatesAndDurations) {
  Check({
      // The start of the last connection: 2024-05-01 08:09:10, a Wednesday.
      {"%QA", "05"},
      {"%QD", "01"},
      {"%QH", "08"},
      {"%QM", "09"},
      {"%QS", "10"},
      {"%QY", "2024"},
      {"%Qy", "24"},
      {"%Qa", "May"},
      {"%Qd", "Wednesday"},
      {"[%Qx]", "[]"},
      {"[%Q]", "["},  // "]" is read as the selector: nothing
      {"%Q", ""},
      // This connection started at 12:00:00; now is 12:34:56.
      {"%TH", "12"},
      {"%TM", "00"},
      {"%tm", "34"},
      {"%tS", "56"},
      {"%ts", "2096"},
      {"%tD|%tH|%tM|%th", "0|00|34|0"},
      // Now.
      {"%nd %nD %na %nY %nH:%nM:%nS", "Monday 06 May 2024 12:34:56"},
      // The operator's last key at 12:30:00.
      {"%SH:%SM:%SS", "12:30:00"},
      {"%sm %ss %sM:%sS", "4 296 04:56"},
      // The total connected time.
      {"%aD|%aH|%aM|%aS|%ah|%am|%as", "1|01|01|01|25|1501|90061"},
      {"[%ax]", "[]"},
      // Since the last connection: 5 days, 4:25:46.
      {"%qD %qH:%qM:%qS %qh", "5 04:25:46 124"},
  });
  // A time that lies ahead counts as no time; a damaged date shows as it
  // unpacks and has no month name.
  ch_->user.connectTime = platform::PackDateTime(At(2024, 5, 7, 0, 0, 0));
  // With all bits set, the packed date unpacks to 1980 + 127 = 2107, month 15, day 31 and hour 31.
  // The month name must not be looked up with 15.
  ch_->user.lasttime = 0xFFFFFFFF;
  Check({{"%ts|%tH", "0|00"}, {"%QY|%QA|[%Qa]|%QH", "2107|15|[]|31"}});
  // Month 15 has no true weekday, so the test asks only for some text.
  EXPECT_FALSE(Run("%Qd").empty());
}

// %en gives the whole name and %eN its first word. The system name is the one setting here that is
// longer than 25 characters, which is why it shows the cut.
TEST_F(TextVariables, TheStation) {
  Check({
      {"%VD", "C:\\QX"},
      {"%VE", "Q"},
      {"%VM", "512"},
      {"%VQ", "0"},
      {"%VV", "QX 9.9"},
      {"%Vx", "x"},
      {"%HA", "2"},
      {"%HT", "3"},
      {"%Hx", "x"},
      {"%en", "Hans Muster"},
      {"%eN", "Hans"},
      {"%eP", "Berlin-Mitte"},
      {"%eL", "JO62QM"},
      {"%eH", "DB0BOX"},
      {"%eF", "144.800"},
      {"%eC", "DL1ABC"},
      {"%eA", "X-200"},
      {"%eT", "FT-817"},
      {"%eS", "QX on Linux with a very l"},  // 25 characters
      {"%eB", "DL1ABC@DB0BOX"},
      {"%ex", "x"},
  });
  ExecMode() = 'B';
  EXPECT_EQ(Run("%VE"), "B");
  // Away for longer than sysop_timeleave (10 minutes).
  facts_.lastKey = platform::PackDateTime(At(2024, 5, 6, 12, 23, 0));
  // From 12:23:00 to 12:34:56 are 11 whole minutes, which is more than 10.
  EXPECT_EQ(Run("%VQ"), "1");
  facts_.lastKey = platform::PackDateTime(At(2024, 5, 6, 12, 24, 30));
  EXPECT_EQ(Run("%VQ"), "0");  // ten whole minutes are not longer
  facts_.settings.sysop_timeleave = 0;  // never away
  // A last key at 0 lies as far back as possible, yet a limit of 0 keeps the operator present.
  facts_.lastKey = 0;
  EXPECT_EQ(Run("%VQ"), "0");
}

// The values are those SetUp put into the caller's record; %Z reads the record and does not look
// at the file.
TEST_F(TextVariables, TheRunningTransfer) {
  Check({{"%ZT", "3"},
         {"%ZA", "2"},
         {"%ZF", "C:\\QX\\REM\\A.BIN"},
         {"%ZS", "1000"},
         {"%ZP", "500"},
         {"%ZB", "1234567"},
         {"%Zx", "x"},
         {"[%Z]", "[]"}});
}

// The directory counted is fileDir below C:\QX\REM: PUB holds the two files and the directories
// SUB1 and SUB2. Files deeper down or directories above do not count.
TEST_F(TextVariables, TheFileArea) {
  Check({{"%fF", "2"}, {"%fS", "30"}, {"%fD", "2"}, {"%fx", "x"}});
  const std::string free = Run("%ff");
  ASSERT_FALSE(free.empty());
  // Free space depends on the machine, so only its form, all digits, can be checked.
  EXPECT_EQ(free.find_first_not_of("0123456789"), std::string::npos) << free;
  ch_->fileDir = "";  // the top of the area holds the directory PUB
  Check({{"%fF", "0"}, {"%fS", "0"}, {"%fD", "1"}});
  // Each of these paths climbs out of the file area. They must count nothing, although the
  // directories they lead to exist.
  for (const char* outside : {"..", "PUB\\..\\..", "\\..\\QX"}) {
    ch_->fileDir = outside;
    Check({{"%fF|%fD", "0|0"}});
  }
  ch_->fileDir = "NONE";
  Check({{"%fF|%fS|%fD", "0|0|0"}});
  dos::UnmapDrive('C');
  Check({{"%ff", "0"}});
}

TEST_F(TextVariables, TheTncIsAskedOnlyForVariableM) {
  EXPECT_EQ(Run("%N %C %EP %p"), "Bob DL2BBB-7 TFPCX FD 3");
  // Looking up a port's name or a node channel must cause no traffic: the driver has recorded no
  // byte so far.
  EXPECT_EQ(tnc_->written, "");
  // The answer of TNC channel 1: code 1 with the text.
  tnc_->Feed(std::string{'\x01', '\x01'} + "DL1ABC-3" + '\0');
  // The answer is fed beforehand because Run sends the command and reads the reply in one go. The
  // reply consists of the channel, a code, the text and a closing zero.
  EXPECT_EQ(Run("[%m]"), "[DL1ABC-3]");
  EXPECT_NE(tnc_->written.find('I'), std::string::npos);
  // An error answer is no call.
  tnc_->Feed(std::string{'\x01', '\x02'} + "INVALID COMMAND" + '\0');
  EXPECT_EQ(Run("[%m]"), "[]");
  // A channel on a port that does not exist.
  ch_->port = 9;
  // All three values come out empty, and the missing port is not asked.
  EXPECT_EQ(Run("[%m|%EI|%EP]"), "[||]");
}

// What a value brings in is text: it is never scanned for codes again.
TEST_F(TextVariables, AnInsertedValueIsNeverScannedAgain) {
  // If the value were scanned again, %VD inside the name would turn into C:\QX, and a caller could
  // have codes of his choice expanded. The field widths count the name's own four characters, so
  // 11 columns leave seven blanks.
  ch_->user.name = "x%VD";
  Check({{"%N", "x%VD"}, {"##########N|", "x%VD       |"}, {"$$$$$N", "  x%VD"}});
  ch_->user.name = "%N%N";
  EXPECT_EQ(Run("%N"), "%N%N");
  ch_->user.name = "@@@@1#-";
  EXPECT_EQ(Run("%N"), "@@@@1#-");
  vars_[0] = "%%";
  EXPECT_EQ(Run("%0"), "%%");
  vars_[0] = "%.";
  // %% gives one percent sign and %0 then adds "%.", which makes "%%." even though that looks like
  // another escape.
  EXPECT_EQ(Run("%0|%%%0"), "%.|%%.");
}

// In this mode a dot follows each marker character of the result. The second pass reads marker and
// dot as an escape, removes the dot, and so ends with what a single pass for direct use gives.
TEST_F(TextVariables, AnotherPassGivesTheMarkersBackAsText) {
  ch_->user.name = "x%VD";
  EXPECT_EQ(Run("%N", ExpandFor::kAnotherPass), "x%.VD");
  EXPECT_EQ(Expand(Run("%N", ExpandFor::kAnotherPass), Context()), "x%VD");
  vars_[1] = "50";
  const std::vector<std::string> texts = {
      "%%", "%.N", "##.", "%N and %%N", "####N|", "@@@@1#-", "@@@@1%$", "a%", "ab###", "x@@1",
      "%Bx", "%.%N", "$$$$0", "100%% of %0", "#@$.", "%0%1%N%%%.",
  };
  for (const std::string& t : texts) {
    const std::string once = Run(t, ExpandFor::kAnotherPass);
    EXPECT_EQ(Expand(once, Context()), Run(t)) << "text: " << t << " first pass: " << once;
  }
  EXPECT_EQ(Run("%%", ExpandFor::kAnotherPass), "%.");
  EXPECT_EQ(Run("%.N", ExpandFor::kAnotherPass), "%.N");
  // The bar is 7 wide with 8 * 50 / 100 - 1 = 3 full places. Only these consist of a marker
  // character, so only they get dots.
  EXPECT_EQ(Run("@@@@1#-", ExpandFor::kAnotherPass), "#.#.#.----");
  EXPECT_EQ(Run("a%", ExpandFor::kAnotherPass), "a%.");
}

// Without channel, variables and arguments, each code that needs one of them must give empty text
// and must not follow a null pointer.
TEST_F(TextVariables, NothingInTheContext) {
  const VariableContext none;
  for (const char* text : {"%N", "%*", "%0", "%B0", "%B1", "%C", "%c", "%i", "%m", "%p", "%A", "%D", "%L", "%Y",
                           "%QY", "%TH", "%tm", "%aD", "%qD", "%ZF", "%ZT", "%EC", "%Eo", "%Ep", "%EI", "%fF",
                           "%F1", "%G", "%l", "%r"}) {
    EXPECT_EQ(Expand(text, none), "") << text;
  }
  // What the station has without a channel is there.
  EXPECT_EQ(Expand("%EB|%EM|%VD|%HT|%nY|%Ex|%Zx|%SH", none), "3|2|C:\\QX|3|2024|x|x|12");
  // Fields keep their width without a value: 5 and 3 blanks, and a bar of 6 places that is empty
  // throughout.
  EXPECT_EQ(Expand("####N|$$0|@@@1#-", none), "     |   |------");
  EXPECT_EQ(tnc_->written, "");
}

// With no facts installed the built-in ones apply: nothing heard, an operator who is never away,
// and empty information texts.
TEST_F(TextVariables, TheDefaultFacts) {
  SetStationFacts(nullptr);
  const VariableContext none;
  EXPECT_EQ(Expand("%VD|%HA|%HT|%VQ|%sm|%VE|[%eN]", none), "C:\\QX|0|0|0|0|Q|[]");
  EXPECT_FALSE(Expand("%VV", none).empty());
}

TEST_F(TextVariables, TheLengthIsCut) {
  const std::string a300(300, 'a');
  // Input and result are both held to 255 characters. The cut can fall inside a code, which leaves
  // a lone marker as text.
  EXPECT_EQ(Run(a300), std::string(255, 'a'));
  // Read to its 255th character: a code beyond is not looked up.
  EXPECT_EQ(Run(std::string(254, 'a') + "%N"), std::string(254, 'a') + "%");
  ch_->user.name = std::string(200, 'n');
  EXPECT_EQ(Run("%N%N%N"), std::string(255, 'n'));
  EXPECT_EQ(Run("%N%N", ExpandFor::kAnotherPass).size(), 255u);
  ch_->user.name = std::string(200, '%');
  // 200 percent signs with a dot each would make 400 characters, so here the escapes push the
  // result over the limit. For direct use the same name fits, with 200.
  EXPECT_EQ(Run("%N", ExpandFor::kAnotherPass).size(), 255u);
  EXPECT_EQ(Run("%N").size(), 200u);
  ch_->user.name = std::string(200, 'n');
  const std::string wide = "$" + std::string(250, '#') + "N";
  // The text has 1 + 250 + 1 = 252 characters, so the field is 252 wide. The leading $ aligns it
  // to the right, which puts 252 - 200 = 52 blanks in front of the name.
  EXPECT_EQ(Run(wide), std::string(52, ' ') + std::string(200, 'n'));
}

}  // namespace
}  // namespace qx::channel
