#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "gtest/gtest.h"
#include "platform/clock.h"
#include "tests/emulator/host_client.h"

namespace qx::emulator {
namespace {

using testing::HostAnswer;
using testing::HostClient;

struct Station {
  std::unique_ptr<Tnc> tnc;
  std::unique_ptr<HostClient> host;
  std::vector<std::string> status;  // code 3 texts, all channels
  std::string data[5];              // code 7 data per channel
  std::vector<std::string> monitor; // headers, and information as "info:..."

  // Fetches everything waiting, as the station's poll cycle does.
  bool pollMonitor = true;
  void Poll() {
    for (int ch = pollMonitor ? 0 : 1; ch <= 4; ++ch) {
      for (const HostAnswer& a : host->Drain(ch)) {
        if (a.code == 3) status.push_back(a.text);
        else if (a.code == 7) data[ch] += a.text;
        else if (a.code == 4 || a.code == 5) monitor.push_back(a.text);
        else if (a.code == 6) monitor.push_back("info:" + a.text);
      }
    }
  }
  bool HasStatus(const std::string& text) const {
    for (const std::string& s : status) {
      if (s == text) return true;
    }
    return false;
  }
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::platform::SetClock(&clock_);
    SimChannelConfig config;
    config.bitRate = 9600;
    config.delayMs = 10;
    channel_ = std::make_shared<SimChannel>(config);
    sniffer_ = SimChannel::Attach(channel_);
    sniffer_->SetReceiver([this](const Bytes& raw) {
      if (auto f = DecodeFrame(raw)) heard_.push_back(*f);
    });
  }
  void TearDown() override {
    stations_.clear();
    sniffer_.reset();
    channel_.reset();
    qx::platform::SetClock(nullptr);
  }

  Station& Add(const std::string& call) {
    TncConfig config;
    config.channels = 4;
    config.call = call;
    auto s = std::make_unique<Station>();
    s->tnc = std::make_unique<Tnc>(config, SimChannel::Attach(channel_));
    s->host = std::make_unique<HostClient>(*s->tnc);
    s->host->EnterHost();
    // Quick timers keep the simulated minutes short.
    s->host->Command(0, "F 1");
    s->host->Command(0, "@T2 10");
    s->host->Command(0, "P 255");
    stations_.push_back(std::move(s));
    return *stations_.back();
  }

  // Runs the simulation for `ms`, polling every station as the station's
  // idle loop would.
  void Run(int ms, bool poll = true) {
    for (int t = 0; t < ms; t += 10) {
      clock_.AdvanceMs(10);
      for (auto& s : stations_) s->tnc->Service();
      if (poll && t % 50 == 0) {
        for (auto& s : stations_) s->Poll();
      }
    }
    if (poll) {
      for (auto& s : stations_) s->Poll();
    }
  }

  bool RunUntil(const std::function<bool()>& done, int maxMs) {
    for (int t = 0; t < maxMs; t += 100) {
      Run(100);
      if (done()) return true;
    }
    return false;
  }

  int Count(FrameType type) const {
    int n = 0;
    for (const Ax25Frame& f : heard_) n += f.Type() == type ? 1 : 0;
    return n;
  }

  void Connect(Station& a, Station& b, const std::string& bCall, const std::string& aCall) {
    ASSERT_EQ(a.host->Command(1, "C " + bCall).code, 0);
    ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) CONNECTED to " + bCall); }, 5000));
    ASSERT_TRUE(b.HasStatus("(1) CONNECTED to " + aCall));
  }

  qx::platform::FakeClock clock_;
  std::shared_ptr<SimChannel> channel_;
  std::unique_ptr<Radio> sniffer_;
  std::vector<Ax25Frame> heard_;
  std::vector<std::unique_ptr<Station>> stations_;
};

