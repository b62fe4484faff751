// What the status line shows of the TNC link and the station: the free
// buffers of each port (its answer to "@B") and the flags and memory
// figures. The link fills LinkFigures; the core fills StatusFigures.
#pragma once

#include <cstdint>
#include <string>

namespace qx::screen {

class LinkFigures {
 public:
  virtual ~LinkFigures() = default;
  virtual int PortCount() const = 0;
  virtual std::string PortName(int port) const = 0;
  // The port's reply to "@B" on TNC channel 0 as the idle pass last read
  // it: drawing never waits for a TNC.
  virtual std::string FreeBuffersReply(int port) = 0;
  // The port's highest free-buffer count seen so far (starts at 1).
  virtual std::uint16_t BufferPeak(int port) const = 0;
  virtual void SetBufferPeak(int port, std::uint16_t peak) = 0;
};

struct StatusFigures {
  bool detectBin = false;
  bool detect7p = false;
  bool operatorAway = false;
  std::uint32_t freeHeapBytes = 0;
  // The memory guard's remaining budget is below half of the free memory
  // measured at start.
  bool memoryLow = false;
  std::int64_t freeDiskKb = 0;
};

// The reply to "@B" read as a decimal number: its leading digits, 0 when
// there are none, at most 65535.
std::uint16_t FreeBufferCount(const std::string& reply);

}  // namespace qx::screen
