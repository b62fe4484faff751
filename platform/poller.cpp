#include "platform/poller.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qx::platform {

Poller::Poller() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
}

Poller::~Poller() {
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
}

int Poller::Add(int fd, short events, Callback callback) {
  const int id = nextId_++;
  entries_.push_back({id, fd, events, std::move(callback)});
  return id;
}

void Poller::SetEvents(int id, short events) {
  for (Entry& e : entries_) {
    if (e.id == id) e.events = events;
  }
}

void Poller::Remove(int id) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                 entries_.end());
}

void Poller::Wake() {
  if (wakeWrite_ < 0) return;
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing more is needed.
  while (write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
  }
}

int Poller::Wait(int timeoutMs) {
  // The set is taken before polling: callbacks may add or remove entries.
  std::vector<pollfd> fds;
  std::vector<int> ids;
  fds.reserve(entries_.size() + 1);
  ids.reserve(entries_.size());
  for (const Entry& e : entries_) {
    if (e.fd < 0) continue;
    fds.push_back({e.fd, e.events, 0});
    ids.push_back(e.id);
  }
  const std::size_t wakeIndex = fds.size();
  if (wakeRead_ >= 0) fds.push_back({wakeRead_, POLLIN, 0});

  const int n = poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs);
  if (n <= 0) return 0;  // time-out or a signal: the caller looks at its deadlines again

  if (wakeRead_ >= 0 && fds[wakeIndex].revents != 0) {
    char drain[64];
    while (read(wakeRead_, drain, sizeof drain) > 0) {
    }
  }
  int ran = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const short revents = fds[i].revents;
    if (revents == 0) continue;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == ids[i]; });
    if (it == entries_.end()) continue;  // removed by an earlier callback
    if ((revents & POLLNVAL) != 0) {
      // A descriptor closed under us would wake every poll: report it once
      // and stop watching it.
      it->fd = -1;
    }
    Callback callback = it->callback;  // the entry may go while it runs
    ++ran;
    if (callback) callback(fds[i].fd, revents);
  }
  return ran;
}

Poller& ThePoller() {
  static Poller poller;
  return poller;
}

}  // namespace qx::platform