TEST_F(LinkTest, ConnectTransferAndDisconnect) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  Connect(a, b, "DL2BBB", "DL1AAA");
  EXPECT_EQ(a.host->Command(1, "C").text, "DL2BBB");
  EXPECT_EQ(b.host->Command(1, "C").text, "DL1AAA");
  EXPECT_EQ(a.host->Command(1, "@S").text, "4");
  EXPECT_EQ(a.host->Command(1, "C DL3CCC").text, "CHANNEL ALREADY CONNECTED");
  EXPECT_EQ(a.host->Data(1, "hello\r").code, 0);
  EXPECT_EQ(b.host->Data(1, "hi there\r").code, 0);
  Run(1000);
  EXPECT_EQ(b.data[1], "hello\r");
  EXPECT_EQ(a.data[1], "hi there\r");
  EXPECT_EQ(a.host->Command(1, "D").code, 0);
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) DISCONNECTED fm DL2BBB"); }, 5000));
  EXPECT_TRUE(b.HasStatus("(1) DISCONNECTED fm DL1AAA"));
  EXPECT_EQ(a.host->Command(1, "@S").text, "0");
  EXPECT_EQ(b.host->Command(1, "C").text, "CHANNEL NOT CONNECTED");
}

TEST_F(LinkTest, DisconnectWaitsForQueuedData) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  Connect(a, b, "DL2BBB", "DL1AAA");
  std::string sent;
  for (int i = 0; i < 10; ++i) {
    std::string line = "line " + std::to_string(i) + "\r";
    sent += line;
    ASSERT_EQ(a.host->Data(1, line).code, 0);
  }
  a.host->Command(1, "D");
  ASSERT_TRUE(RunUntil([&] { return b.HasStatus("(1) DISCONNECTED fm DL1AAA"); }, 20000));
  EXPECT_EQ(b.data[1], sent);
}

TEST_F(LinkTest, WindowLimitsFramesInFlight) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "O 4");
  Connect(a, b, "DL2BBB", "DL1AAA");
  heard_.clear();
  for (int i = 0; i < 10; ++i) a.host->Data(1, "frame " + std::to_string(i));
  HostAnswer l = a.host->Command(1, "L");
  EXPECT_EQ(l.text, "0 0 6 4 0 4");  // six wait, four are out
  Run(8000);
  // Before the first acknowledgement, at most four I frames are on the air.
  int before = 0;
  for (const Ax25Frame& f : heard_) {
    if (f.Type() == FrameType::kRR || f.Type() == FrameType::kREJ) break;
    if (f.Type() == FrameType::kI) ++before;
  }
  EXPECT_EQ(before, 4);
  std::string expect;
  for (int i = 0; i < 10; ++i) expect += "frame " + std::to_string(i);
  EXPECT_EQ(b.data[1], expect);
  EXPECT_EQ(a.host->Command(1, "L").text, "0 0 0 0 0 4");
}

TEST_F(LinkTest, RejectRecoversALostFrame) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "O 7");
  Connect(a, b, "DL2BBB", "DL1AAA");
  bool dropped = false;
  channel_->set_filter([&](const Bytes& raw) {
    auto f = DecodeFrame(raw);
    if (!dropped && f && f->Type() == FrameType::kI && f->Ns() == 1) {
      dropped = true;
      return true;
    }
    return false;
  });
  heard_.clear();
  for (int i = 0; i < 5; ++i) a.host->Data(1, "part" + std::to_string(i));
  Run(3000);
  EXPECT_TRUE(dropped);
  EXPECT_GE(Count(FrameType::kREJ), 1);
  EXPECT_EQ(b.data[1], "part0part1part2part3part4");
}

