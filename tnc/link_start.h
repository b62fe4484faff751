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

// The start of the link in its three phases, which the start-up runs as
// steps of their own (the timer tick comes between the first two): every
// port synchronised; the start parameter files sent; every channel probed
// and the identities sent. Each is false after a fatal error (which does
// not return unless a test handler is installed).
bool SynchronisePorts(PortTable& ports);
bool SendStartParameters(PortTable& ports, const std::string& stationDirectory);
bool ProbeChannels(const LinkStart& start);
// All three in a row.
bool StartLink(PortTable& ports, const LinkStart& start);

// Stop parameter files and "JHOST0" for every port, then the serial ports
// are closed. With exit code 5 only "ERROR" is written: the TNCs stay in
// host mode. False when a stop parameter file could not be sent.
bool StopLink(PortTable& ports, const std::string& stationDirectory, int exitCode);

}  // namespace qx::tnc
