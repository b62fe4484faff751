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

std::unique_ptr<TfpcxDriver> MakeDriver(const PortConfig& port) {
  emulator::RadioContext context;
  context.stationDirectory = Directory();
  std::string error;
  auto driver = emulator::TfpcxDriver::Create(port.emulator, context, &error);
  if (driver == nullptr) {
    Error() = error;
    return nullptr;
  }
  return std::make_unique<EmulatorDriver>(std::move(driver));
}

}  // namespace

void InstallEmulatorFactory(const std::string& stationDirectory) {
  Directory() = stationDirectory;
  SetTfpcxFactory(&MakeDriver);
}

const std::string& LastEmulatorError() { return Error(); }

}  // namespace qx::tnc
