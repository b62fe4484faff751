// The key wait: keys come from the queue (which code may push into) or from
// the terminal's bytes through the decoder. While nothing is there the idle
// hook runs; when it has no more work the wait sleeps in poll() until a key,
// a registered descriptor or the nearest deadline.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/key_decoder.h"
#include "toolkit/key_event.h"

namespace qx::platform {
class Poller;
}

namespace qx::tk {

// Where the terminal's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Fd() const = 0;
  // What can be read without blocking; `closed` is set when the terminal is gone.
  virtual std::string ReadAvailable(bool& closed) = 0;
};

class KeyInput {
 public:
  // Returns true when it has more work to do at once.
  using IdleHook = std::function<bool()>;
  // The next monotonic millisecond at which the wait must wake, or -1.
  using DeadlineHook = std::function<std::int64_t()>;

  explicit KeyInput(platform::Poller& poller);
  ~KeyInput();
  KeyInput(const KeyInput&) = delete;
  KeyInput& operator=(const KeyInput&) = delete;

  // Not owned; nullptr detaches.
  void SetSource(ByteSource* source);
  void SetIdle(IdleHook idle) { idle_ = std::move(idle); }
  const IdleHook& Idle() const { return idle_; }
  // Returns an id for RemoveDeadline.
  int AddDeadline(DeadlineHook hook);
  void RemoveDeadline(int id);
  // Runs when a read begins, so that what the last key drew is shown before
  // the idle work waits for a TNC, and before every sleep (the toolkit
  // shows the screen there).
  void SetBeforeSleep(std::function<void()> f) { beforeSleep_ = std::move(f); }
  // A key that comes from the terminal while the idle work runs (mostly
  // while it waits for a TNC's answer) is offered to this hook at once when
  // no other key is waiting before it; the hook returns true when it has
  // handled the key (editing the input line needs no TNC), and the screen
  // is shown. A key it leaves, and every key after it, waits in the queue
  // in order. Only the reads of an EagerScope offer keys, and only from
  // their own idle work, not from a read nested in it.
  using EagerHook = std::function<bool(const KeyEvent&)>;
  void SetEager(EagerHook hook) { eager_ = std::move(hook); }
  // How many keys the hook has taken so far.
  int EagerTaken() const { return eagerTaken_; }
  class EagerScope {
   public:
    explicit EagerScope(KeyInput& in) : in_(in), was_(in.eagerReads_) { in_.eagerReads_ = true; }
    ~EagerScope() { in_.eagerReads_ = was_; }
    EagerScope(const EagerScope&) = delete;
    EagerScope& operator=(const EagerScope&) = delete;

   private:
    KeyInput& in_;
    bool was_;
  };
  // Runs once when the terminal is gone.
  void SetHangup(std::function<void()> f) { hangup_ = std::move(f); }

  void Push(KeyEvent e) { Enqueue(e); }
  void Push(int code) { Enqueue({code}); }
  // Puts an event back in front, to be read next (a key that ended a drag).
  void Unread(KeyEvent e) { queue_.push_front(e); }

  // Pointer motion and releases (key::IsPointerOnly) are seen only while a
  // scope of this kind is open (a window drag). Every other reader skips
  // them: KeyWaiting does not count them and a read drops those before the
  // key it returns, so a drag that starts on a press still finds the
  // pointer's path behind it.
  class PointerScope {
   public:
    explicit PointerScope(KeyInput& in) : in_(in) { ++in_.pointerReaders_; }
    ~PointerScope() { --in_.pointerReaders_; }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

   private:
    KeyInput& in_;
  };
  // Decodes bytes as if the terminal had sent them.
  void Feed(std::string_view bytes);
  KeyDecoder& Decoder() { return decoder_; }

  // Whether a key is waiting (reads what the terminal has sent, never sleeps).
  bool KeyWaiting();
  // The key wait.
  KeyEvent Read();
  int GetKey() { return Read().code; }
  // The last event Read returned (mouse cell of a click).
  const KeyEvent& Last() const { return last_; }
  // Drops every waiting key.
  void Discard();

 private:
  void Pull();
  void TakeDecoded();
  void Enqueue(const KeyEvent& e);
  bool TakeEagerly(const KeyEvent& e);
  void RunIdle(bool& more);
  bool Visible(const KeyEvent& e) const;
  bool AnyVisible() const;
  int TimeoutMs(std::int64_t now) const;

  platform::Poller& poller_;
  ByteSource* source_ = nullptr;
  int pollId_ = -1;
  bool closed_ = false;
  KeyDecoder decoder_;
  std::vector<KeyEvent> decoded_;
  std::deque<KeyEvent> queue_;
  IdleHook idle_;
  std::vector<std::pair<int, DeadlineHook>> deadlines_;
  int nextDeadlineId_ = 1;
  std::function<void()> beforeSleep_;
  EagerHook eager_;
  bool eagerReads_ = false;  // the reads of an EagerScope
  bool eagerIdle_ = false;   // their idle work runs now
  int eagerTaken_ = 0;
  std::function<void()> hangup_;
  KeyEvent last_;
  int pointerReaders_ = 0;
};

}  // namespace qx::tk
