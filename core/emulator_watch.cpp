/*
 * Keeps the poller's registrations in step with the descriptors the emulators have at the moment.
 * A ready descriptor or a due deadline leads to Service, which runs the emulators and then calls
 * Follow, because running them may change their descriptors.
 */
#include "core/emulator_watch.h"

#include <poll.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/poller.h"
#include "tnc/emulator_port.h"
#include "toolkit/key_input.h"

namespace qx::core {

// The references are kept and the destructor still uses the poller and the input, so both must
// outlive this object.
EmulatorWatch::EmulatorWatch(platform::Poller& poller, tk::KeyInput& input, const tnc::PortTable& ports)
    : poller_(poller), input_(input), ports_(ports) {
  deadlineId_ = input_.AddDeadline([this] { return tnc::EmulatorDeadlineMs(ports_); });
  Follow();
}

EmulatorWatch::~EmulatorWatch() {
  input_.RemoveDeadline(deadlineId_);
  for (const Watch& w : watched_) poller_.Remove(w.id);
}

void EmulatorWatch::Service() {
  tnc::ServiceEmulators(ports_);
  Follow();
}

void EmulatorWatch::Tick() {
  const std::int64_t due = tnc::EmulatorDeadlineMs(ports_);
  // A negative deadline is never due.
  if (due >= 0 && due <= platform::TheClock().MonotonicMs()) {
    Service();
    return;
  }
  Follow();
}

// Service calls this from a poller callback too, so registrations can be added or removed while
// that callback is still running.
void EmulatorWatch::Follow() {
  const std::vector<int> fds = tnc::EmulatorDescriptors(ports_);
  std::erase_if(watched_, [&](const Watch& w) {
    if (std::find(fds.begin(), fds.end(), w.fd) != fds.end()) return false;
    poller_.Remove(w.id);
    return true;
  });
  for (int fd : fds) {
    if (std::any_of(watched_.begin(), watched_.end(), [fd](const Watch& w) { return w.fd == fd; })) continue;
    // Readable only: a connected socket is always writable, and the
    // emulators flush what they queue whenever they run.
    watched_.push_back({fd, poller_.Add(fd, POLLIN, [this](int, short) { Service(); })});
  }
}

std::vector<int> EmulatorWatch::Watched() const {
  std::vector<int> fds;
  for (const Watch& w : watched_) fds.push_back(w.fd);
  return fds;
}

}  // namespace qx::core