TEST_F(LinkTest, RetriesEndInLinkFailure) {
  Station& a = Add("DL1AAA");
  a.host->Command(0, "N 3");
  EXPECT_EQ(a.host->Command(1, "C DL9XX").code, 0);
  EXPECT_EQ(a.host->Command(1, "@S").text, "1");
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) LINK FAILURE with DL9XX"); }, 30000));
  EXPECT_EQ(Count(FrameType::kSABM), 4);  // the first try and three retries

  // An established link whose peer goes silent fails the same way.
  Station& b = Add("DL2BBB");
  Connect(a, b, "DL2BBB", "DL1AAA");
  channel_->set_loss(1.0);
  a.host->Data(1, "anyone there?\r");
  Run(200);
  HostAnswer l = a.host->Command(1, "L");
  EXPECT_EQ(l.text.substr(l.text.size() - 1), "4");
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) LINK FAILURE with DL2BBB"); }, 30000));
  EXPECT_EQ(a.host->Command(1, "@S").text, "0");
}

TEST_F(LinkTest, NoFreeChannelAnswersDmAndCallerSeesBusy) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  b.host->Command(0, "Y 0");
  a.host->Command(1, "C DL2BBB");
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) BUSY fm DL2BBB"); }, 5000));
  EXPECT_GE(Count(FrameType::kDM), 1);
  EXPECT_TRUE(b.status.empty());
}

// A version 2.2 station (direwolf among them) calls with SABME first; DM
// makes it fall back to SABM at once instead of after its retries.
TEST_F(LinkTest, SabmeIsRefusedWithDmAndTheSabmThatFollowsConnects) {
  Station& a = Add("DL1AAA");
  Ax25Frame call;
  ParseCall("DL1AAA", &call.destination);
  ParseCall("DL9NEW", &call.source);
  call.SetCommand(true);
  call.control = ControlU(FrameType::kSABME, true);
  sniffer_->Transmit(EncodeFrame(call));
  ASSERT_TRUE(RunUntil([&] { return Count(FrameType::kDM) > 0; }, 3000));
  ASSERT_EQ(Count(FrameType::kDM), 1);
  const Ax25Frame& dm = heard_.back();
  EXPECT_TRUE(dm.PollFinal());
  EXPECT_FALSE(dm.IsCommand());
  EXPECT_EQ(dm.destination.Text(), "DL9NEW");
  EXPECT_TRUE(a.status.empty());
  ASSERT_FALSE(a.monitor.empty());
  EXPECT_EQ(a.monitor[0], "fm DL9NEW to DL1AAA ctl SABME+");

  call.control = ControlU(FrameType::kSABM, true);
  sniffer_->Transmit(EncodeFrame(call));
  ASSERT_TRUE(RunUntil([&] { return Count(FrameType::kUA) > 0; }, 3000));
  EXPECT_TRUE(a.HasStatus("(1) CONNECTED to DL9NEW"));
}

// A version 2.2 peer that lost the link calls again with SABME, or calls
// while this side is calling it: DM there too, and its SABM that follows
// resets or sets up the link at once.
TEST_F(LinkTest, SabmeToABusyChannelIsRefusedWithDmAndTheSabmThatFollowsIsTaken) {
  struct Case {
    const char* name;
    bool running;  // the link is up (else this side is calling the peer)
    const char* after;
  };
  for (const Case& c : {Case{"running link", true, "(1) LINK RESET fm DL9NEW"},
                        Case{"crossing call", false, "(1) CONNECTED to DL9NEW"}}) {
    SCOPED_TRACE(c.name);
    stations_.clear();
    heard_.clear();
    Station& a = Add("DL1AAA");
    Ax25Frame call;
    ParseCall("DL1AAA", &call.destination);
    ParseCall("DL9NEW", &call.source);
    call.SetCommand(true);
    call.control = ControlU(FrameType::kSABM, true);
    if (c.running) {
      sniffer_->Transmit(EncodeFrame(call));
      ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) CONNECTED to DL9NEW"); }, 3000));
    } else {
      ASSERT_EQ(a.host->Command(1, "C DL9NEW").code, 0);
      Run(200);
    }
    a.status.clear();
    heard_.clear();
    call.control = ControlU(FrameType::kSABME, true);
    sniffer_->Transmit(EncodeFrame(call));
    ASSERT_TRUE(RunUntil([&] { return Count(FrameType::kDM) > 0; }, 3000));
    EXPECT_TRUE(heard_.back().PollFinal());
    EXPECT_TRUE(a.status.empty());
    call.control = ControlU(FrameType::kSABM, true);
    sniffer_->Transmit(EncodeFrame(call));
    ASSERT_TRUE(RunUntil([&] { return a.HasStatus(c.after); }, 3000));
    EXPECT_EQ(a.host->Command(1, "@S").text, "4");
  }
}

