/*
 * Feeds bytes to a Tnc with no radio behind it and checks the bytes it gives back, in terminal
 * mode and as host-mode frames. Each fixture test gets a fresh Tnc with a HostClient over it, so a
 * setting made by one command lasts for the rest of that test. Host-mode tests must switch modes
 * before they use HostClient::Command, which sends binary frames. The resynchronisation test
 * builds its own Tnc for each case and brings it from a disturbed line back to one answer per
 * frame through Synchronise and SyncTest.
 */
#include <string>

#include "emulator/tnc.h"
#include "gtest/gtest.h"
#include "tests/emulator/host_client.h"

namespace qx::emulator {
namespace {

using testing::HostAnswer;
using testing::HostClient;

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

class HostModeTest : public ::testing::Test {
 protected:
  HostModeTest() : tnc_(Config(), nullptr), host_(tnc_) {}
  static TncConfig Config() {
    TncConfig c;
    // With four channels, 4 is still a valid number in CommandAnswers and 5 is the first one
    // refused in ChannelAboveTheCountIsRefused.
    c.channels = 4;
    c.call = "DL1ABC";
    return c;
  }
  // Must stay ahead of host_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  Tnc tnc_;
  HostClient host_;
};

TEST_F(HostModeTest, TerminalModePromptAndSwitchToHostMode) {
  EXPECT_FALSE(tnc_.host_mode());
  tnc_.Input("\x1b");
  EXPECT_EQ(Text(tnc_.TakeOutput()), "* ");
  tnc_.Input("JHOST1\r");
  EXPECT_TRUE(tnc_.host_mode());
  // Drops the echo of the command; left there, the next Command would parse it as the front of its
  // answer.
  tnc_.TakeOutput();
  HostAnswer a = host_.Command(0, "JHOST");
  EXPECT_EQ(a.channel, 0);
  EXPECT_EQ(a.code, 1);
  EXPECT_EQ(a.text, "1");
  // The answer to JHOST0 still comes as a host-mode frame, although the Tnc is in terminal mode
  // once it has been read.
  a = host_.Command(0, "JHOST0");
  EXPECT_EQ(a.code, 0);
  EXPECT_FALSE(tnc_.host_mode());
  tnc_.Input("\x1b");
  EXPECT_EQ(Text(tnc_.TakeOutput()), "* ");
}

TEST_F(HostModeTest, TerminalOutputBeforeTheSwitchIsStillSent) {
  // Nothing read yet: the ESC's prompt and the echo of the command are on
  // the line before the first host-mode answer, as a real TNC sent them.
  tnc_.Input("\x1bJHOST1\r");
  ASSERT_TRUE(tnc_.host_mode());
  EXPECT_EQ(Text(tnc_.TakeOutput()), "* JHOST1\r\n");
  EXPECT_EQ(host_.Command(0, "JHOST").text, "1");
}

TEST_F(HostModeTest, MailboxOpeningSequenceIsAccepted) {
  // CAN, ESC, then terminal-mode commands, as a common mailbox program opens the line.
  tnc_.Input("\x18\x1b");
  tnc_.Input("JHOST\r\x1bMN\r\x1bJHOST1\r");
  ASSERT_TRUE(tnc_.host_mode());
  tnc_.TakeOutput();
  // The MN given in terminal mode still holds after the switch.
  EXPECT_EQ(host_.Command(0, "M").text, "N");
  for (const char* cmd : {"I DB0BOX", "Y 4", "O 2", "K 02:22:37", "K 12/20/26", "H 5", "@B", "G", "L"}) {
    HostAnswer a = host_.Command(0, cmd);
    EXPECT_TRUE(a.code == 0 || a.code == 1) << cmd << " -> " << a.code << " " << a.text;
  }
  EXPECT_EQ(host_.Command(0, "I").text, "DB0BOX");
  EXPECT_EQ(host_.Command(0, "Y").text, "4");
}

struct CommandCase {
  int channel;
  const char* command;
  // 0 carries no text, 1 brings a text, 2 is a refusal with its reason.
  int code;
  const char* text;  // nullptr: any text
};

TEST_F(HostModeTest, CommandAnswers) {
  host_.EnterHost();
  // The rows run in order on one Tnc and build on each other: "O 7" changes what the next "O"
  // reads, and "I DL1ABC-2" changes channel 2 only. A row that sets something must stand after
  // those that expect the default.
  const CommandCase cases[] = {
      {0, "JHOST", 1, "1"},
      {1, "@S", 1, "0"},
      {4, "@s", 1, "0"},
      {1, "C", 1, "CHANNEL NOT CONNECTED"},
      {1, "D", 2, "CHANNEL NOT CONNECTED"},
      {0, "G", 0, ""},
      {1, "g", 0, ""},
      {2, "G0", 0, ""},
      {0, "L", 1, "0 0"},
      {1, "L", 1, "0 0 0 0 0 0"},
      {1, "I", 1, "DL1ABC"},
      {2, "I DL1ABC-2", 0, ""},
      {2, "I", 1, "DL1ABC-2"},
      {1, "I DL1ABCDEF", 2, "INVALID CALLSIGN"},
      {0, "C", 1, "CQ"},
      {0, "cBEACON via DB0AA DB0BB", 0, ""},
      {0, "C", 1, "BEACON via DB0AA DB0BB"},
      {0, "M", 1, "IUSC"},
      {0, "MUISC", 0, ""},
      {0, "M", 1, "UISC"},
      {0, "MX", 2, nullptr},
      {0, "O", 1, "2"},
      {0, "O 7", 0, ""},
      {0, "O", 1, "7"},
      {0, "O 8", 2, nullptr},
      {0, "O abc", 2, nullptr},
      {0, "T", 1, "25"},
      {0, "T 30", 0, ""},
      {0, "F", 1, "4"},
      {0, "N", 1, "10"},
      {0, "P", 1, "63"},
      {0, "W", 1, "10"},
      {0, "@T2", 1, "50"},
      {0, "@T3", 1, "18000"},
      {0, "@T3 6000", 0, ""},
      {0, "R", 1, "1"},
      {0, "X", 1, "1"},
      {0, "E 0", 0, ""},
      {0, "Y", 1, "4"},
      {0, "Y 5", 2, nullptr},
      {0, "Z", 1, "0"},
      {0, "K", 1, "0"},
      {0, "K 25:00:00", 2, nullptr},
      {0, "U 1 Welcome", 0, ""},
      {0, "U", 1, "1 Welcome"},
      {0, "V", 1, nullptr},
      {0, "Q", 2, "INVALID COMMAND: Q"},
      {0, "@X", 2, "INVALID COMMAND: @X"},
      {0, "JX", 2, nullptr},
      {1, "C 12345678", 2, "INVALID CALLSIGN"},
  };
  for (const CommandCase& c : cases) {
    HostAnswer a = host_.Command(c.channel, c.command);
    EXPECT_EQ(a.channel, c.channel) << c.command;
    EXPECT_EQ(a.code, c.code) << c.command << " -> " << a.text;
    if (c.text != nullptr) {
      EXPECT_EQ(a.text, c.text) << c.command;
    }
  }
  // Kept out of the table because the figure is only known to be a positive number.
  HostAnswer b = host_.Command(0, "@B");
  EXPECT_EQ(b.code, 1);
  EXPECT_GT(std::stoi(b.text), 0);
}

TEST_F(HostModeTest, ChannelAboveTheCountIsRefused) {
  host_.EnterHost();
  // 5 is the first number past the count and 255 the highest a channel byte can hold.
  for (int ch : {5, 200, 255}) {
    HostAnswer a = host_.Command(ch, "@S");
    EXPECT_EQ(a.channel, ch);
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.text, "INVALID CHANNEL NUMBER");
    a = host_.Data(ch, "hello\r");
    EXPECT_EQ(a.code, 2);
    EXPECT_EQ(a.text, "INVALID CHANNEL NUMBER");
  }
  // A valid channel without a link also answers code 2, so only the text tells the two refusals
  // apart.
  HostAnswer a = host_.Data(1, "hello\r");
  EXPECT_EQ(a.code, 2);
  EXPECT_EQ(a.text, "CHANNEL NOT CONNECTED");
}

// The station's probe for a frame boundary: one 0x01 must be answered with
// an answer that starts 0x01 0x02, confirmed by a frame of five 0x01.
bool SyncTest(Tnc& tnc) {
  // Old output must go first, or its leading bytes would be taken for the answer to the probe.
  tnc.TakeOutput();
  tnc.Input(std::uint8_t{1});
  Bytes out = tnc.TakeOutput();
  if (out.size() < 2 || out[0] != 1 || out[1] != 2) return false;
  // Five 0x01 are one whole frame: channel 1, command, length byte 1 for two characters, then
  // those two.
  tnc.Input(Bytes(5, 1).data(), 5);
  out = tnc.TakeOutput();
  return out.size() >= 2 && out[0] == 1 && out[1] == 2;
}

// The station's start-up synchronisation, as the host runs it.
bool Synchronise(Tnc& tnc, HostClient& host) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    tnc.TakeOutput();
    tnc.Input("\x1b");
    tnc.TakeOutput();
    tnc.Input("\r\x1bJHOST1\r");
    tnc.TakeOutput();
    while (true) {
      // Channel 0, command, length 4 for five characters. In host mode between frames this gets
      // the exact answer compared below; inside an unfinished frame it is swallowed as data.
      tnc.Input(Bytes{0, 1, 4, 'J', 'H', 'O', 'S', 'T'}.data(), 8);
      if (tnc.TakeOutput() == Bytes{0, 1, '1', 0}) return true;
      bool found = false;
      // Each failed try adds one 0x01 to the unfinished frame. With {2, 0, 255, 'a', 'b'}, 20 of
      // the 256 data bytes are in after the first JHOST frame, so 236 more close it.
      for (int j = 1; j <= 257 && !found; ++j) found = SyncTest(tnc);
      // No boundary found means starting over from the ESC; otherwise JHOST is asked again on the
      // aligned line.
      if (!found) break;
      tnc.TakeOutput();
    }
  }
  (void)host;
  return false;
}

