// Channels as the tests, fuzz targets and benchmarks build them: channel n
// on TNC channel n of a port, in the station's channel table.
#pragma once

#include <cstdint>
#include <string>

#include "channel/channel_table.h"
#include "settings/link_config.h"

namespace qx::testing {

inline ChannelConfig ChannelOn(int number, int port = 1, const std::string& call = "DL1ABC", int lines = 50,
                               int packetLength = 255) {
  ChannelConfig c;
  c.number = static_cast<std::uint8_t>(number);
  c.port = static_cast<std::uint8_t>(port);
  c.tncChannel = static_cast<std::uint8_t>(number);
  c.myCall = call;
  c.sizeItem = lines;
  c.packetLength = static_cast<std::uint8_t>(packetLength);
  return c;
}

// The channel built into the table; null when the table refused it.
inline channel::ChannelRecord* BuildChannel(const ChannelConfig& c, int portCount = 1) {
  if (!channel::TheChannelTable().Build(c, portCount)) return nullptr;
  return channel::TheChannelTable().Channel(c.number);
}

}  // namespace qx::testing
