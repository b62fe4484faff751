#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tnc/link_hooks.h"
#include "tnc/poll_cycle.h"

namespace qx::tnc {
namespace {

struct Probe : Pollable {
  Probe(std::uint8_t c, std::string* log, bool data = false) : code(c), log(log), data(data) {}
  void Poll() override {
    *log += std::to_string(code) + " ";
    if (data) PendingData() = code;
  }
  std::uint8_t PollCode() const override { return code; }
  std::uint8_t code;
  std::string* log;
  bool data;
};

TEST(PollCycle, OrderRepollAndWrap) {
  std::string log;
  Probe b1(101, &log), b2(102, &log), c1(1, &log), c2(2, &log, true);
  PollScheduler s;
  s.SetObjects({&b1, &b2}, {&c1, &c2});
  int wraps = 0;
  s.SetAtWrap([&] { ++wraps; });
  PendingData() = kNoPending;
  EXPECT_TRUE(s.CycleDue(0, 5));
  s.PollCycle(0);
  EXPECT_EQ(log, "101 102 1 ");
  log.clear();
  s.PollCycle(1);  // channel 2 has data: it is polled again before any cycle
  EXPECT_EQ(log, "101 102 2 ");
  EXPECT_EQ(PendingData(), 2);
  EXPECT_TRUE(s.RePoll());
  EXPECT_EQ(log, "101 102 2 2 ");
  c2.data = false;
  log.clear();
  s.RePoll();
  EXPECT_FALSE(s.RePoll());
  EXPECT_EQ(log, "2 ");
  EXPECT_EQ(wraps, 0);
  EXPECT_TRUE(s.CycleDue(3, 5));  // every call until the first cycle is complete
  s.PollCycle(3);
  EXPECT_EQ(wraps, 1);
  EXPECT_TRUE(s.FirstCycleDone());
  EXPECT_FALSE(s.CycleDue(5, 5));
  EXPECT_TRUE(s.CycleDue(8, 5));
  EXPECT_TRUE(s.CycleDue(1, 5));  // past midnight
}

// A channel that always has more data is polled again at every idle call,
// and still every port buffer is polled in each cycle and every channel
// once in each round of the cycles. Its re-poll goes on after the cycle;
// an object of the cycle that returned data shares the re-polls with it.
TEST(PollCycle, AStreamingChannelLeavesRoomForTheCycle) {
  std::string log;
  Probe b1(101, &log), b2(102, &log), c1(1, &log), c2(2, &log, true), c3(3, &log), c4(4, &log);
  PollScheduler s;
  s.SetObjects({&b1, &b2}, {&c1, &c2, &c3, &c4});
  PendingData() = 2;
  std::map<std::uint8_t, int> polls;
  for (int round = 0; round < 3; ++round) {
    std::map<std::uint8_t, int> before = polls;
    for (int cycle = 0; cycle < 4; ++cycle) {
      // The idle calls between two cycles: the re-poll never runs dry.
      for (int i = 0; i < 20; ++i) {
        log.clear();
        EXPECT_TRUE(s.RePoll());
        EXPECT_EQ(log, "2 ");
      }
      log.clear();
      s.PollCycle(static_cast<std::uint32_t>(round * 4 + cycle));
      EXPECT_EQ(log.substr(0, 8), "101 102 ") << "cycle " << cycle;
      EXPECT_EQ(PendingData(), 2) << "the re-poll goes on after the cycle";
      for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find(' ', at);
        ++polls[static_cast<std::uint8_t>(std::stoi(log.substr(at, end - at)))];
        at = end + 1;
      }
    }
    for (std::uint8_t code : {101, 102}) EXPECT_EQ(polls[code] - before[code], 4) << int(code);
    for (std::uint8_t code : {1, 3, 4}) EXPECT_EQ(polls[code] - before[code], 1) << int(code);
  }

  // The monitor returns frames too: the re-polls take it and the streaming
  // channel in turn, until it has no more.
  b1.data = true;
  log.clear();
  s.PollCycle(100);
  EXPECT_TRUE(s.Pending());
  log.clear();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(s.RePoll());
  EXPECT_EQ(log, "2 101 2 101 2 101 ");
  b1.data = false;
  log.clear();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.RePoll());
  EXPECT_EQ(log, "2 101 2 2 ");
  c2.data = false;
  EXPECT_TRUE(s.RePoll());
  EXPECT_FALSE(s.RePoll());
  EXPECT_FALSE(s.Pending());
  PendingData() = kNoPending;
}

TEST(PollCycle, NoPollWhileAKeyWaits) {
  std::string log;
  Probe b1(101, &log), c1(1, &log);
  PollScheduler s;
  s.SetObjects({&b1}, {&c1});
  TheLinkHooks().keyWaiting = [] { return true; };
  s.PollCycle(0);
  TheLinkHooks() = LinkHooks{};
  EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace qx::tnc