TEST_F(LinkTest, DigipeatedConnection) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  Station& d = Add("DB0DIG");
  b.host->Command(0, "R 0");
  a.host->Command(0, "R 0");
  ASSERT_EQ(a.host->Command(1, "C DL2BBB via DB0DIG").code, 0);
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) CONNECTED to DL2BBB via DB0DIG"); }, 10000));
  EXPECT_TRUE(b.HasStatus("(1) CONNECTED to DL1AAA via DB0DIG"));
  EXPECT_EQ(a.host->Command(1, "C").text, "DL2BBB via DB0DIG");
  a.host->Data(1, "via the digi\r");
  Run(2000);
  EXPECT_EQ(b.data[1], "via the digi\r");
  // B never takes the frame before the digipeater has repeated it.
  bool sawRepeated = false;
  for (const std::string& h : b.monitor) sawRepeated |= h.find("via DB0DIG*") != std::string::npos;
  EXPECT_TRUE(sawRepeated);
  EXPECT_TRUE(d.status.empty());  // the digipeater holds no link of its own
}

TEST_F(LinkTest, T3PollsAnIdleLink) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "@T3 300");  // 3 s
  Connect(a, b, "DL2BBB", "DL1AAA");
  heard_.clear();
  Run(4000);
  bool polled = false;
  for (const Ax25Frame& f : heard_) {
    if (f.source.call == "DL1AAA" && f.Type() == FrameType::kRR && f.IsCommand() && f.PollFinal()) polled = true;
  }
  EXPECT_TRUE(polled);
  EXPECT_EQ(a.host->Command(1, "@S").text, "4");
  // With the peer gone, supervision ends the link.
  channel_->set_loss(1.0);
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) LINK FAILURE with DL2BBB"); }, 60000));
}

TEST_F(LinkTest, ANewT3OrFrackActsOnTheRunningTimer) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  Connect(a, b, "DL2BBB", "DL1AAA");  // T3 runs with the default 180 s
  auto polls = [this] {
    int n = 0;
    for (const Ax25Frame& f : heard_)
      n += f.source.call == "DL1AAA" && f.Type() == FrameType::kRR && f.IsCommand() && f.PollFinal() ? 1 : 0;
    return n;
  };
  heard_.clear();
  a.host->Command(0, "@T3 200");  // 2 s: due now, not after the old 180 s
  Run(3000);
  EXPECT_GE(polls(), 1);
  // A longer FRACK moves the running T1 too: with the peer gone, the poll
  // is asked again after the new 8 s, not after the old 1 s (the TNC's "L"
  // counts the tries in its fifth number).
  auto tries = [&a] {
    std::istringstream words(a.host->Command(1, "L").text);
    int n = 0, value = -1;
    while (n++ < 5 && words >> value) {
    }
    return value;
  };
  channel_->set_loss(1.0);
  ASSERT_TRUE(RunUntil([&] { return tries() >= 1; }, 5000));  // T3's poll unanswered
  a.host->Command(0, "F 8");
  const int before = tries();
  Run(5000);
  EXPECT_EQ(tries(), before);
  Run(4000);
  EXPECT_EQ(tries(), before + 1);
}

