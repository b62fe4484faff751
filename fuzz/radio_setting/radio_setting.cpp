// The emuN setting comes from the operator's settings file: any text must
// parse or fail with a reason, what parses stays within its ranges, and a
// simulated channel's station file is only ever taken from the station
// directory.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "emulator/kiss.h"
#include "emulator/radio_setting.h"
#include "fuzz/support/temp_drive.h"

namespace {

using qx::emulator::RadioSetting;

bool KnownBaud(int baud) {
  for (int r : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    if (r == baud) return true;
  return false;
}

void CheckKissSide(const RadioSetting& s) {
  if (s.kissPort < 0 || s.kissPort > qx::emulator::kiss::kMaxPort) std::abort();
  if (s.airBitRate != 0 && (s.airBitRate < 50 || s.airBitRate > 1000000)) std::abort();
}

void CheckPort(int port) {
  if (port < 1 || port > 65535) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    // A station file outside the station directory that must never be read:
    // reading it would fail with this unknown kind.
    qx::fuzzing::PutFile("OUTSIDE.SIM", "outside\r\n");
    qx::fuzzing::PutFile("QX/STATIONS.SIM", "channel bitrate 0\r\nmailbox DB0BOX\r\n");
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  RadioSetting s;
  std::string error;
  if (!qx::emulator::ParseRadioSetting(text, &s, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  switch (s.kind) {
    case RadioSetting::Kind::kSim: {
      if (s.file.find_first_of(" \t\r\n") != std::string::npos) std::abort();
      // Building it opens no socket or device, so it can run here.
      qx::emulator::RadioContext context;
      std::unique_ptr<qx::emulator::Radio> radio = qx::emulator::MakeRadio(s, context, &error);
      if (!radio && error.empty()) std::abort();
      if (error.find("unknown kind \"outside\"") != std::string::npos) std::abort();
      break;
    }
    case RadioSetting::Kind::kKissTcp:
      CheckKissSide(s);
      CheckPort(s.port);
      if (s.host.empty()) std::abort();
      break;
    case RadioSetting::Kind::kKissSerial:
      CheckKissSide(s);
      if (!KnownBaud(s.baud) || s.device.empty()) std::abort();
      break;
    case RadioSetting::Kind::kAxudp:
      CheckPort(s.localPort);
      CheckPort(s.port);
      if (s.host.empty()) std::abort();
      break;
  }
  return 0;
}
