// STATUS.QX byte by byte: the layout of docs/state-files.md, a file read
// back as it was written, and every short or damaged file refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/state/state_format.h"

namespace qx::state {
namespace {

ChannelBlock Block(const std::string& call) {
  ChannelBlock b;
  b.logOpen = true;
  b.compress = true;
  b.fileDir = "C:\\QX\\SAVE";
  b.commandLead = "//";
  b.textDir = "C:\\QX\\COMMAND";
  b.resumeScript = "C:\\QX\\COMMAND\\ASK.CMD";
  b.scriptWait = 1;
  b.scriptLine = 7;
  b.link = 2;
  b.remoteCall = call;
  b.receiveHold = true;
  b.direction = 1;
  for (std::size_t i = 0; i < b.user.size(); ++i) b.user[i] = static_cast<std::uint8_t>(i);
  b.levelCap = "3";
  b.loginState = 2;
  b.lastCount = 9;
  return b;
}

StatusImage Busy() {
  StatusImage image;
  for (int n = 1; n <= 3; ++n) {
    ChannelState c;
    c.block = Block("DL" + std::to_string(n) + "ABC");
    c.position = {2, 5};
    c.lines = {"\x65hello", std::string("\x66") + std::string(80, 'x')};
    c.input = {"first", "second", "third"};
    image.channels.push_back(c);
  }
  image.notepad = {3, 20, 12, 4, "C:\\QX\\NOTES.TXT", true, false};
  image.spy[4].block = {true, 2, "DB0ABC", "DL1XYZ-3", 1, 5, true, true};
  image.spy[4].lines = {"\x65one", "\x66two"};
  image.trafficSource = 3;
  PortState p;
  p.block = {true, true};
  p.lines = {"\x69monitor"};
  p.input = {"unproto"};
  p.position = {0, 8};
  image.ports = {p, PortState{}};
  image.history = {"\x6d" "DL1ABC (1)"};
  image.heard = {"\x67heard"};
  image.notepadLines = {std::string(255, 'n'), ""};
  image.traffic = {"\x65traffic"};
  image.consoleLines = {"", "console"};
  image.console = Block("DL9CON");
  image.console.logOpen = false;  // not stored for the console
  image.console.lastCount = 0;
  return image;
}

TEST(StateFormat, TheLayoutIsPinnedByteByByte) {
  StatusImage image;
  image.channels.push_back({Block("DL1ABC"), {2, 5}, {}, {}});
  image.ports.push_back({});
  const std::string bytes = EncodeStatus(image);
  // count, block, position, notepad, 10 spy slots, traffic source, port
  // count, port block, then 1 + 1 + 1 + 1 + 10 + 5 empty lists of 4 bytes
  // (port lines, port input, channel lines, channel input, spy, lists),
  // the port position and the console block.
  const std::size_t expected = 1 + kChannelBlockBytes + kPositionBytes + kNotepadBytes + 10 * kSpySlotBytes + 1 + 1 +
                               kPortBlockBytes + 4 + 4 + kPositionBytes + 4 + 4 + 10 * 4 + 5 * 4 +
                               kConsoleBlockBytes;
  ASSERT_EQ(bytes.size(), expected);
  EXPECT_EQ(kChannelBlockBytes, 414u);
  EXPECT_EQ(kConsoleBlockBytes, 412u);
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  EXPECT_EQ(at(0), 1);  // channel count
  // The channel block from offset 1: logOpen, compress, fileDir at 3.
  EXPECT_EQ(at(1), 1);
  EXPECT_EQ(at(2), 1);
  EXPECT_EQ(at(3), 10);  // "C:\QX\SAVE"
  EXPECT_EQ(bytes.substr(4, 10), "C:\\QX\\SAVE");
  EXPECT_EQ(at(1 + 43), 2);  // commandLead
  EXPECT_EQ(at(1 + 141), 1);  // scriptWait
  EXPECT_EQ(at(1 + 142), 7);  // scriptLine
  EXPECT_EQ(at(1 + 143), 2);  // link
  EXPECT_EQ(at(1 + 144), 6);  // remoteCall
  EXPECT_EQ(bytes.substr(1 + 145, 6), "DL1ABC");
  EXPECT_EQ(at(1 + 225), 1);  // receiveHold
  EXPECT_EQ(at(1 + 226), 1);  // direction
  EXPECT_EQ(at(1 + 227 + 182), 182);  // the user record's last byte
  EXPECT_EQ(at(1 + 410), 1);  // levelCap "3"
  EXPECT_EQ(bytes[1 + 411], '3');
  EXPECT_EQ(at(1 + 412), 2);  // loginState
  EXPECT_EQ(at(1 + 413), 9);  // lastCount
  // The position: 16-bit little-endian count from the last line, column.
  EXPECT_EQ(at(415), 2);
  EXPECT_EQ(at(416), 0);
  EXPECT_EQ(at(417), 5);
  // The notepad's first field follows; the port count after the spy slots
  // and the traffic source.
  const std::size_t portCount = 419 + kNotepadBytes + 10 * kSpySlotBytes + 1;
  EXPECT_EQ(at(portCount), 1);
}

TEST(StateFormat, AFileReadsBackAsItWasWrittenWithItsProgressWords) {
  const StatusImage image = Busy();
  std::vector<std::string> saved, loaded;
  const std::string bytes = EncodeStatus(image, [&saved](std::string_view w) { saved.emplace_back(w); });
  StatusImage back;
  ASSERT_EQ(DecodeStatus(bytes, &back, [&loaded](std::string_view w) { loaded.emplace_back(w); }), StatusRead::kRead);
  EXPECT_EQ(back, image);
  EXPECT_EQ(EncodeStatus(back), bytes);
  const std::vector<std::string> words = {"SETTINGS",    "MONITORS",    "CH 1       ", "CH 2       ",
                                          "CH 3       ", "SPY 1       ", "SPY 2       ", "SPY 3       ",
                                          "SPY 4       ", "SPY 5       ", "SPY 6       ", "SPY 7       ",
                                          "SPY 8       ", "SPY 9       ", "SPY 10       ", "MISC     "};
  EXPECT_EQ(saved, words);
  EXPECT_EQ(loaded.back(), "MISC      ");
}

TEST(StateFormat, ShortOrDamagedFilesAreRefusedWhole) {
  const StatusImage image = Busy();
  const std::string bytes = EncodeStatus(image);
  StatusImage untouched;
  untouched.trafficSource = 77;
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    StatusImage got = untouched;
    ASSERT_EQ(DecodeStatus(std::string_view(bytes).substr(0, cut), &got), StatusRead::kShort) << cut;
    ASSERT_EQ(got, untouched);
  }
  struct Case {
    const char* what;
    std::size_t offset;
    char value;
  };
  const Case cases[] = {
      {"fileDir longer than its field", 3, 41},
      {"remoteCall longer than its field", 1 + 144, 81},
      {"levelCap longer than its field", 1 + 410, 2},
  };
  for (const Case& c : cases) {
    std::string damaged = bytes;
    damaged[c.offset] = c.value;
    StatusImage got = untouched;
    EXPECT_EQ(DecodeStatus(damaged, &got), StatusRead::kDamaged) << c.what;
    EXPECT_EQ(got, untouched) << c.what;
  }
  StatusImage got;
  EXPECT_EQ(DecodeStatus(bytes + '\0', &got), StatusRead::kDamaged) << "a byte after the console block";
  // A line count far beyond the file is refused before anything is made.
  std::string huge = EncodeStatus(StatusImage{});
  const std::size_t firstList = 1 + kNotepadBytes + 10 * kSpySlotBytes + 1 + 1;
  huge.replace(firstList, 4, "\xff\xff\xff\x7f");
  EXPECT_NE(DecodeStatus(huge, &got), StatusRead::kRead);
}

}  // namespace
}  // namespace qx::state
