/*
 * Exercises a display buffer's eviction by line count and byte budget, its charges to the shared
 * heap, and the global redraw flag.
 */
#include <string>

#include "channel/display_buffer.h"
#include "gtest/gtest.h"
#include "platform/heap.h"

namespace qx::channel {
namespace {

TEST(DisplayBuffer, LineAndByteLimitsPaidOnTheHeap) {
  // Other code may hold heap memory already, so only differences from this reading are compared.
  const std::uint32_t before = platform::TheHeap().Used();
  {
    DisplayBuffer b(3, 10000);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(b.AddLine("\x65line " + std::to_string(i)));
    EXPECT_EQ(b.LineCount(), 3u);
    EXPECT_EQ(b.LineText(0), "\x65line 2");  // the oldest went
    EXPECT_EQ(platform::TheHeap().Used() - before, b.ByteCount());
    EXPECT_EQ(b.ByteCount(), 3 * platform::Heap::LineCost(7));
    // Lower limits trim at once: ten lines would fit, but the bytes pay for two.
    b.SetLimits(10, 2 * platform::Heap::LineCost(7));
    EXPECT_EQ(b.LineCount(), 2u);
    EXPECT_TRUE(b.AddLine(std::string(1, '\x65') + std::string(200, 'x')));
    ASSERT_NE(b.LastLine(), nullptr);
    EXPECT_EQ(b.LastLine()->size(), 81u);  // kind byte and 80 characters
    EXPECT_EQ(b.LineCount(), 1u);          // alone over the budget, it stays
  }
  EXPECT_EQ(platform::TheHeap().Used(), before);  // every line paid back
}

TEST(DisplayBuffer, NewTextRaisesRedraw) {
  DisplayBuffer b;
  // The flag outlives any buffer, so it is cleared first.
  RedrawNeeded() = false;
  b.MarkNewText(false);
  EXPECT_FALSE(RedrawNeeded());
  b.MarkNewText(true);
  EXPECT_TRUE(RedrawNeeded());
}

}  // namespace
}  // namespace qx::channel
