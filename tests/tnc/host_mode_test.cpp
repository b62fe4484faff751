/*
 * Drives the host mode code against two kinds of driver, a byte script and an in-process emulator.
 * The scripted tests fix the exact bytes of frames and answers, while the emulator tests check
 * that a link whose frame boundary is lost can be found again. Synchronise has to succeed before
 * Command answers mean anything, and resyncEnabled decides whether a missing byte reads as zero or
 * starts a resynchronisation. The hooks are global and their lambdas capture locals by reference,
 * so tests that set them put back an empty LinkHooks.
 */
#include <memory>
#include <string>
#include <vector>

#include "emulator/tfpcx_driver.h"
#include "gtest/gtest.h"
#include "tests/tnc/fake_driver.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/link_start.h"

namespace qx::tnc {
namespace {

using testing::ScriptedDriver;

// The port owns the driver. The raw pointer handed out lets a test feed and inspect it, and is
// valid only while the port lives.
std::unique_ptr<TfpcxPort> ScriptedPort(ScriptedDriver** driver) {
  auto d = std::make_unique<ScriptedDriver>();
  *driver = d.get();
  auto port = std::make_unique<TfpcxPort>(std::move(d));
  port->kind = kKindTfpcx;
  return port;
}

TEST(HostModeFrames, CommandAndInfoFrames) {
  ScriptedDriver* d = nullptr;
  auto port = ScriptedPort(&d);
  EXPECT_TRUE(SendCommand(*port, 3, "@S"));
  // A frame is channel, type and length minus one, then the text. Two characters therefore give a
  // length byte of 1.
  EXPECT_EQ(d->written, std::string("\x03\x01\x01@S", 5));
  d->written.clear();
  // The length byte cannot express zero, so an empty command is refused and nothing is written.
  EXPECT_FALSE(SendCommand(*port, 3, ""));
  EXPECT_TRUE(d->written.empty());
  DataBuffer b;
  b.Assign(std::string(256, 'x'));
  EXPECT_TRUE(SendInfo(*port, 1, b));
  // 256 bytes is the most one frame holds: the length byte becomes 0xff, and with the three header
  // bytes 259 are written.
  EXPECT_EQ(d->written.substr(0, 3), std::string("\x01\x00\xff", 3));
  EXPECT_EQ(d->written.size(), 259u);
  b.count = 0;
  EXPECT_FALSE(SendInfo(*port, 1, b));
}

// The code decides how an answer ends. Code 0 is two bytes, codes 1 and 2 carry text up to a zero
// byte, and code 7 has a length byte: 2 means three bytes, so the zero after "ab" is data and
// stays in the text.
TEST(HostModeFrames, AnswersByCode) {
  struct Case {
    std::string bytes;
    int code;
    std::string text;
  } cases[] = {
      {std::string("\x00\x00", 2), 0, ""},
      {std::string("\x00\x01" "1\x00", 4), 1, "1"},
      {std::string("\x02\x02" "INVALID CHANNEL NUMBER\x00", 25), 2, "INVALID CHANNEL NUMBER"},
      {std::string("\x01\x07\x02" "ab\x00", 6), 7, std::string("ab\x00", 3)},
      {std::string("\x00\x09", 2), 9, ""},  // unknown code: no more bytes
  };
  for (const Case& c : cases) {
    ScriptedDriver* d = nullptr;
    auto port = ScriptedPort(&d);
    d->Feed(c.bytes);
    const Answer a = ReadAnswer(*port);
    EXPECT_EQ(a.code, c.code);
    EXPECT_EQ(a.text, c.text);
    // A leftover byte would be taken as the channel of the next answer and shift everything after
    // it.
    EXPECT_TRUE(d->input.empty()) << "answer not read to its end, code " << c.code;
  }
}

TEST(HostModeFrames, DataCountAndUntouchedBufferOnCodeZero) {
  ScriptedDriver* d = nullptr;
  auto port = ScriptedPort(&d);
  d->Feed(std::string("\x01\x07\xff", 3) + std::string(256, 'q'));
  DataBuffer b;
  std::uint8_t ch = 0, code = 0;
  ReadData(*port, b, &ch, &code);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(b.count, 256);
  // Code 0 brings no data, so the count of 256 from the previous read must still stand.
  d->Feed(std::string("\x01\x00", 2));
  ReadData(*port, b, &ch, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(b.count, 256);
  // A text longer than the data buffer is read to its end and cut.
  d->Feed(std::string("\x00\x01", 2) + std::string(700, 't') + std::string(1, '\0') + std::string("\x00\x00", 2));
  ReadData(*port, b, &ch, &code);
  EXPECT_EQ(b.count, DataBuffer::kSize);
  // The two zeros behind the long text read as an answer of their own only if all 700 characters
  // and the terminator were consumed.
  EXPECT_EQ(ReadAnswer(*port).code, 0);
  EXPECT_TRUE(d->input.empty());
}

// The in-process emulator behind a TFPCX port.
std::unique_ptr<TfpcxPort> EmulatorPort(emulator::Tnc** tnc) {
  emulator::TncConfig config;
  config.channels = 4;
  // The null second argument means that no simulated channel is attached. The pointer is taken
  // before the move, because the port owns the emulator afterwards.
  auto raw = std::make_unique<emulator::Tnc>(config, nullptr);
  *tnc = raw.get();
  auto port = MakeEmulatorPort(std::move(raw));
  port->name = "2m";
  return port;
}

TEST(HostModeLink, SynchronisesFromTerminalModeAndMidFrame) {
  // The second leftover announces 256 bytes and delivers 3, so the TNC still waits for 253. The
  // third stops before its length byte.
  const std::vector<std::string> leftovers = {"", std::string("\x02\x00\xff" "abc", 6), std::string("\x01\x01", 2)};
  for (std::size_t i = 0; i < leftovers.size(); ++i) {
    emulator::Tnc* tnc = nullptr;
    auto port = EmulatorPort(&tnc);
    // The first case stays in terminal mode; the others must be in host mode for their leftovers
    // to count as part of a frame.
    if (i > 0) tnc->Input("\x1bJHOST1\r");
    tnc->Input(leftovers[i]);
    std::string progress;
    TheLinkHooks().writeProgress = [&](std::string_view t) { progress += std::string(t) + "/"; };
    EXPECT_TRUE(Synchronise(*port)) << i;
    // The hook refers to this round's progress string, so it has to go before the string does.
    TheLinkHooks() = LinkHooks{};
    EXPECT_NE(progress.find("Checking/"), std::string::npos);
    const Answer a = Command(*port, 1, "@S");
    EXPECT_EQ(a.code, kAnswerText) << i;
    EXPECT_EQ(a.text, "0") << i;
  }
}

TEST(HostModeLink, MissingAnswerResynchronisesOnlyOnceEnabled) {
  emulator::Tnc* tnc = nullptr;
  auto port = EmulatorPort(&tnc);
  ASSERT_TRUE(Synchronise(*port));
  std::vector<std::string> bar;
  TheLinkHooks().showCentreBar = [&](std::string_view t) { bar.emplace_back(t); };
  int hidden = 0;
  TheLinkHooks().hideCentreBar = [&] { ++hidden; };

  // Half a frame: the TNC waits for more and says nothing.
  port->SendBytes(std::string("\x01\x01\x05" "ab", 5));
  Answer a = ReadAnswer(*port);
  EXPECT_EQ(a.code, 0);
  EXPECT_TRUE(bar.empty());  // before start-up ends a missing byte just reads 0

  // The TNC is still inside the half frame, which announced six bytes and brought two. Without
  // this call the next bytes would only fill it up.
  ASSERT_TRUE(Synchronise(*port));
  port->resyncEnabled = true;
  port->SendBytes(std::string("\x01\x01\x05" "ab", 5));
  a = ReadAnswer(*port);
  // The half frame was for channel 1. Channel 0 shows that the interrupted answer is returned as
  // zeros, not as a late answer from the TNC.
  EXPECT_EQ(a.channel, 0);
  EXPECT_EQ(a.code, 0);
  EXPECT_FALSE(bar.empty());
  EXPECT_EQ(hidden, 1);
  // And the link is usable again.
  a = Command(*port, 0, "JHOST");
  EXPECT_EQ(a.text, "1");
  TheLinkHooks() = LinkHooks{};
}

// The emulator behind a port, with bytes put in front of its output as a
// stray answer or noise on the line would put them there.
class NoisyEmulator : public TfpcxDriver {
 public:
  explicit NoisyEmulator(emulator::Tnc& tnc) : tnc_(tnc) {}
  // Noise goes out before anything the emulator has ready, so it takes the place of the answer
  // expected next.
  bool Status() override { return !noise.empty() || tnc_.OutputReady(); }
  std::uint8_t Read() override {
    if (noise.empty()) return tnc_.OutputReady() ? tnc_.TakeByte() : 0;
    const std::uint8_t b = static_cast<std::uint8_t>(noise.front());
    noise.erase(0, 1);
    return b;
  }
  // The emulator is serviced after every byte, so an answer can be ready as soon as the last byte
  // of a command is written.
  void Write(std::uint8_t b) override {
    tnc_.Input(&b, 1);
    tnc_.Service();
  }
  std::string noise;

 private:
  // Not owned: the emulator must outlive the port that holds this driver, which is why the test
  // declares it first.
  emulator::Tnc& tnc_;
};

// One stray answer must not leave every later answer one behind, and an
// answer cut short must not hand its zeros on as data.
TEST(HostModeLink, StrayAndCutAnswersAreNoAnswers) {
  // The channel is the one asked. The first two strays are complete answers that only their
  // channel number gives away; the third announces six bytes and supplies two.
  struct Case {
    const char* what;
    std::string noise;
    std::uint8_t channel;
  } cases[] = {
      {"an answer for another channel", std::string("\x01\x00", 2), 0},
      {"an answer for another channel", std::string("\x00\x00", 2), 2},
      {"data cut short", std::string("\x01\x07\x05" "ab", 5), 1},
  };
  for (const Case& c : cases) {
    emulator::TncConfig config;
    config.channels = 4;
    emulator::Tnc tnc(config, nullptr);
    auto owned = std::make_unique<NoisyEmulator>(tnc);
    NoisyEmulator* noisy = owned.get();
    TfpcxPort port(std::move(owned));
    port.kind = kKindTfpcx;
    ASSERT_TRUE(Synchronise(port));
    port.resyncEnabled = true;
    // Set only after Synchronise, which would otherwise read the noise itself instead of leaving
    // it in front of the answer to "G".
    noisy->noise = c.noise;
    DataBuffer b;
    // Starting at 9 shows that the zero code below was written by ReadData and not just left
    // there.
    std::uint8_t ch = 9, code = 9;
    ASSERT_TRUE(SendCommand(port, c.channel, "G"));
    ReadData(port, b, &ch, &code);
    EXPECT_EQ(code, 0) << c.what;
    EXPECT_EQ(b.count, 0) << c.what;
    EXPECT_TRUE(port.setUpNeeded) << c.what;  // found again: set it up
    // Asking several channels in turn exposes a lag: an answer one behind would carry the previous
    // channel's number.
    for (std::uint8_t n : {0, 1, 2}) {
      const Answer a = Command(port, n, "@S");
      EXPECT_EQ(a.channel, n) << c.what;
      EXPECT_EQ(a.text, "0") << c.what;
    }
  }
}

TEST(HostModeLink, StartLinkFatalErrors) {
  std::vector<std::string> fatals;
  // This hook returns to its caller, so StartLink itself has to stop and report false after a
  // fatal error.
  TheLinkHooks().fatal = [&](std::string_view t) { fatals.emplace_back(t); };
  PortTable table;
  auto none = std::make_unique<TfpcxPort>(nullptr);
  table.Add(std::move(none));
  EXPECT_FALSE(StartLink(table, LinkStart{}));
  ASSERT_EQ(fatals.size(), 1u);  // kind NONE stops the start-up

  // A channel the TNC does not have.
  fatals.clear();
  PortTable table2;
  emulator::Tnc* tnc = nullptr;
  auto port = EmulatorPort(&tnc);
  port->number = 1;
  port->startParameters = "NOFILE";
  // The table takes ownership, but the record stays reachable through this pointer while table2
  // lives.
  PortRecord* raw = port.get();
  table2.Add(std::move(port));
  LinkStart start;
  start.stationDirectory = "C:\\NOWHERE";
  EXPECT_FALSE(StartLink(table2, start));  // the start file is missing
  EXPECT_EQ(fatals.size(), 1u);
  // Resynchronisation is already on when the start file is looked for, so a failure there does not
  // leave it off.
  EXPECT_TRUE(raw->resyncEnabled);
  TheLinkHooks() = LinkHooks{};
}

TEST(HostModeLink, EnterDuringResyncSendsJhostAtOnce) {
  // A driver that never answers: Enter gives up testing and re-sends
  // "JHOST1"; Alt-X then ends the program with code 5.
  ScriptedDriver* d = nullptr;
  auto port = ScriptedPort(&d);
  // Without this a missing byte would simply read as 0 and no key would be asked for.
  port->resyncEnabled = true;
  std::vector<int> keys = {kKeyEnter, kKeyAltX};
  // Hands out each key once, in order. Enter has to come first, since Alt-X ends the
  // resynchronisation.
  TheLinkHooks().takeKey = [&]() -> std::optional<int> {
    if (keys.empty()) return std::nullopt;
    int k = keys.front();
    keys.erase(keys.begin());
    return k;
  };
  int exitCode = -1;
  TheLinkHooks().requestShutdown = [&](int code) { exitCode = code; };
  EXPECT_EQ(port->ReceiveByte(), 0);
  EXPECT_NE(d->written.find("\x1bJHOST1\r"), std::string::npos);
  EXPECT_EQ(exitCode, kExitDuringResync);
  EXPECT_TRUE(port->abandoned);
  EXPECT_EQ(port->ReceiveByte(), 0);  // given up: no second resynchronisation
  TheLinkHooks() = LinkHooks{};
}

}  // namespace
}  // namespace qx::tnc
