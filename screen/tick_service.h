// The timer tick of the station: wherever the station waits, the handlers
// registered here run once for every BIOS tick (about 18.2 a second) that
// has passed, in registration order. The message line, the tone queue and
// the watchdog register at start; the intro fade and the screensaver
// register for their own time on top of them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qx::tk {
class Toolkit;
}

namespace qx::screen {

class TickService {
 public:
  using Handler = std::function<void()>;
  // Whether the handler has work on the next tick; a handler without one
  // always has. While no handler has work the waits do not wake per tick.
  using Busy = std::function<bool()>;
  using Sleeper = std::function<void(int ms)>;

  TickService();
  ~TickService();
  TickService(const TickService&) = delete;
  TickService& operator=(const TickService&) = delete;

  // Returns an id for Unregister; 0 for an empty handler.
  int Register(Handler handler, Busy busy = {});
  // Safe from inside a handler: the handler does not run again.
  void Unregister(int id);
  bool Registered(int id) const;
  int Handlers() const;

  // Runs the handlers for every tick since the last call and returns the
  // number of ticks run.
  int RunDue();
  // Monotonic millisecond at which the next tick falls due, or -1 while no
  // handler has work.
  std::int64_t NextTickMs() const;
  bool AnyBusy() const;

  // The wait of code that must let time pass (fade rounds): sleeps in
  // poll() until the monotonic millisecond `untilMs`, running the ticks.
  void WaitUntil(std::int64_t untilMs);
  // Until the BIOS count has grown by `ticks`.
  void WaitTicks(int ticks);
  // How WaitUntil sleeps; tests advance a fake clock instead.
  void SetSleeper(Sleeper sleeper) { sleeper_ = std::move(sleeper); }
  // Runs after handlers ran (the toolkit shows what they drew).
  void SetAfterTicks(std::function<void()> f) { afterTicks_ = std::move(f); }

  // Lets the toolkit's key wait run the ticks and wake for them; the
  // screen is shown after every tick that ran.
  void AttachTo(tk::Toolkit& tk);
  void Detach();

  // Ticks run since construction.
  std::uint64_t TickCount() const { return count_; }
  // Forgets the ticks that passed so far (after a long blocking job).
  void Resync();

 private:
  struct Entry {
    int id;
    Handler handler;
    Busy busy;
    bool removed;
  };
  void RunOneTick();
  void Compact();
  std::int64_t NextBoundaryMs() const;
  void Sleep(std::int64_t ms);

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int running_ = 0;
  std::uint32_t lastBios_ = 0;
  std::int64_t lastMono_ = 0;
  std::uint64_t count_ = 0;
  Sleeper sleeper_;
  std::function<void()> afterTicks_;
  tk::Toolkit* attached_ = nullptr;
  std::uint64_t attachedSerial_ = 0;
  int deadlineId_ = -1;
};

// The station's tick service.
TickService& TheTicks();

}  // namespace qx::screen
