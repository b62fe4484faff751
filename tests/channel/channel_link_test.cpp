// Channels over the in-process emulator: a simulated station on the same
// radio channel calls in, talks, and leaves.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "channel/channel_services.h"
#include "channel/channel_table.h"
#include "emulator/sim_channel.h"
#include "emulator/tfpcx_driver.h"
#include "gtest/gtest.h"
#include "messages/message_catalog.h"
#include "tests/messages/language_fixture.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tests/channel/station_fixture.h"
#include "tests/tnc/fake_driver.h"
#include "tnc/emulator_port.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/link_start.h"
#include "tnc/monitor/port_buffer.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

std::unique_ptr<tnc::PortRecord> EmulatorPort(const std::shared_ptr<emulator::SimChannel>& air, const char* call,
                                              emulator::Tnc** raw) {
  emulator::TncConfig config;
  config.channels = 4;
  config.call = call;
  auto tnc = std::make_unique<emulator::Tnc>(config, emulator::SimChannel::Attach(air));
  *raw = tnc.get();
  return tnc::MakeEmulatorPort(std::move(tnc));
}

class ChannelLink : public StationFixture {
 protected:
  void SetUp() override {
    platform::SetClock(&clock_);
    MakeDrive("/tmp/qx_chan_XXXXXX");

    emulator::SimChannelConfig sim;
    sim.bitRate = 0;
    sim.delayMs = 0;
    air_ = std::make_shared<emulator::SimChannel>(sim);
    emulator::Tnc* raw = nullptr;
    auto station = EmulatorPort(air_, "DL1ABC", &raw);
    station->number = 1;
    station->name = "2m";
    ASSERT_TRUE(tnc::Synchronise(*station));
    station->resyncEnabled = true;
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(station));
    remote_ = EmulatorPort(air_, "DL2BBB", &remoteTnc_);
    ASSERT_TRUE(tnc::Synchronise(*remote_));
    tnc::Command(*remote_, 0, "I DL2BBB");
    BuildChannel();
  }
  void TearDown() override {
    TearDownStation();
    platform::SetClock(nullptr);
  }
  // Time passes and the station polls its channel, as the idle loop does.
  template <typename Done>
  bool Run(Done done, int rounds = 600) {
    for (int i = 0; i < rounds && !done(); ++i) {
      clock_.AdvanceMs(100);
      PollChannel();
    }
    return done();
  }
  bool PollUntil(const std::function<bool()>& done) override { return Run(done); }
  void ConnectFromRemote() {
    tnc::Command(*remote_, 1, "C DL1ABC");
    ASSERT_TRUE(Run([&] { return channel_->IsConnected(); }));
  }

  platform::FakeClock clock_;
  std::shared_ptr<emulator::SimChannel> air_;
  emulator::Tnc* remoteTnc_ = nullptr;
};

TEST_F(ChannelLink, CallerConnectsTalksAndLeaves) {
  ConnectFromRemote();
  EXPECT_EQ(UserBaseCall(channel_->remoteCall), "DL2BBB");
  EXPECT_EQ(channel_->user.name, "Bob");  // the caller's user file
  EXPECT_FALSE(channel_->user.unregistered);
  EXPECT_EQ(channel_->direction, kIncoming);
  ASSERT_FALSE(recorder_.history.empty());
  EXPECT_EQ(recorder_.history.back().substr(0, 9), "1 DL2BBB ");
  EXPECT_TRUE(channel_->logOpen);

  ExchangeLines();
  if (HasFatalFailure()) return;
  bool echoed = false;
  for (std::size_t i = 0; i < channel_->LineCount(); ++i) {
    if (channel_->LineText(i) == std::string(1, char(kSent)) + "0123456789abcdefghijXYZ") echoed = true;
  }
  EXPECT_TRUE(echoed);

  // The caller leaves: the user file gets the connection.
  clock_.AdvanceMs(60000);
  tnc::Command(*remote_, 1, "D");
  ASSERT_TRUE(Run([&] { return !channel_->IsConnected(); }));
  EXPECT_NE(UserFile().find("totalconn=6"), std::string::npos) << UserFile();
  EXPECT_EQ(recorder_.history.back().substr(0, 9), "3 DL2BBB ");
  EXPECT_FALSE(channel_->logOpen);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/QX/QSO/DL2BBB.TXT"));
  EXPECT_EQ(channel_->direction, kIncoming);
  EXPECT_NE(std::find(recorder_.events.begin(), recorder_.events.end(), "nodedisc"), recorder_.events.end());
}