TEST_F(HostModeTest, ResynchronisesFromTerminalModeAndMidFrame) {
  struct Case {
    const char* name;
    Bytes prefix;  // left on the line before the host starts over
    bool hostMode;
  } cases[] = {
      {"terminal mode", {}, false},
      {"terminal mode, half a line typed", {'c', ' ', 'd', 'l'}, false},
      {"host mode, between frames", {}, true},
      {"host mode, after the channel byte", {3}, true},
      {"host mode, inside a command", {1, 1, 200, 'x'}, true},
      {"host mode, long data frame started", {2, 0, 255, 'a', 'b'}, true},
  };
  for (const Case& c : cases) {
    // A new Tnc per case keeps one case's half frame out of the next.
    Tnc tnc(Config(), nullptr);
    HostClient host(tnc);
    if (c.hostMode) host.EnterHost();
    tnc.Input(c.prefix.data(), c.prefix.size());
    EXPECT_TRUE(Synchronise(tnc, host)) << c.name;
    EXPECT_TRUE(tnc.host_mode()) << c.name;
    // And the line is usable afterwards: exactly one answer per frame.
    EXPECT_EQ(host.Command(1, "@S").text, "0") << c.name;
  }
}

TEST_F(HostModeTest, SingleBytesCompleteAPendingFrame) {
  host_.EnterHost();
  tnc_.Input(Bytes{1, 1}.data(), 2);  // channel and command byte, then silence
  int sent = 0;
  // The limit only ends the loop when no answer comes at all.
  while (!tnc_.OutputReady() && sent < 300) {
    tnc_.Input(std::uint8_t{1});
    ++sent;
  }
  // Length byte 0x01 means two more bytes: three single bytes close it.
  EXPECT_EQ(sent, 3);
  Bytes out = tnc_.TakeOutput();
  ASSERT_GE(out.size(), 2u);
  // Two 0x01 characters are no known command, so channel 1 answers with code 2, the pair SyncTest
  // looks for.
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
}

}  // namespace
}  // namespace qx::emulator