TEST_F(LinkTest, MonitorShowsUnprotoFramesWithInformation) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "C BEACON via DB0XX");
  EXPECT_EQ(a.host->Data(0, "QST de DL1AAA").code, 0);
  Run(500);
  ASSERT_GE(b.monitor.size(), 2u);
  EXPECT_EQ(b.monitor[0], "fm DL1AAA to BEACON via DB0XX ctl UI^ pid F0");
  EXPECT_EQ(b.monitor[1], "info:QST de DL1AAA");
  b.host->Command(0, "MN");
  a.host->Data(0, "again");
  Run(500);
  EXPECT_EQ(b.monitor.size(), 2u);
}

TEST_F(LinkTest, UnfetchedDataMakesTheReceiverBusy) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "O 7");
  Connect(a, b, "DL2BBB", "DL1AAA");
  std::string sent;
  for (int i = 0; i < 80; ++i) {
    std::string chunk = "chunk" + std::to_string(i) + ";";
    sent += chunk;
    ASSERT_EQ(a.host->Data(1, chunk).code, 0);
  }
  Run(20000, false);  // nobody fetches at B
  EXPECT_EQ(b.host->Command(1, "@S").text, "7");
  // B says it once: the RNR acknowledges the frame that filled it, so the
  // acknowledgement T2 had planned for that frame is not sent on top.
  int unasked = 0;
  for (const Ax25Frame& f : heard_) {
    if (f.source.call == "DL2BBB" && f.Type() == FrameType::kRNR && !f.PollFinal()) ++unasked;
  }
  EXPECT_EQ(unasked, 1);
  ASSERT_TRUE(RunUntil([&] { return b.data[1].size() == sent.size(); }, 60000));
  EXPECT_EQ(b.data[1], sent);
}

// A link the peer sets up again while this side is busy stays busy until
// the host has fetched its data, and then says so: it must not stay in RNR.
TEST_F(LinkTest, BusyLinkResetByThePeerRecoversWhenTheDataIsFetched) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "O 7");
  Connect(a, b, "DL2BBB", "DL1AAA");
  for (int i = 0; i < 80; ++i) ASSERT_EQ(a.host->Data(1, "chunk" + std::to_string(i)).code, 0);
  Run(20000, false);
  ASSERT_EQ(b.host->Command(1, "@S").text, "7");
  Ax25Frame sabm;
  ParseCall("DL2BBB", &sabm.destination);
  ParseCall("DL1AAA", &sabm.source);
  sabm.SetCommand(true);
  sabm.control = ControlU(FrameType::kSABM, true);
  heard_.clear();
  sniffer_->Transmit(EncodeFrame(sabm));
  Run(3000, false);
  EXPECT_EQ(b.host->Command(1, "@S").text, "7");
  EXPECT_GE(Count(FrameType::kRNR), 1);  // the peer learns at once that there is still no room
  channel_->set_loss(1.0);
  Run(1000);
  EXPECT_TRUE(b.HasStatus("(1) LINK RESET fm DL1AAA"));
  EXPECT_EQ(b.host->Command(1, "@S").text, "4");
}

// A host that does not fetch a channel (the operator holds it) while a peer
// resets the link again and again, or calls and leaves without end: the
// texts fill the buffer pool and no more, as in a TNC of fixed memory.
TEST_F(LinkTest, LinkTextsOfAFloodingPeerStayWithinTheBufferPool) {
  TncConfig config;
  config.channels = 4;
  config.call = "DL1AAA";
  config.buffers = 300;
  Tnc tnc(config, SimChannel::Attach(channel_));
  HostClient host(tnc);
  host.EnterHost();
  Ax25Frame f;
  ParseCall("DL1AAA", &f.destination);
  ParseCall("DL9EVL", &f.source);
  f.SetCommand(true);
  for (int round = 0; round < 16; ++round) {
    for (int i = 0; i < 40; ++i) {
      f.control = ControlU(i % 2 == 0 || round < 8 ? FrameType::kSABM : FrameType::kDISC, true);
      sniffer_->Transmit(EncodeFrame(f));
    }
    for (int t = 0; t < 2000; t += 10) {
      clock_.AdvanceMs(10);
      tnc.Service();
    }
  }
  int texts = 0;
  for (int ch = 1; ch <= 4; ++ch) texts += static_cast<int>(host.Drain(ch).size());
  EXPECT_GT(texts, 10);
  EXPECT_LE(texts, config.buffers);
  // Once fetched, the pool is free for the next caller.
  EXPECT_GT(std::stoi(host.Command(0, "@B").text), config.buffers - 20);
}

