// Serial ports for TNCs of kind COM. Each of the four ports keeps a receive
// and a transmit ring with the status flags below; a pump moves bytes
// between the rings and the host serial device (termios raw mode, no flow
// control) whenever the station looks at a port or sleeps in the poller.
// Port numbers outside 1..4, or of a port that is not open, do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform::serial {

constexpr int kPorts = 4;

enum StatusFlag : std::uint8_t {
  kReceiveEmpty = 0x01,
  kReceiveFull = 0x02,
  kTransmitEmpty = 0x04,
  kTransmitFull = 0x08,
  kReceiveLost = 0x10,
  kTransmitDropped = 0x20,
};

// One ring as the driver keeps it: put advances the write index and stores,
// take advances the read index and reads; the flags tell full from empty.
class Ring {
 public:
  Ring(std::uint16_t size, std::uint8_t emptyFlag, std::uint8_t fullFlag);
  // False (nothing stored) when full.
  bool Put(std::uint8_t b, std::uint8_t& status);
  // False when empty.
  bool Take(std::uint8_t& b, std::uint8_t& status);
  void Clear(std::uint8_t& status);
  // Copies up to `max` of the next bytes without taking them.
  std::size_t Peek(std::uint8_t* out, std::size_t max, std::uint8_t status) const;
  std::size_t Count(std::uint8_t status) const;
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint16_t write_ = 0;
  std::uint16_t read_ = 0;
  std::uint8_t emptyFlag_;
  std::uint8_t fullFlag_;
};

// The line settings as a UART would be programmed with them: the line
// control byte and the divisor of 115200.
struct LineSetting {
  std::uint8_t lineControl = 0x03;
  std::uint16_t divisor = 12;
};
// Baud clamped to 50..115200, divisor rounded to the nearest whole number;
// data bits outside 5..8 give 8; 2 stop bits give 0x04; parity N E O M S
// (either case), any other letter none.
LineSetting ComputeLine(std::int32_t baud, int dataBits, char parity, int stopBits);

// The words of comN_par: data bits, parity letter, stop bits, baud rate.
// A missing or unreadable word keeps the default of "8 N 1 9600".
struct LineParameters {
  int dataBits = 8;
  char parity = 'N';
  int stopBits = 1;
  std::int32_t baud = 9600;
};
LineParameters ParseLineParameters(std::string_view text);

// Puts an open terminal device into raw mode, 8 data bits, no parity, one
// stop bit, no flow control, at the standard rate nearest `baud` (0 keeps
// its speed). For programs that drive a line of their own (the standalone
// TNC emulator, a KISS TNC); false when the device is no terminal.
bool MakeRawLine(int fd, std::int32_t baud);

// The host device behind COM n (comN_dev); default /dev/ttyS<n-1>.
void SetDevice(int port, std::string path);
std::string Device(int port);

// Why the last open, look for a lost device or line setting of a port
// failed (also of a port that could not be opened).
struct PortError {
  enum Kind { kNone, kSystem, kStaleLink, kLocked, kBadBaud };
  Kind kind = kNone;
  int error = 0;    // kSystem: the errno
  long value = 0;   // kLocked: the process holding the lock; kBadBaud: the rate
};
PortError LastError(int port);

// How long the device may hold received bytes before it hands them on (a
// USB adapter's latency timer, 16 ms on FTDI by default); every wait for
// an answer allows for it. Kept across open and close.
void SetLatency(int port, int ms);
int Latency(int port);
// The time the line needs for `bytes` at the port's rate and framing.
std::int64_t LineTimeMs(int port, std::size_t bytes);

// The rates a host serial line can be set to.
bool IsSettableBaud(std::int32_t baud);

// A device is opened exclusively: its lock file is taken (see
// serial_lock.h) and other programs are kept out (TIOCEXCL). A link to a
// pseudo-terminal is followed only while the emulator that made it runs.
bool OpenPort(int port, std::uint16_t receiveSize, std::uint16_t transmitSize);
// False (the line left as it was) when the device cannot be set to `baud`
// or refuses the setting; LastError says which.
bool SetLine(int port, std::int32_t baud, int dataBits, char parity, int stopBits);
// 'I' receive, 'O' transmit, 'B' both (either case); also what the device
// itself still holds in that direction.
void ClearBuffers(int port, char which);
// Returns when every buffered byte has been handed to the device and the
// device has sent it (bounded by the line's byte time, so a dead line never
// holds the station).
void WaitTransmitted(int port);
// The next received byte without waiting; 0 when there is none.
std::uint8_t ReadByte(int port);
// Waits (sleeping) while the transmit ring is full. The bytes leave for the
// device at the next wait or status look of the port (WaitTransmitted,
// WaitReceived, Sleep, PortStatus, ClosePort). A line that takes nothing
// for longer than the ring's line time and a second is taken for dead:
// what waits in the ring is dropped, as on an unplugged line.
void WriteByte(int port, std::uint8_t b);
// Drops the byte with flag 0x20 when the transmit ring is full.
void PutByte(int port, std::uint8_t b);
std::uint8_t PortStatus(int port);
void ClosePort(int port);
void CloseAllPorts();
bool IsOpen(int port);

// True at once when a byte is in the receive ring. Otherwise sleeps in the
// station's poller until `expected` bytes are there (the rest of an answer
// whose length is known; the block's line time is added to the time-out)
// or `timeoutMs` has passed; true when a byte is there.
bool WaitReceived(int port, int timeoutMs, std::size_t expected = 1);
// Sleeps in the station's poller for `ms`, serving every descriptor
// meanwhile (the pump among them).
void Sleep(int ms);

}  // namespace qx::platform::serial
