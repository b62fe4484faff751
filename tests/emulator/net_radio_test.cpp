#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "emulator/kiss.h"
#include "emulator/net_radio.h"
#include "emulator/tnc.h"
#include "platform/clock.h"
#include "gtest/gtest.h"
#include "tests/emulator/host_client.h"

namespace qx::emulator {
namespace {

using testing::HostAnswer;
using testing::HostClient;

TncConfig Config(const char* call) {
  TncConfig c;
  c.channels = 4;
  c.call = call;
  return c;
}

// Runs the TNCs' service for up to `ms` real milliseconds or until `done`.
bool Pump(std::initializer_list<Tnc*> tncs, const std::function<bool()>& done, int ms) {
  for (int t = 0; t < ms; t += 5) {
    for (Tnc* tnc : tncs) tnc->Service();
    if (done()) return true;
    poll(nullptr, 0, 5);
  }
  return false;
}

// The peer's own reading of KISS: split at FEND, undo the escapes.
std::vector<Bytes> KissFrames(const Bytes& stream) {
  std::vector<Bytes> frames;
  Bytes cur;
  bool esc = false;
  for (std::uint8_t b : stream) {
    if (b == 0xC0) {
      if (!cur.empty()) frames.push_back(cur);
      cur.clear();
    } else if (esc) {
      cur.push_back(b == 0xDC ? 0xC0 : b == 0xDD ? 0xDB : b);
      esc = false;
    } else if (b == 0xDB) {
      esc = true;
    } else {
      cur.push_back(b);
    }
  }
  return frames;
}

// A KISS modem's server socket on a free loopback port; -1 on failure.
int ListenOnLoopback(int* port) {
  int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || listen(server, 1) != 0) {
    if (server >= 0) close(server);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return server;
}

TEST(NetRadioTest, KissOverTcpAgainstAPeer) {
  int port = 0;
  int server = ListenOnLoopback(&port);
  ASSERT_GE(server, 0);

  Tnc tnc(Config("DL1ABC"), MakeKissTcpRadio("127.0.0.1", port));
  HostClient host(tnc);
  host.EnterHost();
  int peer = -1;
  Bytes got;
  auto readPeer = [&] {
    if (peer < 0) {
      pollfd p{server, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) peer = accept(server, nullptr, nullptr);
      return;
    }
    std::uint8_t buf[1024];
    pollfd p{peer, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      ssize_t n = read(peer, buf, sizeof buf);
      if (n <= 0) break;
      got.insert(got.end(), buf, buf + n);
    }
  };
  // On connect the TNC gives the modem its channel-access parameters.
  // A TX tail of 0 is not sent: it would override the modem's own.
  ASSERT_TRUE(Pump({&tnc}, [&] { readPeer(); return KissFrames(got).size() >= 4; }, 3000));
  EXPECT_EQ(KissFrames(got), (std::vector<Bytes>{{0x01, 25}, {0x02, 63}, {0x03, 10}, {0x05, 0}}));
  host.Command(0, "P 200");
  got.clear();
  ASSERT_TRUE(Pump({&tnc}, [&] { readPeer(); return KissFrames(got).size() >= 2; }, 3000));
  EXPECT_EQ(KissFrames(got)[1], (Bytes{0x02, 200}));
  host.Command(0, "@T4 5");
  got.clear();
  ASSERT_TRUE(Pump({&tnc}, [&] { readPeer(); return KissFrames(got).size() >= 5; }, 3000));
  EXPECT_EQ(KissFrames(got)[3], (Bytes{0x04, 5}));

  // Unproto data goes out as a KISS data frame, escaped.
  got.clear();
  host.Command(0, "C CQ");
  ASSERT_EQ(host.Data(0, std::string("a\xC0z\xDB", 4)).code, 0);
  ASSERT_TRUE(Pump({&tnc}, [&] {
    readPeer();
    for (const Bytes& f : KissFrames(got)) {
      if (!f.empty() && f[0] == 0x00) return true;
    }
    return false;
  }, 3000));
  for (const Bytes& f : KissFrames(got)) {
    if (f.empty() || f[0] != 0x00) continue;
    auto frame = DecodeFrame(f.data() + 1, f.size() - 1);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->source.Text(), "DL1ABC");
    EXPECT_EQ(frame->info, (Bytes{'a', 0xC0, 'z', 0xDB}));
  }