// Frames a peer may send that carry nothing for the host.
TEST_F(LinkTest, InformationFrameWithoutDataDeliversNothing) {
  Station& a = Add("DL1AAA");
  Ax25Frame f;
  ParseCall("DL1AAA", &f.destination);
  ParseCall("DL9NEW", &f.source);
  f.SetCommand(true);
  f.control = ControlU(FrameType::kSABM, true);
  sniffer_->Transmit(EncodeFrame(f));
  ASSERT_TRUE(RunUntil([&] { return a.HasStatus("(1) CONNECTED to DL9NEW"); }, 3000));
  f.control = ControlI(0, 0, false);
  sniffer_->Transmit(EncodeFrame(f));  // no information at all
  f.control = ControlI(0, 1, false);
  f.info = {'x', '\r'};
  sniffer_->Transmit(EncodeFrame(f));
  Run(3000);
  EXPECT_EQ(a.data[1], "x\r");
  EXPECT_EQ(a.host->Command(1, "L").text.substr(0, 4), "0 0 ");
}

TEST_F(LinkTest, AnUnreadMonitorNeverBlocksConnectedData) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  b.pollMonitor = false;  // its monitor fills with every frame it hears
  a.host->Command(0, "O 7");
  Connect(a, b, "DL2BBB", "DL1AAA");
  std::string chunk(200, 'm');
  int queued = 0;
  for (int round = 0; round < 2000 && b.data[1].size() < 600 * chunk.size(); ++round) {
    while (queued < 600 && queued * chunk.size() < b.data[1].size() + 14 * chunk.size()) {
      ASSERT_EQ(a.host->Data(1, chunk).code, 0);
      ++queued;
    }
    Run(200);
  }
  EXPECT_EQ(b.data[1].size(), 600 * chunk.size());
  EXPECT_GT(std::stoi(b.host->Command(0, "@B").text), 100);
}

TEST_F(LinkTest, HundredKilobytesThroughTenPercentLoss) {
  Station& a = Add("DL1AAA");
  Station& b = Add("DL2BBB");
  a.host->Command(0, "O 7");
  b.host->Command(0, "O 7");
  Connect(a, b, "DL2BBB", "DL1AAA");
  channel_->set_loss(0.10);
  std::string sent;
  std::uint32_t x = 12345;
  for (int i = 0; i < 100 * 1024; ++i) {
    x = x * 1103515245u + 12345u;
    sent.push_back(static_cast<char>(x >> 24));
  }
  std::size_t pos = 0;
  bool failed = false;
  for (int round = 0; round < 20000 && b.data[1].size() < sent.size() && !failed; ++round) {
    // Keep the TNC's queue short, as a file send paces itself.
    HostAnswer l = a.host->Command(1, "L");
    int unsent = 0, unacked = 0;
    std::sscanf(l.text.c_str(), "%*d %*d %d %d", &unsent, &unacked);
    while (pos < sent.size() && unsent + unacked < 14) {
      std::size_t n = std::min<std::size_t>(256, sent.size() - pos);
      ASSERT_EQ(a.host->Data(1, sent.substr(pos, n)).code, 0);
      pos += n;
      ++unsent;
    }
    Run(200);
    failed = a.HasStatus("(1) LINK FAILURE with DL2BBB");
  }
  EXPECT_FALSE(failed);
  ASSERT_EQ(b.data[1].size(), sent.size());
  EXPECT_TRUE(b.data[1] == sent);
  EXPECT_GT(channel_->frames_lost(), 0u);
}

}  // namespace
}  // namespace qx::emulator
