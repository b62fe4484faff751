// The TFPCX kind's driver: the built-in TNC emulator of each port.
#pragma once

#include <memory>
#include <string>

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

// Makes ports of type 0 use the built-in emulator with their emuN radio
// side; files the radio names are looked for in `stationDirectory`. A radio
// text the emulator refuses gives no driver (and the port's fatal error);
// its reason is kept for the start-up screen.
void InstallEmulatorFactory(const std::string& stationDirectory);
const std::string& LastEmulatorError();

}  // namespace qx::tnc
