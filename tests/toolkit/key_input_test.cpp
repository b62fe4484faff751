#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

#include "toolkit/key_codes.h"
#include "toolkit/key_input.h"
#include "toolkit_fixture.h"

namespace qx::tk {
namespace {

// A pipe standing in for the terminal.
class PipeSource : public ByteSource {
 public:
  PipeSource() { EXPECT_EQ(pipe(fds_), 0); }
  ~PipeSource() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int Fd() const override { return fds_[0]; }
  std::string ReadAvailable(bool& closed) override {
    struct pollfd p{fds_[0], POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return {};  // like a terminal: never block
    char buf[256];
    const ssize_t n = read(fds_[0], buf, sizeof buf);
    if (n <= 0) closed = true;
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  void Type(const std::string& s) { ASSERT_EQ(write(fds_[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  void Hangup() {
    close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

class KeyWaitTest : public ToolkitTest {};

TEST_F(KeyWaitTest, IdleRunsUntilWorkIsDoneThenTheWaitSleepsUntilTheTerminalSpeaks) {
  PipeSource term;
  KeyInput& in = tk.Input();
  in.SetSource(&term);
  int idleCalls = 0;
  in.SetIdle([&] {
    ++idleCalls;
    if (idleCalls == 3) term.Type("\x1b[A");  // the key arrives while the idle works
    return idleCalls < 3;                      // more work for the first two calls
  });
  EXPECT_EQ(in.Read().code, key::kUp);
  EXPECT_EQ(idleCalls, 3);
}

TEST_F(KeyWaitTest, KeysTypedDuringTheIdleWorkAreTakenAtOnceUntilOneMustWait) {
  PipeSource term;
  KeyInput& in = tk.Input();
  in.SetSource(&term);
  std::string taken;
  int shown = 0;
  in.SetBeforeSleep([&] { ++shown; });
  in.SetEager([&](const KeyEvent& e) {
    if (e.code < 'a' || e.code > 'z') return false;
    taken += static_cast<char>(e.code);
    return true;
  });
  int idleCalls = 0;
  in.SetIdle([&] {
    if (++idleCalls == 1) {
      // Typed while the idle work waits for a TNC: the wait's poll reads it.
      term.Type("ab\rcd");
      const int before = shown;
      EXPECT_TRUE(in.KeyWaiting());
      EXPECT_EQ(taken, "ab");
      EXPECT_EQ(shown, before + 2);  // each taken key is shown at once
    }
    return false;
  });
  {
    KeyInput::EagerScope scope(in);
    EXPECT_EQ(in.GetKey(), '\r');
    // Keys behind the one that waited keep their order.
    EXPECT_EQ(in.GetKey(), 'c');
    EXPECT_EQ(in.GetKey(), 'd');
  }
  EXPECT_EQ(taken, "ab");

  // Outside the scope, and in a read nested in the idle work, nothing is
  // offered.
  in.SetIdle([&] {
    term.Type("x");
    return false;
  });
  EXPECT_EQ(in.GetKey(), 'x');
  bool inDialog = false;
  in.SetIdle([&] {
    if (inDialog) {
      term.Type("y");
      return false;
    }
    inDialog = true;
    EXPECT_EQ(in.GetKey(), 'y');  // a dialog opened by the idle work
    inDialog = false;
    term.Type("zZ");
    EXPECT_TRUE(in.KeyWaiting());  // the idle work's next wait reads them
    return false;
  });
  {
    KeyInput::EagerScope scope(in);
    EXPECT_EQ(in.GetKey(), 'Z');  // z taken in the idle work, Z refused
  }
  EXPECT_EQ(taken, "abz");
}

TEST_F(KeyWaitTest, PushedKeysComeFirstInOrderAndIdleMayPushToo) {
  KeyInput& in = tk.Input();
  in.Push(key::kEnter);
  in.Push(key::kTab);
  EXPECT_EQ(in.GetKey(), key::kEnter);
  EXPECT_EQ(in.GetKey(), key::kTab);
  in.SetIdle([&] {
    in.Push({key::kMouseLeft, 4, 9});
    return false;
  });
  EXPECT_EQ(in.Read(), (KeyEvent{key::kMouseLeft, 4, 9}));
  EXPECT_EQ(in.Last().x, 4);
  in.Push('a');
  in.Discard();
  EXPECT_FALSE(in.KeyWaiting());
}

TEST_F(KeyWaitTest, PointerMotionAndReleasesReachOnlyADrag) {
  KeyInput& in = tk.Input();
  in.Feed("\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<32;7;5M\x1b[<0;7;5m");
  EXPECT_EQ(in.Read(), (KeyEvent{key::kMouseLeft, 5, 5}));
  // Nobody drags: what is left is no key, and a key read drops it.
  EXPECT_FALSE(in.KeyWaiting());
  in.Push('a');
  EXPECT_EQ(in.Read().code, 'a');
  {
    KeyInput::PointerScope drag(in);
    EXPECT_FALSE(in.KeyWaiting());
    in.Feed("\x1b[<32;8;5M\x1b[<32;9;6M\x1b[<0;9;6m");
    // A run of motion is its last place.
    EXPECT_EQ(in.Read(), (KeyEvent{key::kPointerMotion, 9, 6}));
    EXPECT_EQ(in.Read(), (KeyEvent{key::kPointerRelease, 9, 6}));
    in.Push({key::kPointerRelease, 1, 1});
  }
  EXPECT_FALSE(in.KeyWaiting());
  in.Push(key::kEnter);
  EXPECT_EQ(in.Read().code, key::kEnter);
}

TEST_F(KeyWaitTest, DeadlinesWakeTheWaitAndALoneEscArrivesAfterItsWait) {
  PipeSource term;
  KeyInput& in = tk.Input();
  in.SetSource(&term);
  // The fake clock moves on only when the wait has slept: each idle call
  // advances it, so a deadline ahead makes the wait time out, not hang.
  const std::int64_t start = clock.MonotonicMs();
  int wakes = 0;
  const int id = in.AddDeadline([&] { return start + 5; });
  in.SetIdle([&] {
    ++wakes;
    clock.AdvanceMs(10);
    if (wakes == 2) term.Type("\x1b");
    return false;
  });
  EXPECT_EQ(in.Read().code, key::kEsc);
  EXPECT_GE(wakes, 3);
  in.RemoveDeadline(id);
}

TEST_F(KeyWaitTest, AHungUpTerminalIsLetGoOnce) {
  PipeSource term;
  KeyInput& in = tk.Input();
  in.SetSource(&term);
  int hangups = 0;
  in.SetHangup([&] {
    ++hangups;
    in.Push(key::Alt('x'));
  });
  term.Hangup();
  EXPECT_EQ(in.GetKey(), 301);
  EXPECT_EQ(hangups, 1);
}

}  // namespace
}  // namespace qx::tk
