/*
 * Connects ports of the TFPCX kind to the built-in emulator. InstallEmulatorFactory registers
 * MakeDriver, which builds a driver from a port's configuration; the deadline, descriptor and
 * service functions then walk the port table and reach each emulator through its driver.
 */
#include "tnc/emulator_port.h"

namespace qx::tnc {
namespace {

std::string& Directory() {
  static std::string dir = "C:\\QX";
  return dir;
}
std::string& Error() {
  static std::string error;
  return error;
}

// On failure the bare reason is kept for LastEmulatorError, while the caller's text gets the port
// in front, as in "emu2: " and the reason. A later success does not clear the kept reason.
std::unique_ptr<TfpcxDriver> MakeDriver(const PortConfig& port, std::string* why) {
  emulator::RadioContext context;
  context.stationDirectory = Directory();
  std::string error;
  auto driver = emulator::TfpcxDriver::Create(port.emulator, context, &error);
  if (driver == nullptr) {
    Error() = error;
    if (why != nullptr) *why = "emu" + std::to_string(port.number) + ": " + error;
    return nullptr;
  }
  return std::make_unique<EmulatorDriver>(std::move(driver));
}

// Ports of another kind, without a driver or with a different driver are skipped.
template <typename F>
void ForEachEmulator(const PortTable& ports, F f) {
  for (int n = 1; n <= ports.Count(); ++n) {
    auto* port = dynamic_cast<TfpcxPort*>(ports.Port(n));
    auto* driver = port != nullptr ? dynamic_cast<EmulatorDriver*>(port->driver()) : nullptr;
    if (driver != nullptr) f(driver->emulator());
  }
}

}  // namespace

std::int64_t EmulatorDeadlineMs(const PortTable& ports) {
  std::int64_t earliest = -1;
  ForEachEmulator(ports, [&](emulator::TfpcxDriver& d) {
    const std::int64_t t = d.NextDeadlineMs();
    // A negative deadline means none, so -1, 500 and 200 give 200; with no deadline at all the
    // result stays -1.
    if (t >= 0 && (earliest < 0 || t < earliest)) earliest = t;
  });
  return earliest;
}

std::vector<int> EmulatorDescriptors(const PortTable& ports) {
  std::vector<int> fds;
  ForEachEmulator(ports, [&](emulator::TfpcxDriver& d) {
    if (d.Descriptor() >= 0) fds.push_back(d.Descriptor());
  });
  return fds;
}

void ServiceEmulators(const PortTable& ports) {
  ForEachEmulator(ports, [](emulator::TfpcxDriver& d) { d.tnc().Service(); });
}

void InstallEmulatorFactory(const std::string& stationDirectory) {
  // Stored before the factory is registered, so a driver made from then on looks in this
  // directory.
  Directory() = stationDirectory;
  SetTfpcxFactory(&MakeDriver);
}

const std::string& LastEmulatorError() { return Error(); }

std::unique_ptr<TfpcxPort> MakeEmulatorPort(std::unique_ptr<emulator::Tnc> tnc) {
  auto port = std::make_unique<TfpcxPort>(
      std::make_unique<EmulatorDriver>(std::make_unique<emulator::TfpcxDriver>(std::move(tnc))));
  port->kind = kKindTfpcx;
  return port;
}

}  // namespace qx::tnc
