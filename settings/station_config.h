// The values of the settings file that belong to objects other than the
// settings record (acoustic signals, message display, heard list, spy,
// station-wide buffers, serial lines, ports, channels, port buffers). They
// are held here from the reading of the settings until the objects are
// built, and collected here again from the live objects before writing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/link_config.h"

namespace qx {

struct StationConfig {
  static constexpr int kSerialLines = 4;
  static constexpr int kSpySlots = 10;
  static constexpr std::size_t kAutoSpyCalls = 25;
  static constexpr std::size_t kAutoSpyWidth = 6;
  static constexpr std::uint16_t kLastMinute = 1439;

  // Acoustic signals.
  std::uint16_t Audio = 0;  // event mask
  std::uint8_t AudioMode = 0;
  std::uint16_t AudioFrom = 0;  // quiet window, minutes since midnight
  std::uint16_t AudioTo = 0;

  // Message display: 1 = typed line, other = popup; ticks a notice stays.
  std::uint8_t MsgBar = 1;
  std::uint8_t MsgWait = 54;

  // Heard list.
  std::int32_t mheard_time = 0;
  std::array<bool, 3> mheard_signal{};  // heard again, heard first, gone
  std::int32_t size_heard = 0;

  // Spy.
  std::array<std::int32_t, kSpySlots> SizeSpy{};
  std::vector<std::string> AutoSpy;  // without SSID, upper case, 6 characters

  // Station-wide buffers and the console.
  std::int32_t size_all = 0;
  std::int32_t size_iotx = 0;
  std::int32_t size_io = 0;
  std::int32_t size_log = 10;
  std::uint8_t io_com = 0;

  // The TNC link, in file order.
  std::int32_t ForceTFPC = 0;
  std::array<SerialLineConfig, kSerialLines> serialLines{
      SerialLineConfig::Default(1), SerialLineConfig::Default(2), SerialLineConfig::Default(3),
      SerialLineConfig::Default(4)};
  std::vector<PortConfig> ports;
  std::vector<ChannelConfig> channels;
  std::vector<MonitorConfig> monitors;
};

}  // namespace qx