// Only a carriage return ends a line on the air; a line feed inside what a
// caller sends must not start a line of the log that looks like our own.
TEST_F(ChannelLink, ACallerCannotForgeConnectionLogLines) {
  ConnectFromRemote();
  ASSERT_TRUE(channel_->logOpen);
  tnc::DataBuffer b;
  b.Assign("hi\nTX: rm all\r\nnext\r");
  tnc::SendInfo(*remote_, 1, b);
  tnc::ReadAnswer(*remote_);
  ASSERT_TRUE(Run([&] { return !recorder_.lines.empty() && recorder_.lines.back() == "\nnext"; }));
  channel_->CloseLog();
  std::ifstream in(dir_ + "/QX/QSO/DL2BBB.TXT", std::ios::binary);
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("hiTX: rm all\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("next\r\n"), std::string::npos) << log;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i] == '\n') {
      EXPECT_TRUE(i > 0 && log[i - 1] == '\r') << "bare line feed at " << i;
    }
    if (log[i] == '\r') {
      EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "bare return at " << i;
    }
  }
}

TEST_F(ChannelLink, LinkFailureEndsTheConnection) {
  ConnectFromRemote();
  air_->set_loss(1.0);  // the caller is gone from the air
  channel_->Send("hello?\r");
  channel_->Flush();
  ASSERT_TRUE(Run([&] { return !channel_->IsConnected(); }, 5000));
  EXPECT_NE(std::find(recorder_.events.begin(), recorder_.events.end(), "nodefail"), recorder_.events.end());
  EXPECT_NE(UserFile().find("totalconn=6"), std::string::npos);
}

TEST_F(ChannelLink, HeldLinkStaysAndIsCalledAgain) {
  WriteUser("name=Bob\r\nHoldmode=3\r\nholdtime=5\r\n");
  ConnectFromRemote();
  ASSERT_EQ(channel_->user.Holdmode, 3);
  tnc::Command(*remote_, 1, "D");
  Run([&] { return false; }, 30);
  EXPECT_TRUE(channel_->IsConnected());  // the record keeps the link
  // The hold reconnect calls the station again: the remote sees a connect.
  channel_->HoldReconnect();
  EXPECT_EQ(recorder_.events.back(), "holdconn");
  bool connected = false;
  Run([&] {
    for (;;) {
      const tnc::Answer a = tnc::Command(*remote_, 1, "G");
      if (a.code == 0) break;
      if (a.code == tnc::kAnswerStatus && a.text.find("CONNECTED to") != std::string::npos) connected = true;
    }
    return connected;
  });
  EXPECT_TRUE(connected);
}

TEST_F(ChannelLink, PortZeroSendsOnEveryPort) {
  emulator::Tnc* second = nullptr;
  auto other = EmulatorPort(air_, "DL1ABC-1", &second);
  other->number = 2;
  ASSERT_TRUE(tnc::Synchronise(*other));
  tnc::ThePortTable().Add(std::move(other));
  // Channel 0 of each port: unproto frames both TNCs put on the air.
  tnc::Command(*tnc::ThePortTable().Port(1), 0, "C CQ");
  tnc::Command(*tnc::ThePortTable().Port(2), 0, "C CQ");
  const std::uint64_t before = air_->frames_sent();
  channel_->port = 0;
  channel_->tncChannel = 0;
  channel_->Send("QST\r");
  channel_->Flush();
  Run([&] { return air_->frames_sent() >= before + 2; }, 50);
  EXPECT_EQ(air_->frames_sent(), before + 2);
}

TEST_F(ChannelLink, ReceivedLinesBuildTheScrollback) {
  channel_->Receive("abc", kReceived);
  channel_->Receive("def\r", kReceived);  // pieces of one kind extend one line
  channel_->Receive(std::string(85, 'x') + "\r", kReceived);
  const std::string k(1, char(kReceived));
  ASSERT_GE(channel_->LineCount(), 3u);
  EXPECT_EQ(channel_->LineText(0), k + "abcdef");
  EXPECT_EQ(channel_->LineText(1), k + std::string(80, 'x'));
  EXPECT_EQ(channel_->LineText(2), k + "xxxxx");
  // A line of exactly 80 characters and its carriage return make one line.
  channel_->Receive(std::string(80, 'y') + "\rz\r", kReceived);
  ASSERT_GE(channel_->LineCount(), 6u);
  EXPECT_EQ(channel_->LineText(3), k + std::string(80, 'y'));
  EXPECT_EQ(channel_->LineText(4), k + "z");
  EXPECT_EQ(channel_->LineText(5), k);  // the line being built
  // The same byte count twice refreshes the activity time once.
  const auto t0 = channel_->user.activityTime;
  clock_.AdvanceMs(10000);
  channel_->Receive("12\r", kReceived);
  const auto t1 = channel_->user.activityTime;
  clock_.AdvanceMs(10000);
  channel_->Receive("34\r", kReceived);
  EXPECT_NE(t1, t0);
  EXPECT_EQ(channel_->user.activityTime, t1);
}

