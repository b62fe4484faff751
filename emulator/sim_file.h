// The simulated-station file: a small text file that describes a simulated
// channel and the scripted stations on it. One line per item:
//
//   channel bitrate 1200 delay 50 loss 2 seed 7
//   beacon DB0ABC every 10 to BEACON via WIDE1-1 text DB0ABC digipeater
//   digi DB0ABC alias WIDE1-1
//   mailbox DB0BOX text Welcome to the DB0BOX mailbox
//   pwmailbox DB0PW key cxgasbqmtz login PW text Members only
//   chat DL2XYZ target * every 15 after 60 text Hello!|How are you?|73
//   file DL3FIL every 30 name REPORT.BIN size 2000
//   sevenplus DL4SEV every 60 name PICTURE
//   dialogue DL1TST target * after 5 via WIDE1-1 script TEST1.DLG log TEST1.LOG
//   listener DL9EAR log HEARD.LOG
//
// "#" starts a comment line; "text" takes the rest of the line.
#pragma once

#include <string>
#include <vector>

#include "emulator/sim_channel.h"
#include "emulator/sim_station.h"

namespace qx::emulator {

struct SimFile {
  SimChannelConfig channel;
  std::vector<SimStationConfig> stations;
};

// False with "line N: why" in `error` for the first bad line.
bool ParseSimFile(const std::vector<std::string>& lines, SimFile* out, std::string* error);

// A channel with the file's stations on it.
std::shared_ptr<SimChannel> BuildSimChannel(const SimFile& file);

}  // namespace qx::emulator
