// The TFPCX kind's driver: the built-in TNC emulator of each port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/tfpcx_driver.h"
#include "tnc/port_record.h"

namespace qx::tnc {

class EmulatorDriver : public TfpcxDriver {
 public:
  explicit EmulatorDriver(std::unique_ptr<emulator::TfpcxDriver> driver) : driver_(std::move(driver)) {}
  bool Status() override { return driver_->Status(); }
  std::uint8_t Read() override { return driver_->Read(); }
  void Write(std::uint8_t b) override { driver_->Write(b); }
  emulator::TfpcxDriver& emulator() { return *driver_; }

 private:
  std::unique_ptr<emulator::TfpcxDriver> driver_;
};

// A port of the TFPCX kind on the built-in emulator around `tnc`.
std::unique_ptr<TfpcxPort> MakeEmulatorPort(std::unique_ptr<emulator::Tnc> tnc);

// Makes ports of type 0 use the built-in emulator with their emuN radio
// side; files the radio names are looked for in `stationDirectory`. A radio
// text the emulator refuses gives no driver (and the port's fatal error);
// its reason is kept for the start-up screen.
void InstallEmulatorFactory(const std::string& stationDirectory);
const std::string& LastEmulatorError();

// The built-in emulators' protocol timers and radios run only when the
// station talks to them. The station's wait also wakes at their earliest
// deadline (monotonic ms, -1: none) or when one of their radio descriptors
// is ready, and then lets them run, so acknowledgements and retries keep
// their times between two polls.
std::int64_t EmulatorDeadlineMs(const PortTable& ports);
std::vector<int> EmulatorDescriptors(const PortTable& ports);
void ServiceEmulators(const PortTable& ports);

}  // namespace qx::tnc
