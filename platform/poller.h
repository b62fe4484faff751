// The one place the station sleeps: poll() over every registered descriptor
// (keyboard, serial lines, emulator sockets) until one is ready or the
// caller's deadline passes. Nothing in the station spins.
#pragma once

#include <functional>
#include <vector>

namespace qx::platform {

class Poller {
 public:
  using Callback = std::function<void(int fd, short revents)>;

  Poller();
  ~Poller();
  Poller(const Poller&) = delete;
  Poller& operator=(const Poller&) = delete;

  // Registers `fd` for `events` (POLLIN, POLLOUT); returns an id for Remove.
  int Add(int fd, short events, Callback callback);
  void SetEvents(int id, short events);
  void Remove(int id);

  // Sleeps up to `timeoutMs` (-1: no limit) until a registered descriptor is
  // ready or Wake() is called, runs the callbacks of the ready ones and
  // returns their number (0 on time-out or wake-up).
  int Wait(int timeoutMs);
  // Makes a running or the next Wait() return at once.
  void Wake();

 private:
  struct Entry {
    int id;
    int fd;
    short events;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

Poller& ThePoller();

}  // namespace qx::platform
