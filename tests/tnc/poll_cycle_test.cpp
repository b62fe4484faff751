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
  log.clear();
  s.PollCycle(2);  // a pending re-poll holds the cycle back
  EXPECT_EQ(log, "");
  EXPECT_TRUE(s.RePoll());
  EXPECT_EQ(log, "2 ");
  c2.data = false;
  log.clear();
  s.RePoll();
  EXPECT_FALSE(s.RePoll());
  EXPECT_EQ(wraps, 0);
  EXPECT_TRUE(s.CycleDue(3, 5));  // every call until the first cycle is complete
  s.PollCycle(3);
  EXPECT_EQ(wraps, 1);
  EXPECT_TRUE(s.FirstCycleDone());
  EXPECT_FALSE(s.CycleDue(5, 5));
  EXPECT_TRUE(s.CycleDue(8, 5));
  EXPECT_TRUE(s.CycleDue(1, 5));  // past midnight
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
