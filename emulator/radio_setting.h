// The radio side of a port, as the settings key emuN names it:
//   "sim"                           the simulated channel (the default)
//   "sim FILE"                      ... with the stations of FILE
//   "kiss-tcp HOST:PORT [BITRATE] [kiss-port N]"  a KISS modem on TCP
//   "kiss-serial DEVICE BAUD [BITRATE] [kiss-port N]"  a KISS TNC on a serial line
//   "axudp LOCALPORT HOST:PORT"     AX.25 over UDP
// BITRATE is the modem's rate on the air (1200; 0 = unknown), from which the
// link timers learn how long queued frames take to go out; N the modem's
// radio channel (KISS port 0..15, default 0).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "emulator/radio.h"

namespace qx::emulator {

struct RadioSetting {
  enum class Kind { kSim, kKissTcp, kKissSerial, kAxudp };
  Kind kind = Kind::kSim;
  std::string file;    // sim: station file ("" = none)
  std::string host;    // kiss-tcp, axudp
  int port = 0;
  std::string device;  // kiss-serial
  int baud = 9600;
  int airBitRate = 1200;  // kiss-tcp, kiss-serial
  int kissPort = 0;       // kiss-tcp, kiss-serial
  int localPort = 0;   // axudp
};

bool ParseRadioSetting(std::string_view text, RadioSetting* setting, std::string* error);

// Where "sim FILE" looks: in the station directory (a DOS path, the file a
// plain name there), or, for the standalone program, a host path as given.
struct RadioContext {
  std::string stationDirectory = "C:\\QX";
  bool hostPaths = false;
};

std::unique_ptr<Radio> MakeRadio(const RadioSetting& setting, const RadioContext& context, std::string* error);

}  // namespace qx::emulator
