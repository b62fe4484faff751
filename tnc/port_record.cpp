#include "tnc/port_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/serial.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"

namespace qx::tnc {
namespace {

namespace serial = platform::serial;

// 18 BIOS ticks: about a second from the end of the frame just sent.
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRingSize = 300;
constexpr int kTestByteMs = 500;
// The windows of the synchronisation test on a line with no delay.
constexpr int kSyncWindowMs = 20;
constexpr int kConfirmWindowMs = 10;
constexpr int kCheckByteMs = 20;
// Drain: what counts as silence, and how long a TNC that never stops
// sending may hold it.
constexpr int kSilenceMs = 40;
constexpr int kLongestDrainMs = 2000;

std::int64_t NowMs() { return platform::TheClock().MonotonicMs(); }

TfpcxFactory& Factory() {
  static TfpcxFactory factory = nullptr;
  return factory;
}

void CommonPart(PortRecord& p) {
  p.connectedText = "CONNECTED to";
  p.disconnectedText = "DISCONNECTED fm";
  p.failureText = "LINK FAILURE with";
  p.busyText = "BUSY fm";
  p.bufferPeak = 1;
  p.resyncEnabled = false;
  p.kind = kKindNone;
}

}  // namespace

std::string PortErrorText(const platform::serial::PortError& e) {
  switch (e.kind) {
    case serial::PortError::kSystem: return std::strerror(e.error);
    case serial::PortError::kStaleLink: return MessageText(text::kMsgStaleLink);
    case serial::PortError::kLocked: return Fill(MessageText(text::kMsgDeviceLocked), std::to_string(e.value));
    case serial::PortError::kBadBaud: return Fill(MessageText(text::kMsgBadBaud), std::to_string(e.value));
    case serial::PortError::kNone: break;
  }
  return {};
}

std::string_view KindName(std::uint8_t kind) {
  switch (kind) {
    case kKindCom: return "COM";
    case kKindTfpcx: return "TFPCX";
    default: return "NONE";
  }
}

void PortRecord::SendBytes(std::string_view bytes) {
  for (char c : bytes) SendByte(static_cast<std::uint8_t>(c));
}

void PortRecord::FramingLost() {
  if (!resyncEnabled || receiveFailed || abandoned) return;
  receiveFailed = true;
  Resynchronise();
}

void PortRecord::Resynchronise() {
  const std::string text = Fill(MessageText(text::kMsgSynchronising), name);
  ShowCentreBar(text);
  askedChannel = -1;
  for (;;) {
    int k = 0;
    while (k < 255 && !SyncTest()) {
      ShowCentreBar(text + std::to_string(k));
      ++k;
      // A TNC in terminal mode (it lost its power, or was reset) echoes
      // the test byte; testing it 255 times would only waste a minute.
      if (echoSeen_) k = 255;
      if (!LooksAtKeys()) continue;
      if (const std::optional<int> key = TakeKey()) {
        if (*key == kKeyEnter) k = 255;
        if (*key == kKeyAltX) {
          // The TNCs stay in host mode; the shutdown skips the stop sequence.
          abandoned = true;
          receiveFailed = true;
          HideCentreBar();
          RequestShutdown(kExitDuringResync);
          return;
        }
      }
    }
    if (k >= 255) {
      ShowCentreBar(MessageText(text::kMsgResynchronising));
      Drain();
      SendByte('\r');
      Drain();
      SendBytes("\x1bJHOST1\r");
      Pause(40);
      Drain();
      continue;
    }
    ShowCentreBar(MessageText(text::kMsgSynchronised));
    SendCommand(*this, 0, "JHOST");
    Pause(100);
    static const std::uint8_t expected[4] = {0x00, 0x01, '1', 0x00};
    bool match = true;
    for (std::uint8_t e : expected) {
      if (RawByte() != e) {
        match = false;
        break;
      }
    }
    if (!match) continue;
    receiveFailed = true;
    setUpNeeded = true;
    askedChannel = -1;
    HideCentreBar();
    return;
  }
}

// --- COM -----------------------------------------------------------------

void ComPort::SendByte(std::uint8_t b) {
  serial::WriteByte(address, b);
  sent_ = true;
  receiveFailed = false;
}

int ComPort::WindowMs(int base, std::size_t sent, std::size_t expected) const {
  return base + static_cast<int>(serial::LineTimeMs(address, sent + expected)) + serial::Latency(address);
}

std::uint8_t ComPort::ReceiveByte() {
  // The time-out counts from the end of the frame just sent.
  if (sent_) serial::WaitTransmitted(address);
  sent_ = false;
  if (receiveFailed || abandoned) return 0;
  const std::size_t block = std::max<std::size_t>(1, expected_);
  if (expected_ > 0) --expected_;
  // The block's own line time is added by the wait.
  if (serial::WaitReceived(address, kAnswerTimeoutMs + serial::Latency(address), block)) return serial::ReadByte(address);
  expected_ = 0;
  if (!resyncEnabled) return 0;
  receiveFailed = true;
  Resynchronise();
  return 0;
}

bool ComPort::SyncTest() {
  // Each window counts the line time of what was sent and of what is
  // awaited, and the device's latency: a second byte may come in the
  // adapter's next packet.
  auto next = [this](int ms, std::uint8_t want) {
    return serial::WaitReceived(address, ms) && serial::ReadByte(address) == want;
  };
  echoSeen_ = false;
  askedChannel = -1;
  Drain();
  SendByte(0x01);
  if (!next(WindowMs(kSyncWindowMs, 1, 2), 0x01)) return false;
  if (!serial::WaitReceived(address, WindowMs(kSyncWindowMs, 0, 1))) {
    // The byte came back and nothing after it: an echo.
    echoSeen_ = true;
    return false;
  }
  if (serial::ReadByte(address) != 0x02) return false;
  Drain();
  SendBytes("\x01\x01\x01\x01\x01");
  if (!next(WindowMs(kConfirmWindowMs, 5, 2), 0x01) || !next(WindowMs(kConfirmWindowMs, 0, 1), 0x02)) return false;
  Drain();
  return true;
}

void ComPort::Drain() {
  // Silence is a window longer than the device may hold bytes. A TNC that
  // never stops sending gives up the drain after a while, and so does a
  // key or a stop signal, so that the operator can end the program.
  const std::int64_t giveUp = NowMs() + kLongestDrainMs;
  for (;;) {
    serial::Sleep(kSilenceMs + serial::Latency(address));
    if ((serial::PortStatus(address) & serial::kReceiveEmpty) != 0) return;
    serial::ClearBuffers(address, 'B');
    if (NowMs() >= giveUp || KeyWaiting()) return;
  }
}

void ComPort::Pause(int ms) { serial::Sleep(ms); }

std::uint8_t ComPort::RawByte() {
  // After "JHOST" (8 bytes) its answer of four.
  serial::WaitReceived(address, WindowMs(kCheckByteMs, 8, 4));
  return serial::ReadByte(address);
}

// --- TFPCX ---------------------------------------------------------------

void TfpcxPort::SendByte(std::uint8_t b) {
  if (driver_ != nullptr) driver_->Write(b);
  receiveFailed = false;
}

std::uint8_t TfpcxPort::ReceiveByte() {
  // Once an answer has failed its rest reads as 0 without a new
  // resynchronisation for every byte.
  if (receiveFailed || abandoned || driver_ == nullptr) return 0;
  if (driver_->Status()) return driver_->Read();
  if (!resyncEnabled) return 0;
  receiveFailed = true;
  Resynchronise();
  return 0;
}

bool TfpcxPort::SyncTest() {
  if (driver_ == nullptr) return false;
  askedChannel = -1;
  Drain();
  SendByte(0x01);
  const bool ok = driver_->Status() && driver_->Read() == 0x01 && driver_->Read() == 0x02;
  Drain();
  return ok;
}

void TfpcxPort::Drain() {
  while (driver_ != nullptr && driver_->Status()) driver_->Read();
}

void TfpcxPort::Pause(int) {}

std::uint8_t TfpcxPort::RawByte() { return driver_ != nullptr ? driver_->Read() : 0; }

// --- Construction --------------------------------------------------------

std::unique_ptr<PortRecord> ConstructCom(int comNumber, const SerialLineConfig& line) {
  auto port = std::make_unique<ComPort>();
  port->address = comNumber;
  CommonPart(*port);
  if (serial::IsOpen(comNumber)) {
    port->device = serial::Device(comNumber);
    port->failure = Fill(MessageText(text::kMsgComInUse), std::to_string(comNumber));
    return port;
  }
  if (!line.device.empty()) serial::SetDevice(comNumber, line.device);
  port->device = serial::Device(comNumber);
  serial::SetLatency(comNumber, line.latencyMs);
  if (!serial::OpenPort(comNumber, kRingSize, kRingSize)) {
    port->failure = PortErrorText(serial::LastError(comNumber));
    return port;
  }
  const serial::LineParameters p = serial::ParseLineParameters(line.parameters);
  if (!serial::SetLine(comNumber, p.baud, p.dataBits, p.parity, p.stopBits)) {
    port->failure = PortErrorText(serial::LastError(comNumber));
    serial::ClosePort(comNumber);
    return port;
  }
  serial::WriteByte(comNumber, 27);
  const std::int64_t deadline = NowMs() + kTestByteMs;
  while ((serial::PortStatus(comNumber) & serial::kTransmitEmpty) == 0 && NowMs() < deadline) serial::Sleep(10);
  if ((serial::PortStatus(comNumber) & serial::kTransmitEmpty) == 0) {
    LinkFatal(MessageText(text::kMsgComPortSilent) + std::to_string(comNumber));
    return port;
  }
  port->kind = kKindCom;
  return port;
}

std::unique_ptr<PortRecord> ConstructTfpcx(std::int32_t forcedInterrupt, std::unique_ptr<TfpcxDriver> driver,
                                           const std::string& why) {
  const bool found = driver != nullptr;
  auto port = std::make_unique<TfpcxPort>(std::move(driver));
  CommonPart(*port);
  port->device = std::string(KindName(kKindTfpcx));
  if (found) {
    port->kind = kKindTfpcx;
    port->address = forcedInterrupt;
  } else if (forcedInterrupt == 0) {
    LinkFatal(MessageText(text::kMsgNoEmulatorDriver) + (why.empty() ? std::string() : ": " + why));
  } else {
    // Forced, but there is no driver to talk to: the start-up stops at 308.
    port->address = forcedInterrupt;
    port->failure = why;
  }
  return port;
}

void SetTfpcxFactory(TfpcxFactory factory) { Factory() = factory; }

std::unique_ptr<PortRecord> BuildPort(const PortConfig& config, const SerialLineConfig* line) {
  std::unique_ptr<PortRecord> port;
  if (config.type >= 1 && config.type <= 4 && line != nullptr) {
    port = ConstructCom(config.type, *line);
  } else {
    std::string why;
    std::unique_ptr<TfpcxDriver> driver = Factory() != nullptr ? Factory()(config, &why) : nullptr;
    port = ConstructTfpcx(config.forcedInterrupt, std::move(driver), why);
  }
  port->number = config.number;
  port->name = cp437::Cut(config.name, PortRecord::kNameWidth);
  port->startParameters = cp437::Cut(config.startParameters, PortRecord::kParameterWidth);
  port->stopParameters = cp437::Cut(config.stopParameters, PortRecord::kParameterWidth);
  return port;
}

// --- Table ---------------------------------------------------------------

bool PortTable::Add(std::unique_ptr<PortRecord> port) {
  if (count_ >= kMaxPorts || port == nullptr) return false;
  ports_[++count_] = std::move(port);
  return true;
}

PortRecord* PortTable::Port(int n) const { return (n >= 1 && n <= count_) ? ports_[n].get() : nullptr; }

std::string PortTable::Name(int n) const {
  const PortRecord* p = Port(n);
  return p != nullptr ? p->name : std::string();
}

void PortTable::Clear() {
  for (auto& p : ports_) p.reset();
  count_ = 0;
}

PortTable& ThePortTable() {
  static PortTable table;
  return table;
}

}  // namespace qx::tnc
