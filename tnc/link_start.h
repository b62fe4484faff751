// Bringing the TNCs into host mode at start-up and out of it at shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tnc/port_record.h"

namespace qx::tnc {

// The start-up synchronisation of one port, with its progress words.
// False after three attempts ("Error   ") or ESC ("Gestopt ").
bool Synchronise(PortRecord& port);

struct ChannelProbe {
  PortRecord* port = nullptr;
  std::uint8_t tncChannel = 0;
};

struct LinkStart {
  std::string stationDirectory = "C:\\QX";
  // Every configured channel, in channel order.
  std::vector<ChannelProbe> channels;
  // The port buffers' and channels' own calls and unproto paths.
  std::function<void()> sendIdentities;
};

// Synchronises every port, sends the start parameter files, makes sure
// every channel exists and sends the identities. False after a fatal error
// (which does not return unless a test handler is installed).
bool StartLink(PortTable& ports, const LinkStart& start);

// Stop parameter files and "JHOST0" for every port, then the serial ports
// are closed. With exit code 5 only "ERROR" is written: the TNCs stay in
// host mode.
void StopLink(PortTable& ports, const std::string& stationDirectory, int exitCode);

}  // namespace qx::tnc
