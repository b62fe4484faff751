/*
 * Checks how a byte budget is split among display buffers, and how the guard lowers that budget
 * when the heap runs out. ShareMemory gives each buffer its part by size, and a buffer above its
 * part drops old lines, which frees heap. The guard builds on this: as the heap's error handler it
 * cuts the budget and shares it again until a request fits, or reports that it cannot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/display_buffer.h"
#include "core/memory_guard.h"
#include "platform/heap.h"

namespace qx::core {
namespace {

std::string Line(int n) { return std::string(1, '\x65') + "line " + std::to_string(n) + std::string(40, '.'); }

TEST(ShareMemory, SharesTheBudgetInProportion) {
  channel::DisplayBuffer a(1000, 1), b(1000, 1), c(1000, 1);
  const std::vector<BudgetedBuffer> list = {{&a, 10}, {&b, 30}, {&c, 0}};
  EXPECT_EQ(SizeTotal(list), 40);
  ShareMemory(100000, SizeTotal(list), list);
  // 100000 * 10 / 40 = 25000, and 100000 * 30 / 40 = 75000.
  EXPECT_EQ(a.ByteBudget(), 25000u);
  EXPECT_EQ(b.ByteBudget(), 75000u);
  EXPECT_EQ(c.ByteBudget(), 0u);
  // Rounded to the nearest byte.
  ShareMemory(10, 3, {{&a, 1}, {&b, 2}});
  // 10 * 1 / 3 = 3.33 becomes 3 and 10 * 2 / 3 = 6.67 becomes 7, which together still make 10.
  EXPECT_EQ(a.ByteBudget(), 3u);
  EXPECT_EQ(b.ByteBudget(), 7u);
  // Nothing to share among: every buffer gets nothing, and nothing divides by 0.
  ShareMemory(100000, 0, {{&a, 0}});
  EXPECT_EQ(a.ByteBudget(), 0u);
}

TEST(ShareMemory, ABufferOverItsNewBudgetDropsItsOldestLines) {
  channel::DisplayBuffer a(1000, 100000);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(a.AddLine(Line(i)));
  const std::uint32_t perLine = a.ByteCount() / 20;
  ShareMemory(static_cast<std::int32_t>(perLine * 5), 1, {{&a, 1}});
  EXPECT_LE(a.ByteCount(), perLine * 5);
  ASSERT_GT(a.LineCount(), 0u);
  EXPECT_EQ(a.LineText(a.LineCount() - 1), Line(19));  // the newest stays
}

// The guard on the station's counted heap, with buffers that pay there.
class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(a_.AddLine(Line(i)));
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(b_.AddLine(Line(i)));
    // Almost full: 500 bytes left, the budget what the buffers hold.
    heap_.Resize(heap_.Used() + 500);
    budget_ = static_cast<std::int32_t>(a_.ByteCount() + b_.ByteCount());
    guard_.vMembuff = &budget_;
    guard_.startMemory = 20000;
    guard_.buffers = [this] { return std::vector<BudgetedBuffer>{{&a_, 1}, {&b_, 1}}; };
    guard_.report = [this](const std::vector<std::string>& lines) { report_ = lines; };
    // Installed last, so that filling the buffers does not call the guard.
    heap_.SetErrorHandler([this](std::uint32_t s) { return guard_.Handle(heap_, s); });
  }
  void TearDown() override {
    // The handler captures this fixture and must be gone before it is destroyed. The heap outlives
    // the test, so its size is put back too.
    heap_.SetErrorHandler({});
    a_.ClearLines();
    b_.ClearLines();
    heap_.Resize(size_);
  }
  platform::Heap& heap_ = platform::TheHeap();
  std::uint32_t size_ = platform::TheHeap().Size();
  channel::DisplayBuffer a_{1000, 100000}, b_{1000, 100000};
  std::int32_t budget_ = 0;
  MemoryGuard guard_;
  std::vector<std::string> report_;
};

TEST_F(Guard, ARequestThatFitsTheBudgetLowersItUntilTheHeapGivesIt) {
  const std::uint32_t request = 1500;
  const std::int32_t before = budget_;
  EXPECT_TRUE(heap_.Allocate(request));
  EXPECT_TRUE(report_.empty());
  EXPECT_LT(budget_, before);
  // A budget lowered by 1500 or 3000 passes, one lowered by 1600 does not.
  EXPECT_EQ((before - budget_) % static_cast<std::int32_t>(request), 0);  // lowered by whole requests
  EXPECT_LT(a_.LineCount(), 60u);
  heap_.Release(request);
}

TEST_F(Guard, ARequestAboveTheWholeBudgetGetsTheReport) {
  // One byte more than the free heap and both buffers' contents together, so even empty buffers
  // could not satisfy it.
  const std::uint32_t request = static_cast<std::uint32_t>(budget_) + heap_.Free() + 1;
  EXPECT_FALSE(heap_.Allocate(request));
  ASSERT_FALSE(report_.empty());
  EXPECT_EQ(report_[0], "Fatal program error: out of memory");
  EXPECT_EQ(report_[1], "Block request  =" + std::to_string(request) + " bytes");
  EXPECT_EQ(report_[2], "Startmemsize   =20000 bytes");
  EXPECT_EQ(report_[5], "global.vMembuff=" + std::to_string(budget_) + " bytes");
  EXPECT_EQ(a_.LineCount(), 60u);  // nothing was given up for nothing
}

TEST_F(Guard, ARequestOfNothingIsANullResult) {
  EXPECT_FALSE(guard_.Handle(heap_, 0));
  EXPECT_TRUE(report_.empty());
}

}  // namespace
}  // namespace qx::core
