/*
 * Checks a wait loop over file descriptors that runs a callback for each one that is ready. Pipes
 * supply the readiness: a byte sent to one end makes the other readable until it is read. Wait
 * returns the number of callbacks run, so time-outs and wake-ups both give 0.
 */
#include "platform/poller.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace qx::platform {
namespace {

// Owns both ends and closes them when the test leaves scope.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Send() { EXPECT_EQ(write(fds[1], "x", 1), 1); }
  int fds[2];
};

TEST(Poller, TimesOutAndRunsReadyCallbacks) {
  Poller poller;
  Pipe a, b;
  int aCalls = 0, bCalls = 0;
  poller.Add(a.fds[0], POLLIN, [&](int fd, short revents) {
    EXPECT_EQ(fd, a.fds[0]);
    EXPECT_NE(revents & POLLIN, 0);
    char c;
    // The byte must be read, or the pipe would stay ready and upset the later counts.
    EXPECT_EQ(read(fd, &c, 1), 1);
    ++aCalls;
  });
  const int bId = poller.Add(b.fds[0], POLLIN, [&](int, short) { ++bCalls; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(poller.Wait(50), 0);
  // The limit is 5 ms under the time-out to allow for rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  a.Send();
  EXPECT_EQ(poller.Wait(1000), 1);
  EXPECT_EQ(aCalls, 1);
  poller.SetEvents(bId, 0);
  b.Send();
  EXPECT_EQ(poller.Wait(20), 0);  // not asked for
  // The unread byte is still in the pipe, so only Remove keeps the callback from running.
  poller.SetEvents(bId, POLLIN);
  poller.Remove(bId);
  EXPECT_EQ(poller.Wait(20), 0);
  EXPECT_EQ(bCalls, 0);
}

TEST(Poller, WakeEndsAWaitFromAnotherThread) {
  Poller poller;
  poller.Wake();
  // With no time-out, a lost wake would hang here.
  EXPECT_EQ(poller.Wait(-1), 0);  // a wake before the wait counts
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    poller.Wake();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(poller.Wait(10000), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  waker.join();
  EXPECT_EQ(poller.Wait(10), 0);  // drained: no second wake-up
}

TEST(Poller, CallbacksMayChangeTheSet) {
  Poller poller;
  Pipe a, b, c;
  int bCalls = 0, cCalls = 0;
  int bId = 0;
  // a's callback removes b (ready in the same round) and removes itself.
  int aId = 0;
  aId = poller.Add(a.fds[0], POLLIN, [&](int, short) {
    poller.Remove(bId);
    poller.Remove(aId);
    // c is already readable, but a descriptor added during a round waits for the next one.
    poller.Add(c.fds[0], POLLIN, [&](int, short) { ++cCalls; });
  });
  bId = poller.Add(b.fds[0], POLLIN, [&](int, short) { ++bCalls; });
  a.Send();
  b.Send();
  c.Send();
  EXPECT_EQ(poller.Wait(1000), 1);
  EXPECT_EQ(bCalls, 0);
  EXPECT_EQ(poller.Wait(1000), 1);
  EXPECT_EQ(cCalls, 1);
}

TEST(Poller, ClosedDescriptorIsReportedOnce) {
  Poller poller;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[1]);
  close(fds[0]);
  int calls = 0;
  poller.Add(fds[0], POLLIN, [&](int, short revents) {
    EXPECT_NE(revents & POLLNVAL, 0);
    ++calls;
  });
  EXPECT_EQ(poller.Wait(100), 1);
  // The dead entry is dropped after its report; otherwise each wait would return at once.
  EXPECT_EQ(poller.Wait(20), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qx::platform
