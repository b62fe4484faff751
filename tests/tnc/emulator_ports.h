// A built-in emulator TNC with four channels on a simulated channel, as a
// port of the station (or of the test that plays the far station's host).
#pragma once

#include <memory>

#include "emulator/sim_channel.h"
#include "emulator/tnc.h"
#include "tnc/emulator_port.h"

namespace qx::testing {

inline std::unique_ptr<tnc::TfpcxPort> EmulatorPort(const std::shared_ptr<emulator::SimChannel>& air, const char* call) {
  emulator::TncConfig config;
  config.channels = 4;
  config.call = call;
  return tnc::MakeEmulatorPort(std::make_unique<emulator::Tnc>(config, emulator::SimChannel::Attach(air)));
}

}  // namespace qx::testing