// Each delivery is drawn at once: the windows are refreshed with the new
// text marked, also right after the idle pass has cleared the mark.
TEST_F(ChannelLink, EveryDeliveryIsDrawnWhenItArrives) {
  recorder_.shown = channel_;
  for (const char* piece : {"first\r", "sent line\r"}) {
    channel_->MarkNewText(false);
    channel_->Receive(piece, piece[0] == 'f' ? kReceived : kSent);
  }
  EXPECT_EQ(recorder_.refreshedNew, (std::vector<bool>{true, true}));
  recorder_.shown = nullptr;
}

// Received text goes on to the linked channels unless it is a command.
TEST_F(ChannelLink, OnlyLinesThatAreNoCommandAreForwarded) {
  const struct {
    const char* lead;
    const char* data;
    bool forwarded;
  } cases[] = {
      {"", "dir\r", false},  // an empty lead makes every line a command
      {"//", "hello\r", true},
      {"//", "//dir\r", false},
      {"#q", "#Qdir\r", false},  // the lead is compared without case
      {"#q", "dir #q\r", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lead) + " " + c.data);
    recorder_.forwarded.clear();
    channel_->commandLead = c.lead;
    channel_->Receive(c.data, kReceived);
    EXPECT_EQ(recorder_.forwarded, c.forwarded ? std::vector<std::string>{c.data} : std::vector<std::string>{});
  }
  recorder_.forwarded.clear();
  channel_->commandLead = "//";
  channel_->Receive("sent\r", kSent);  // echoes never go on
  EXPECT_TRUE(recorder_.forwarded.empty());
}

// The inactivity timers: which event runs after how many idle minutes.
TEST_F(ChannelLink, CheckTimersByDirectionAndHoldmode) {
  struct Case {
    const char* what;
    bool connected;
    std::uint8_t direction, holdmode;
    std::uint16_t holdtime, out, in;
    int idleMinutes;
    const char* event;  // "" for none
  };
  const Case cases[] = {
      {"free channel", false, kIncoming, 0, 0, 0, 1, 90, ""},
      {"held, limit reached", true, kIncoming, 2, 5, 0, 0, 5, "hold"},
      {"held, not yet", true, kIncoming, 2, 5, 0, 0, 4, ""},
      {"held for reconnect", true, kOutgoing, 3, 5, 1, 0, 6, "hold"},
      {"outgoing, limit reached", true, kOutgoing, 0, 0, 10, 0, 10, "timeout"},
      {"outgoing, not yet", true, kOutgoing, 0, 0, 10, 0, 9, ""},
      {"outgoing, only an incoming limit", true, kOutgoing, 0, 0, 0, 1, 60, ""},
      {"incoming, limit reached", true, kIncoming, 0, 0, 0, 3, 3, "timeout"},
      {"incoming, no limits", true, kIncoming, 0, 0, 0, 0, 600, ""},
      {"node connection", true, kNode, 0, 0, 1, 1, 60, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder_.events.clear();
    channel_->remoteCall = c.connected ? "DL2BBB" : "";
    channel_->direction = c.direction;
    channel_->user.Holdmode = c.holdmode;
    channel_->user.holdtime = c.holdtime;
    channel_->user.OUTtimeout = c.out;
    channel_->user.INtimeout = c.in;
    channel_->user.activityTime = platform::TheClock().Now();
    clock_.AdvanceMs(c.idleMinutes * 60000LL);
    channel_->CheckTimers();
    EXPECT_EQ(recorder_.events, c.event[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.event});
  }
}

// The first cycle after the start: the record is compared with the links
// the TNC really holds.
TEST_F(ChannelLink, StartupCheckFindsLostAndNewLinks) {
  // Only this check's own messages are kept (the users' part may show its
  // own on the way).
  std::vector<std::string> shown;
  SetMessageDisplay([&](std::string_view t) {
    for (const char* mine : {"lost", "found", "checked"}) {
      if (t.substr(0, std::string_view(mine).size()) == mine) shown.emplace_back(t);
    }
  });
  shown.clear();
  ASSERT_EQ(TheCatalog().OpenBytes(testing::CompileOrFail(
                "message 202 = lost %6\nmessage 203 = found %6\nmessage 204 = checked\n")),
            MessageCatalog::kOpened);

  // The record says DL2BBB is connected (from the state file), the TNC has
  // no link: the connection is booked as ended.
  channel_->remoteCall = "DL2BBB";
  LoadUser("DL2BBB", channel_->user);
  TheChannelTable().StartupCheck(1);
  EXPECT_FALSE(channel_->IsConnected());
  EXPECT_NE(UserFile().find("totalconn=6"), std::string::npos) << UserFile();
  EXPECT_EQ(shown, (std::vector<std::string>{"lost DL2BBB", "checked"}));

  // A link the TNC made while the station did not run: Connected, as an
  // outgoing link, with the caller's user file.
  shown.clear();
  tnc::Command(*remote_, 1, "C DL1ABC");
  for (int i = 0; i < 50 && channel_->TncRemoteCall().empty(); ++i) {
    clock_.AdvanceMs(100);
    tnc::Command(*remote_, 0, "@B");
    tnc::Command(*channel_->Port(), 0, "@B");
  }
  ASSERT_FALSE(channel_->TncRemoteCall().empty());
  channel_->StartupCheck();
  EXPECT_EQ(UserBaseCall(channel_->remoteCall), "DL2BBB");
  EXPECT_EQ(channel_->direction, kOutgoing);
  EXPECT_EQ(channel_->user.name, "Bob");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 12), "found DL2BBB");
  TheChannelTable().StartupCheck(1);  // message 204 only once
  EXPECT_EQ(shown.size(), 1u);

  // The same link on both sides changes nothing; a record linked on
  // through a node keeps its own call.
  shown.clear();
  const std::string call = channel_->remoteCall;
  channel_->StartupCheck();
  EXPECT_EQ(channel_->remoteCall, call);
  channel_->remoteCall = "DL9NOD";
  channel_->levelCap = '3';
  channel_->StartupCheck();
  EXPECT_EQ(channel_->remoteCall, "DL9NOD");
  EXPECT_TRUE(shown.empty());
  SetMessageDisplay(nullptr);
  TheCatalog().Close();
}