  // A frame from the modem reaches the monitor with its bytes intact.
  Ax25Frame ui;
  ParseCall("ID", &ui.destination);
  ParseCall("DB0ABC", &ui.source);
  ui.SetCommand(true);
  ui.control = ControlU(FrameType::kUI, false);
  ui.info = {'x', 0xC0, 0xDB, 'y'};
  Bytes wire = kiss::EncodeData(EncodeFrame(ui));
  ASSERT_EQ(write(peer, wire.data(), wire.size()), static_cast<ssize_t>(wire.size()));
  std::vector<HostAnswer> items;
  ASSERT_TRUE(Pump({&tnc}, [&] {
    for (const HostAnswer& a : host.Drain(0)) items.push_back(a);
    return items.size() >= 2;
  }, 3000));
  EXPECT_EQ(items[0].text, "fm DB0ABC to ID ctl UI^ pid F0");
  EXPECT_EQ(items[1].code, 6);
  EXPECT_EQ(items[1].text, std::string("x\xC0\xDBy", 4));
  close(peer);
  close(server);
}

// A KISS modem on a local socket, read as the test's clock is moved by hand.
// A modem with several radio channels: this side sends and hears on its
// own KISS port only.
TEST(NetRadioTest, KissPortSelectsTheModemsChannel) {
  int port = 0;
  int server = ListenOnLoopback(&port);
  ASSERT_GE(server, 0);
  std::unique_ptr<Radio> radio = MakeKissTcpRadio("127.0.0.1", port, 1200, 2);
  std::vector<Bytes> heard;
  radio->SetReceiver([&](const Bytes& f) { heard.push_back(f); });
  int peer = -1;
  for (int i = 0; i < 600 && peer < 0; ++i) {
    radio->Service();
    pollfd p{server, POLLIN, 0};
    if (poll(&p, 1, 5) > 0) peer = accept(server, nullptr, nullptr);
  }
  ASSERT_GE(peer, 0);
  radio->Transmit(Bytes{1, 2, 3});
  Bytes got;
  for (int i = 0; i < 600 && KissFrames(got).size() < 5; ++i) {
    radio->Service();
    std::uint8_t buf[256];
    pollfd p{peer, POLLIN, 0};
    if (poll(&p, 1, 5) > 0) {
      const ssize_t n = read(peer, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
  }
  EXPECT_EQ(KissFrames(got), (std::vector<Bytes>{{0x21, 25}, {0x22, 63}, {0x23, 10}, {0x25, 0}, {0x20, 1, 2, 3}}));

  // The modem's frames of channel 0 and 2; only the second is ours.
  Bytes stream = kiss::EncodeData(Bytes{7, 7}, 0);
  const Bytes ours = kiss::EncodeData(Bytes{8, 8}, 2);
  stream.insert(stream.end(), ours.begin(), ours.end());
  ASSERT_EQ(write(peer, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
  for (int i = 0; i < 600 && heard.empty(); ++i) {
    radio->Service();
    poll(nullptr, 0, 5);
  }
  EXPECT_EQ(heard, (std::vector<Bytes>{{8, 8}}));
  close(peer);
  close(server);
}

class KissPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qx::platform::SetClock(&clock_);
    int port = 0;
    server_ = ListenOnLoopback(&port);
    ASSERT_GE(server_, 0);
    tnc_ = std::make_unique<Tnc>(Config("DL1ABC"), MakeKissTcpRadio("127.0.0.1", port));
    host_ = std::make_unique<HostClient>(*tnc_);
    host_->EnterHost();
    ASSERT_TRUE(Pump({tnc_.get()}, [&] { Read(); return KissFrames(got_).size() >= 4; }, 3000));
  }
  void TearDown() override {
    host_.reset();
    tnc_.reset();
    if (peer_ >= 0) close(peer_);
    close(server_);
    qx::platform::SetClock(nullptr);
  }
  void Read() {
    if (peer_ < 0) {
      pollfd p{server_, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) peer_ = accept(server_, nullptr, nullptr);
      return;
    }
    std::uint8_t buf[1024];
    pollfd p{peer_, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
      ssize_t n = read(peer_, buf, sizeof buf);
      if (n <= 0) break;
      got_.insert(got_.end(), buf, buf + n);
    }
  }
  // The AX.25 frames the TNC has given the modem so far.
  std::vector<Ax25Frame> Sent(FrameType type) {
    Read();
    std::vector<Ax25Frame> out;
    for (const Bytes& f : KissFrames(got_)) {
      auto frame = f.size() > 1 && f[0] == 0 ? DecodeFrame(f.data() + 1, f.size() - 1) : std::nullopt;
      if (frame && frame->Type() == type) out.push_back(*frame);
    }
    return out;
  }
  void FromAir(std::uint8_t control, std::size_t infoBytes = 0, const char* source = "DL2BBB",
               const char* destination = "DL1ABC", bool command = true) {
    Ax25Frame f;
    ParseCall(destination, &f.destination);
    ParseCall(source, &f.source);
    f.SetCommand(command);
    f.control = control;
    if (f.Type() == FrameType::kI || f.Type() == FrameType::kUI) f.pid = kPidNoLayer3;
    f.info = Bytes(infoBytes, 'x');
    Bytes wire = kiss::EncodeData(EncodeFrame(f));
    ASSERT_EQ(write(peer_, wire.data(), wire.size()), static_cast<ssize_t>(wire.size()));
  }
  // Gives the TNC real time to read the socket; the clock stands still.
  void Settle() { Pump({tnc_.get()}, [] { return false; }, 50); }

  qx::platform::FakeClock clock_;
  int server_ = -1;
  int peer_ = -1;
  Bytes got_;
  std::unique_ptr<Tnc> tnc_;
  std::unique_ptr<HostClient> host_;
};

// A KISS modem takes a frame at once but needs its air time to send it; T1
// runs from the estimated end of the transmission, or a slow channel would
// see every frame retried while it is still going out.
TEST_F(KissPeerTest, T1CountsTheAirTimeOfQueuedFrames) {
  ASSERT_EQ(host_->Command(1, "C DL2BBB").code, 0);
  ASSERT_TRUE(Pump({tnc_.get()}, [&] { return Sent(FrameType::kSABM).size() == 1; }, 3000));
  // TX delay 250 ms and a 15-byte frame at 1200 bit/s: T1 ends about 380 ms after frack.
  clock_.AdvanceMs(4300);
  Settle();
  EXPECT_EQ(Sent(FrameType::kSABM).size(), 1u) << "T1 ran out before the frame was sent";
  clock_.AdvanceMs(200);
  EXPECT_TRUE(Pump({tnc_.get()}, [&] { return Sent(FrameType::kSABM).size() == 2; }, 3000));
}

// A peer that sends its window in one transmission gets one RR after it,
// not one per frame (a KISS modem would send each queued RR in turn).
TEST_F(KissPeerTest, ABurstOfLongFramesIsAcknowledgedOnce) {
  FromAir(ControlU(FrameType::kSABM, true));
  ASSERT_TRUE(Pump({tnc_.get()}, [&] { return Sent(FrameType::kUA).size() == 1; }, 3000));
  // 200 bytes at 1200 bit/s are about 1.5 s on the air: the next frame of the burst ends that much later.
  for (int ns = 0; ns < 3; ++ns) {
    FromAir(ControlI(0, ns, false), 200);
    Settle();
    clock_.AdvanceMs(1500);
    Settle();
  }
  EXPECT_TRUE(Sent(FrameType::kRR).empty()) << "acknowledged in the middle of the burst";
  clock_.AdvanceMs(600);
  ASSERT_TRUE(Pump({tnc_.get()}, [&] { return !Sent(FrameType::kRR).empty(); }, 3000));
  std::vector<Ax25Frame> rr = Sent(FrameType::kRR);
  ASSERT_EQ(rr.size(), 1u);
  EXPECT_EQ(rr[0].Nr(), 3);
  EXPECT_FALSE(rr[0].IsCommand());
}

// Frames heard while T1 runs kept the channel busy, and the peer could not
// answer meanwhile: T1 waits their air time longer instead of polling into
// the peer's transmission, and polls at the bare T1 when nothing is heard.
TEST_F(KissPeerTest, T1WaitsOutTheAirTimeOfFramesHeardMeanwhile) {
  FromAir(ControlU(FrameType::kSABM, true));
  ASSERT_TRUE(Pump({tnc_.get()}, [&] { return Sent(FrameType::kUA).size() == 1; }, 3000));
  auto polls = [&] {
    std::size_t n = 0;
    for (const Ax25Frame& f : Sent(FrameType::kRR)) n += f.IsCommand() && f.PollFinal() ? 1 : 0;
    return n;
  };
  auto sendLine = [&](const std::string& line, std::size_t iFrames) {
    clock_.AdvanceMs(2000);  // what went out before has left the modem
    ASSERT_EQ(host_->Data(1, line).code, 0);
    ASSERT_TRUE(Pump({tnc_.get()}, [&] { return Sent(FrameType::kI).size() == iFrames; }, 3000));
  };

  // Nothing heard: the poll comes at T1 (frack and the frame's own air time).
  sendLine("one\r", 1);
  std::int64_t sent = clock_.MonotonicMs();
  clock_.AdvanceMs(3900);
  Settle();
  ASSERT_EQ(polls(), 0u);
  while (polls() == 0 && clock_.MonotonicMs() - sent < 6000) {
    clock_.AdvanceMs(50);
    Pump({tnc_.get()}, [&] { return polls() > 0; }, 20);
  }
  ASSERT_EQ(polls(), 1u) << "no poll at T1";
  const std::int64_t t1 = clock_.MonotonicMs() - sent;
  FromAir(ControlS(FrameType::kRR, 1, true), 0, "DL2BBB", "DL1ABC", false);  // the answer: all is here
  Settle();

  // Three frames of 266 bytes from another station while T1 runs, each
  // 1890 ms at 1200 bit/s with flags, FCS and bit stuffing.
  sendLine("two\r", 2);
  sent = clock_.MonotonicMs();
  for (int i = 0; i < 3; ++i) {
    clock_.AdvanceMs(1000);
    FromAir(ControlU(FrameType::kUI, false), 250, "DL3CCC", "CQ");
    Settle();
  }
  const std::int64_t busy = 3 * 1890;
  clock_.AdvanceMs(sent + t1 + busy - 100 - clock_.MonotonicMs());
  Settle();
  EXPECT_EQ(polls(), 1u) << "polled while the channel was busy";
  clock_.AdvanceMs(200);
  EXPECT_TRUE(Pump({tnc_.get()}, [&] { return polls() == 2; }, 3000)) << "no poll after T1 and the busy time";
}

// How long a heard frame kept the channel busy: at the modem's bit rate,
// and where that is unknown at 1200 bit/s rather than not at all.
TEST(NetRadioTest, HeardFramesCountTheirAirTime) {
  qx::platform::FakeClock clock;
  qx::platform::SetClock(&clock);
  struct Case {
    int bitRate;
    std::int64_t ms;  // for a frame of 266 bytes
  } cases[] = {{1200, 1890}, {9600, 236}, {0, 1890}};
  for (const Case& c : cases) {
    // Nobody listens on the port; the radio retries later and meanwhile still knows its figures.
    auto radio = MakeKissTcpRadio("127.0.0.1", 9, c.bitRate);
    EXPECT_EQ(radio->HeardAirTimeMs(266), c.ms) << c.bitRate;
  }
  EXPECT_EQ(MakeAxudpRadio(0, "127.0.0.1", 9)->HeardAirTimeMs(266), 0) << "AX/UDP has no air";
  qx::platform::SetClock(nullptr);
}

// A KISS TNC on a serial line that hangs up (here a pseudo-terminal whose
// other side closes, as a pulled USB adapter does) is closed, reported and
// opened again by its path; left open, its descriptor would wake every poll.
TEST(NetRadioTest, KissSerialDeviceThatHangsUpIsOpenedAgain) {
  qx::platform::FakeClock clock;
  qx::platform::SetClock(&clock);
  std::filesystem::path link = std::filesystem::temp_directory_path() / ("kiss_hup." + std::to_string(getpid()));
  auto newPty = [&] {
    int m = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(m, 0);
    grantpt(m);
    unlockpt(m);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(ptsname(m), link);
    return m;
  };
  int master = newPty();
  auto radio = MakeKissSerialRadio(link.string(), 9600);
  radio->Service();
  ASSERT_GE(radio->Descriptor(), 0) << radio->Error();
  EXPECT_EQ(radio->Error(), "");

  close(master);
  radio->Service();
  EXPECT_EQ(radio->Descriptor(), -1);
  EXPECT_NE(radio->Error(), "");
  EXPECT_GE(radio->NextDeadlineMs(), 0);

  master = newPty();
  clock.AdvanceMs(5000);
  radio->Service();
  EXPECT_GE(radio->Descriptor(), 0);
  EXPECT_EQ(radio->Error(), "");
  close(master);
  radio.reset();
  std::filesystem::remove(link);
  qx::platform::SetClock(nullptr);
}

TEST(NetRadioTest, Ax25OverUdpBetweenTwoEmulators) {
  int base = 41000 + static_cast<int>(getpid() % 2000) * 2;
  Tnc a(Config("DL1AAA"), MakeAxudpRadio(base, "127.0.0.1", base + 1));
  Tnc b(Config("DL2BBB"), MakeAxudpRadio(base + 1, "127.0.0.1", base));
  ASSERT_EQ(a.radio()->Error(), "");
  ASSERT_EQ(b.radio()->Error(), "");
  HostClient ha(a), hb(b);
  ha.EnterHost();
  hb.EnterHost();
  ASSERT_EQ(ha.Command(1, "C DL2BBB").code, 0);
  std::string statusA, statusB, dataB;
  auto poll = [&] {
    for (const HostAnswer& x : ha.Drain(1)) statusA += x.text;
    for (const HostAnswer& x : hb.Drain(1)) {
      if (x.code == 3) statusB += x.text;
      else dataB += x.text;
    }
  };
  ASSERT_TRUE(Pump({&a, &b}, [&] { poll(); return statusA.find("CONNECTED to DL2BBB") != std::string::npos; }, 5000));
  EXPECT_NE(statusB.find("(1) CONNECTED to DL1AAA"), std::string::npos);
  ha.Data(1, "over the network\r");
  ASSERT_TRUE(Pump({&a, &b}, [&] { poll(); return !dataB.empty(); }, 5000));
  EXPECT_EQ(dataB, "over the network\r");

  // A datagram from another address, or with a bad FCS, is not taken.
  Ax25Frame ui;
  ParseCall("DL2BBB", &ui.destination);
  ParseCall("DL9EVL", &ui.source);
  ui.SetCommand(true);
  ui.control = ControlU(FrameType::kSABM, true);
  Bytes good = EncodeFrame(ui);
  AppendFcs(&good);
  Bytes bad = good;
  bad[3] ^= 0x02;
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(base + 1));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  sendto(s, good.data(), good.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(s);
  s = socket(AF_INET, SOCK_DGRAM, 0);
  sendto(s, bad.data(), bad.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(s);
  Pump({&a, &b}, [] { return false; }, 200);
  poll();
  EXPECT_EQ(statusB.find("DL9EVL"), std::string::npos);
  EXPECT_EQ(hb.Command(2, "@S").text, "0");
}

// A peer that sends without pause: one service call takes a share and
// returns, so the station goes on with its keys; nothing is lost meanwhile.
TEST(NetRadioTest, AFloodOfDatagramsIsTakenInShares) {
  const int base = 43000 + static_cast<int>(getpid() % 2000) * 2;
  std::unique_ptr<Radio> radio = MakeAxudpRadio(base, "127.0.0.1", base + 1);
  ASSERT_EQ(radio->Error(), "");
  int got = 0;
  radio->SetReceiver([&](const Bytes&) { ++got; });
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_port = htons(static_cast<std::uint16_t>(base + 1));
  inet_pton(AF_INET, "127.0.0.1", &from.sin_addr);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
  sockaddr_in to = from;
  to.sin_port = htons(static_cast<std::uint16_t>(base));
  Ax25Frame ui;
  ParseCall("CQ", &ui.destination);
  ParseCall("DL9EVL", &ui.source);
  ui.SetCommand(true);
  ui.control = ControlU(FrameType::kUI, false);
  ui.info = Bytes(20, 'x');
  Bytes d = EncodeFrame(ui);
  AppendFcs(&d);
  const int sent = 100;
  for (int i = 0; i < sent; ++i) sendto(s, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(s);
  radio->Service();
  EXPECT_GT(got, 0);
  EXPECT_LT(got, sent);
  for (int i = 0; i < 20 && got < sent; ++i) radio->Service();
  EXPECT_EQ(got, sent);
}

}  // namespace
}  // namespace qx::emulator
