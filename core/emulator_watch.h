// Lets the built-in emulators' radio sides wake the station: their sockets
// and serial lines are registered with the key wait's poller, so a frame
// from a software modem is taken in at once, and their timers become a
// deadline of the wait, so retries and acknowledgements keep their times
// while the station sleeps.
#pragma once

#include <cstdint>
#include <vector>

namespace qx::platform {
class Poller;
}
namespace qx::tk {
class KeyInput;
}
namespace qx::tnc {
class PortTable;
}

namespace qx::core {

class EmulatorWatch {
 public:
  EmulatorWatch(platform::Poller& poller, tk::KeyInput& input, const tnc::PortTable& ports);
  ~EmulatorWatch();
  EmulatorWatch(const EmulatorWatch&) = delete;
  EmulatorWatch& operator=(const EmulatorWatch&) = delete;

  // Runs the emulators when their deadline has come, then follows their
  // descriptors (a KISS link that reconnects gets a new one). Called at
  // every idle call.
  void Tick();
  // The descriptors registered now (for tests).
  std::vector<int> Watched() const;

 private:
  struct Watch {
    int fd;
    int id;
  };
  void Service();
  void Follow();

  platform::Poller& poller_;
  tk::KeyInput& input_;
  const tnc::PortTable& ports_;
  std::vector<Watch> watched_;
  int deadlineId_ = -1;
};

}  // namespace qx::core