// Port 1 (with its port buffer) on a TNC that answers from a script.
class ScriptedTnc : public StationFixture {
 protected:
  void SetUp() override {
    MakeDrive("/tmp/qx_mon_XXXXXX");
    auto d = std::make_unique<tnc::testing::ScriptedDriver>();
    tnc_ = d.get();
    auto port = std::make_unique<tnc::TfpcxPort>(std::move(d));
    port->kind = tnc::kKindTfpcx;
    port->number = 1;
    port->resyncEnabled = true;
    tnc::ThePortTable().Clear();
    tnc::ThePortTable().Add(std::move(port));
    MonitorConfig config;
    config.number = 1;
    config.sizeItem = 50;
    config.decode = true;
    buffer_ = std::make_unique<tnc::PortBuffer>(config);
    tnc::PendingData() = tnc::kNoPending;
  }
  void TearDown() override {
    buffer_.reset();
    TearDownStation();
  }
  bool PollUntil(const std::function<bool()>& done) override { return done(); }
  // One answer on channel 0: a text to its zero byte or a counted block.
  void Answer(int code, const std::string& content, int channel = 0) {
    std::string bytes{static_cast<char>(channel), static_cast<char>(code)};
    if (code == 6 || code == 7) {
      bytes += static_cast<char>(content.size() - 1) + content;
    } else if (code >= 1 && code <= 5) {
      bytes += content + '\0';
    }
    tnc_->Feed(bytes);
  }
  std::string Log() {
    std::ifstream in(dir_ + "/QX/MON.LOG", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < buffer_->LineCount(); ++i) lines.push_back(buffer_->LineText(i));
    return lines;
  }

  tnc::testing::ScriptedDriver* tnc_ = nullptr;
  std::unique_ptr<tnc::PortBuffer> buffer_;
};

