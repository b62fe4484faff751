#include "platform/heap.h"

#include <gtest/gtest.h>

namespace qx::platform {
namespace {

TEST(Heap, CountsAndLineCost) {
  Heap heap(1000);
  EXPECT_TRUE(heap.Allocate(600));
  EXPECT_EQ(heap.Free(), 400u);
  EXPECT_EQ(heap.LargestBlock(), 400u);
  EXPECT_FALSE(heap.Allocate(401));  // no handler: plain failure
  EXPECT_EQ(heap.Used(), 600u);
  heap.Release(700);                 // never below zero
  EXPECT_EQ(heap.Used(), 0u);
  EXPECT_EQ(Heap::LineCost(0), 24u);
  EXPECT_EQ(Heap::LineCost(1), 32u);
  EXPECT_EQ(Heap::LineCost(8), 32u);
  EXPECT_EQ(Heap::LineCost(80), 104u);
  heap.Allocate(900);
  heap.Resize(500);
  EXPECT_EQ(heap.Free(), 0u);
}

TEST(Heap, HandlerFreesAndRequestIsRetried) {
  Heap heap(1000);
  ASSERT_TRUE(heap.Allocate(900));
  int calls = 0;
  heap.SetErrorHandler([&](std::uint32_t request) {
    EXPECT_EQ(request, 300u);
    ++calls;
    heap.Release(100);  // frees a little each time, like a shrinking budget
    return true;
  });
  EXPECT_TRUE(heap.Allocate(300));
  EXPECT_EQ(calls, 2);  // 200 free after one call, 300 after two
  EXPECT_EQ(heap.Used(), 1000u);

  calls = 0;
  heap.SetErrorHandler([&](std::uint32_t) {
    ++calls;
    return false;
  });
  EXPECT_FALSE(heap.Allocate(1));
  EXPECT_EQ(calls, 1);
  // A zero request fails without asking.
  EXPECT_FALSE(heap.Allocate(0));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qx::platform
