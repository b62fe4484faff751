// What the settings file says about the objects of the TNC link and the
// channels: one record per serial line, port, channel and port buffer. The
// settings reader fills them in file order; the builders of the live objects
// take them from there, and at shutdown the owners put the live values back
// before the settings are written.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

// Serial line N (comN_addr, comN_par, comN_dev, comN_latency).
struct SerialLineConfig {
  static constexpr std::size_t kParametersWidth = 15;

  std::uint16_t address = 0;  // base address of the UART, shown only
  std::uint8_t irq = 0;
  std::string parameters;     // data bits, parity, stop bits, baud rate
  std::string device;         // the host serial device behind COM N
  // comN_latency: how long the device may hold received bytes (a USB
  // adapter's latency timer); every wait for the TNC allows for it.
  static constexpr int kDefaultLatencyMs = 20;
  static constexpr int kMaxLatencyMs = 1000;
  int latencyMs = kDefaultLatencyMs;

  // The defaults of COM n (1..4): 0x3F8/4, 0x2F8/3, 0x3E8/4, 0x2E8/3,
  // "/dev/ttyS<n-1>".
  static SerialLineConfig Default(int n);
};

// One TNC port (tncN, and for the emulator ForceTFPC and emuN).
struct PortConfig {
  static constexpr std::size_t kNameWidth = 10;
  static constexpr std::size_t kParameterFileWidth = 8;
  static constexpr const char* kDefaultEmulator = "sim";

  std::uint8_t number = 0;  // 1..4, the key's N
  std::uint8_t type = 0;    // 0 the built-in emulator, 1..4 that COM port
  std::string name;
  std::string startParameters;
  std::string stopParameters;
  std::int32_t forcedInterrupt = 0;         // ForceTFPC, type 0 only
  std::string emulator = kDefaultEmulator;  // emuN: the emulator's radio side, type 0 only

  bool operator==(const PortConfig&) const = default;
};

// One channel (chanNN).
struct ChannelConfig {
  static constexpr std::size_t kCallWidth = 9;

  std::uint8_t number = 0;  // 1..4, also its ContentCode
  std::uint8_t port = 0;
  std::uint8_t tncChannel = 0;
  std::string myCall;
  std::int32_t sizeItem = 0;           // the channel buffer
  std::int32_t inputLineSizeItem = 0;  // its input line
  std::uint8_t packetLength = 1;       // 1..255
  bool nodeChannel = false;
  bool logOnConnect = false;
  std::uint8_t flags = 0;  // F1..F8, bit n-1 is flag n
  int keyLine = 0;         // the key's line in the settings file, for its errors; 0 when not read from it

  bool operator==(const ChannelConfig&) const = default;
};

// One port buffer (monitorN); its ContentCode is 100 + number.
struct MonitorConfig {
  static constexpr std::size_t kCallWidth = 9;
  static constexpr std::size_t kRemoteWidth = 80;

  std::uint8_t number = 0;  // the port's number
  std::int32_t sizeItem = 0;
  std::int32_t inputLineSizeItem = 0;
  bool compress = false;
  bool decode = false;
  bool showRaw = false;
  std::string myCall;      // upper case
  std::string remoteCall;  // upper case, the rest of the line

  bool operator==(const MonitorConfig&) const = default;
};

}  // namespace qx
