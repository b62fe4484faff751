// One TNC port: the byte level of the host-mode link, over a serial line
// (COM) or the in-process TNC emulator (TFPCX). Everything above bytes
// (frames, answers, polling) is common and lives in host_mode.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "settings/link_config.h"

namespace qx::platform::serial {
struct PortError;
}

namespace qx::tnc {

enum PortKind : std::uint8_t { kKindNone = 0, kKindCom = 1, kKindTfpcx = 2 };
// "NONE", "COM", "TFPCX".
std::string_view KindName(std::uint8_t kind);
// Why a serial line failed, for the operator: the system's reason or the
// language file's text.
std::string PortErrorText(const platform::serial::PortError& error);

// The three functions of the resident TNC driver.
class TfpcxDriver {
 public:
  virtual ~TfpcxDriver() = default;
  virtual bool Status() = 0;          // a byte is waiting
  virtual std::uint8_t Read() = 0;    // the next byte (0 when none)
  virtual void Write(std::uint8_t b) = 0;
};

class PortRecord {
 public:
  static constexpr std::size_t kLinkTextWidth = 20;
  static constexpr std::size_t kNameWidth = 10;
  static constexpr std::size_t kParameterWidth = 8;

  virtual ~PortRecord() = default;

  virtual void SendByte(std::uint8_t b) = 0;
  virtual std::uint8_t ReceiveByte() = 0;
  virtual bool SyncTest() = 0;
  virtual void Drain() = 0;

  std::uint8_t number = 0;
  bool resyncEnabled = false;
  bool receiveFailed = false;
  std::string connectedText = "CONNECTED to";
  std::string disconnectedText = "DISCONNECTED fm";
  std::string failureText = "LINK FAILURE with";
  std::string busyText = "BUSY fm";
  std::string name;
  std::uint8_t kind = kKindNone;
  std::int32_t address = 0;
  std::string startParameters;
  std::string stopParameters;
  std::uint16_t bufferPeak = 1;
  // The last reply to "@B", which the status line shows.
  std::string freeBuffersReply;
  // The operator ended the program during a resynchronisation: the link is
  // given up and every further byte reads as 0 at once.
  bool abandoned = false;
  // The TNC channel of the frame whose answer is awaited (-1: none, after
  // raw bytes). An answer for another channel means the framing is lost.
  int askedChannel = -1;
  // A resynchronisation found the TNC again: it may have lost its power
  // and with it everything the start-up told it. Whoever set it up once
  // does so again and clears the flag.
  bool setUpNeeded = false;
  // Why the start-up could not use the port: the device and the reason
  // (empty while nothing went wrong).
  std::string device;
  std::string failure;

  // The answer just read belongs to another channel than the one asked:
  // the rest of it reads as zeros and, once the start-up synchronisation
  // has succeeded, the port resynchronises.
  void FramingLost();
  // The last SyncTest had its test byte echoed: the TNC is in terminal mode
  // and only ESC "JHOST1" brings it back, however often it is tested.
  bool TerminalEchoSeen() const { return echoSeen_; }

  // Raw bytes outside any frame (ESC "JHOST1" CR), one by one.
  void SendBytes(std::string_view bytes);
  // The waits of the synchronisation (sleeping); TFPCX does not wait.
  virtual void Pause(int ms) = 0;
  // The next `n` bytes belong to one answer (its header, or the data after
  // a count byte): a serial line waits for them as one block.
  virtual void ExpectBytes(std::size_t /*n*/) {}

 protected:
  // The four check bytes, taken straight from the driver.
  virtual std::uint8_t RawByte() = 0;
  // Whether the operator is asked (COM) during the resynchronisation.
  virtual bool LooksAtKeys() const { return true; }
  // Runs until the TNC answers "JHOST" or the operator ends the program.
  void Resynchronise();
  bool echoSeen_ = false;
};

class ComPort : public PortRecord {
 public:
  void SendByte(std::uint8_t b) override;
  std::uint8_t ReceiveByte() override;
  bool SyncTest() override;
  void Drain() override;
  void Pause(int ms) override;
  void ExpectBytes(std::size_t n) override { expected_ = n; }

  // Every wait allows for what the line needs: the line time of the bytes
  // sent and expected, and the device's receive latency (comN_latency).
  int WindowMs(int base, std::size_t sent, std::size_t expected) const;

 protected:
  std::uint8_t RawByte() override;

 private:
  // A frame went out since the last wait for its end.
  bool sent_ = false;
  std::size_t expected_ = 0;
};

class TfpcxPort : public PortRecord {
 public:
  explicit TfpcxPort(std::unique_ptr<TfpcxDriver> driver) : driver_(std::move(driver)) {}
  void SendByte(std::uint8_t b) override;
  std::uint8_t ReceiveByte() override;
  bool SyncTest() override;
  void Drain() override;
  TfpcxDriver* driver() const { return driver_.get(); }
  void Pause(int ms) override;

 protected:
  std::uint8_t RawByte() override;

 private:
  std::unique_ptr<TfpcxDriver> driver_;
};

// A port on COM n with the line of its settings. Kind COM once the test
// byte has left; NONE when the serial port is already in use or cannot be
// opened, or its line cannot be set (`failure` says why); fatal 309 when
// the byte does not leave within 500 ms.
std::unique_ptr<PortRecord> ConstructCom(int comNumber, const SerialLineConfig& line);
// A port on the in-process driver; null driver: fatal 310 (with `why`)
// unless forced, and then a port of kind NONE (nothing to talk to).
std::unique_ptr<PortRecord> ConstructTfpcx(std::int32_t forcedInterrupt, std::unique_ptr<TfpcxDriver> driver,
                                           const std::string& why = {});

// How the TFPCX kind gets its driver for a port (the emulator installs
// one); without a factory there is no driver. A factory that gives none
// says why in `why`.
using TfpcxFactory = std::unique_ptr<TfpcxDriver> (*)(const PortConfig& port, std::string* why);
void SetTfpcxFactory(TfpcxFactory factory);

// A port as the settings describe it: its kind, then number, name and
// parameter files. `line` is the serial line of a COM type.
std::unique_ptr<PortRecord> BuildPort(const PortConfig& config, const SerialLineConfig* line);

// The ports, 1..Count().
class PortTable {
 public:
  static constexpr int kMaxPorts = 4;
  // False when the table is full.
  bool Add(std::unique_ptr<PortRecord> port);
  PortRecord* Port(int n) const;
  // The name of port n; empty for a port that does not exist.
  std::string Name(int n) const;
  int Count() const { return count_; }
  void Clear();

 private:
  std::array<std::unique_ptr<PortRecord>, kMaxPorts + 1> ports_;
  int count_ = 0;
};

PortTable& ThePortTable();

}  // namespace qx::tnc
