#include "tnc/port_record.h"

#include <algorithm>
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

void PortRecord::Resynchronise() {
  const std::string text = Fill(MessageText(text::kMsgSynchronising), name);
  ShowCentreBar(text);
  for (;;) {
    int k = 0;
    while (k < 255 && !SyncTest()) {
      ShowCentreBar(text + std::to_string(k));
      ++k;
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

std::uint8_t ComPort::ReceiveByte() {
  // The time-out counts from the end of the frame just sent.
  if (sent_) serial::WaitTransmitted(address);
  sent_ = false;
  if (receiveFailed || abandoned) return 0;
  const std::size_t block = std::max<std::size_t>(1, expected_);
  if (expected_ > 0) --expected_;
  if (serial::WaitReceived(address, kAnswerTimeoutMs, block)) return serial::ReadByte(address);
  expected_ = 0;
  if (!resyncEnabled) return 0;
  receiveFailed = true;
  Resynchronise();
  return 0;
}

bool ComPort::SyncTest() {
  auto next = [this](int ms, std::uint8_t want) {
    return serial::WaitReceived(address, ms) && serial::ReadByte(address) == want;
  };
  Drain();
  SendByte(0x01);
  if (!next(20, 0x01) || !next(20, 0x02)) return false;
  Drain();
  SendBytes("\x01\x01\x01\x01\x01");
  if (!next(10, 0x01) || !next(10, 0x02)) return false;
  Drain();
  return true;
}

void ComPort::Drain() {
  for (;;) {
    serial::Sleep(40);
    if ((serial::PortStatus(address) & serial::kReceiveEmpty) != 0) return;
    serial::ClearBuffers(address, 'B');
  }
}

void ComPort::Pause(int ms) { serial::Sleep(ms); }

std::uint8_t ComPort::RawByte() {
  serial::WaitReceived(address, 20);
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
  if (serial::IsOpen(comNumber)) return port;
  if (!line.device.empty()) serial::SetDevice(comNumber, line.device);
  if (!serial::OpenPort(comNumber, kRingSize, kRingSize)) return port;
  const serial::LineParameters p = serial::ParseLineParameters(line.parameters);
  serial::SetLine(comNumber, p.baud, p.dataBits, p.parity, p.stopBits);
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

std::unique_ptr<PortRecord> ConstructTfpcx(std::int32_t forcedInterrupt, std::unique_ptr<TfpcxDriver> driver) {
  const bool found = driver != nullptr;
  auto port = std::make_unique<TfpcxPort>(std::move(driver));
  CommonPart(*port);
  if (found) {
    port->kind = kKindTfpcx;
    port->address = forcedInterrupt;
  } else if (forcedInterrupt == 0) {
    LinkFatal(MessageText(text::kMsgNoEmulatorDriver));
  } else {
    // Forced, but there is no driver to talk to: the start-up stops at 308.
    port->address = forcedInterrupt;
  }
  return port;
}

void SetTfpcxFactory(TfpcxFactory factory) { Factory() = factory; }

std::unique_ptr<PortRecord> BuildPort(const PortConfig& config, const SerialLineConfig* line) {
  std::unique_ptr<PortRecord> port;
  if (config.type >= 1 && config.type <= 4 && line != nullptr) {
    port = ConstructCom(config.type, *line);
  } else {
    port = ConstructTfpcx(config.forcedInterrupt, Factory() != nullptr ? Factory()(config) : nullptr);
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