TEST_F(ScriptedTnc, HeadersInformationAndTheLog) {
  ASSERT_TRUE(buffer_->OpenMonitorLog("C:\\QX\\MON.LOG"));
  const std::uint32_t frames = tnc::TheMonitorSettings().frames;
  const std::string h1 = "fm DL2BBB to CQ ctl UI^ pid F0";
  const std::string h2 = "fm DL3CCC to DL2BBB ctl RR1+";
  // A header with an information part: both come with one poll.
  Answer(5, h1);
  Answer(6, "hello\r");
  buffer_->Poll();
  EXPECT_EQ(buffer_->lastSource, "");  // used up by the information part
  EXPECT_EQ(buffer_->lastDestination, "CQ");
  EXPECT_EQ(tnc::PendingData(), buffer_->ContentCode);
  // A header alone, then a line of exactly 80 characters.
  Answer(4, h2);
  buffer_->Poll();
  EXPECT_EQ(buffer_->lastSource, "DL3CCC");
  Answer(5, h1);
  Answer(6, std::string(80, 'x') + "\r");
  buffer_->Poll();
  // Compressed information: the saving follows the header, then the text.
  recorder_.decoded = std::string(100, 'd');
  Answer(5, h1);
  Answer(6, std::string(60, 'c'));
  buffer_->Poll();
  tnc::PendingData() = tnc::kNoPending;
  Answer(0, "");
  buffer_->Poll();
  EXPECT_EQ(tnc::PendingData(), tnc::kNoPending);
  EXPECT_TRUE(tnc_->input.empty());
  EXPECT_EQ(tnc::TheMonitorSettings().frames - frames, 4u);

  const std::string hdr(1, char(kMonitorHeader)), info(1, char(kMonitorInfo)), dec(1, char(kMonitorDecoded));
  const std::vector<std::string> want = {hdr + h1,           info + "hello",          hdr + h2,
                                         hdr + h1,           info + std::string(80, 'x'), hdr + h1 + " COMP:40%",
                                         dec + std::string(80, 'd'), dec + std::string(20, 'd'), dec};
  EXPECT_EQ(Lines(), want);
  buffer_->CloseMonitorLog();
  // The information of a frame ends its line even without a carriage
  // return, so its end is in the log at once.
  EXPECT_EQ(Log(), "\r\n" + h1 + "\r\nhello\r\n\r\n" + h2 + "\r\n\r\n" + h1 + "\r\n" + std::string(80, 'x') +
                       "\r\n\r\n" + h1 + " COMP:40%\r\n" + std::string(80, 'd') + "\r\n" + std::string(20, 'd') +
                       "\r\n");
}

TEST_F(ScriptedTnc, AStationOnTheAirCannotForgeMonitorLogLines) {
  ASSERT_TRUE(buffer_->OpenMonitorLog("C:\\QX\\MON.LOG"));
  const std::string h1 = "fm DL2BBB to CQ ctl UI^ pid F0";
  Answer(5, h1);
  Answer(6, "hi\n\nfm DL9EVL to CQ ctl UI^ pid F0\r");
  buffer_->Poll();
  buffer_->CloseMonitorLog();
  EXPECT_EQ(Log(), "\r\n" + h1 + "\r\nhifm DL9EVL to CQ ctl UI^ pid F0\r\n");
}

// Data the TNC refuses is sent again with the monitor off while the link
// lasts; a link that is gone drops it without waiting for the operator.
TEST_F(ScriptedTnc, RefusedDataIsRetriedWhileTheLinkLasts) {
  const struct {
    const char* refusal;
    const char* linkState;
    int framesSent;
  } cases[] = {
      {"TNC BUSY - LINE IGNORED", "4", 2},
      {"CHANNEL NOT CONNECTED", "0", 1},
  };
  int keysAsked = 0;
  tnc::TheLinkHooks().takeKey = [&]() -> std::optional<int> {
    // Esc only late, so that pressing it is not what ends the loop.
    return ++keysAsked > 3 ? std::optional<int>(tnc::kKeyEsc) : std::nullopt;
  };
  ChannelConfig config;
  config.number = 1;
  config.port = 1;
  config.tncChannel = 2;
  config.packetLength = 255;
  ChannelRecord channel;
  channel.Configure(config);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    keysAsked = 0;
    tnc_->written.clear();
    Answer(2, c.refusal, 2);       // the data
    Answer(0, "");                 // "MN"
    Answer(1, c.linkState, 2);     // "@S"
    if (c.framesSent == 2) Answer(0, "", 2);  // the data again
    Answer(0, "");                 // "MUISC"
    channel.Send("hello\r");
    channel.Flush();
    EXPECT_TRUE(tnc_->input.empty());
    const std::string frame = std::string("\x02\x00\x05", 3) + "hello\r";
    int sent = 0;
    for (std::size_t at = tnc_->written.find(frame); at != std::string::npos; at = tnc_->written.find(frame, at + 1)) {
      ++sent;
    }
    EXPECT_EQ(sent, c.framesSent);
    EXPECT_NE(tnc_->written.find(std::string("\x00\x01\x01MN", 5)), std::string::npos);
    EXPECT_NE(tnc_->written.find(std::string("\x00\x01\x04MUISC", 8)), std::string::npos);
  }
  tnc::TheLinkHooks() = tnc::LinkHooks{};
}

}  // namespace
}  // namespace qx::channel
