#include "tnc/host_mode.h"

#include <algorithm>

namespace qx::tnc {

void DataBuffer::Assign(std::string_view text) {
  count = static_cast<std::uint16_t>(std::min(text.size(), kSize));
  std::copy_n(text.begin(), count, bytes.begin());
}

bool DataBuffer::Append(std::uint8_t b) {
  if (count >= kSize) return false;
  bytes[count++] = b;
  return true;
}

bool SendCommand(PortRecord& port, std::uint8_t tncChannel, std::string_view text) {
  if (text.empty()) return false;
  text = text.substr(0, kLongestFrame);
  port.SendByte(tncChannel);
  port.askedChannel = tncChannel;
  port.SendByte(1);
  port.SendByte(static_cast<std::uint8_t>(text.size() - 1));
  for (char c : text) port.SendByte(static_cast<std::uint8_t>(c));
  return true;
}

bool SendInfo(PortRecord& port, std::uint8_t tncChannel, const DataBuffer& buffer) {
  if (buffer.count == 0 || buffer.count > kLongestFrame) return false;
  port.SendByte(tncChannel);
  port.askedChannel = tncChannel;
  port.SendByte(0);
  port.SendByte(static_cast<std::uint8_t>(buffer.count - 1));
  for (std::size_t i = 0; i < buffer.count; ++i) port.SendByte(buffer.bytes[i]);
  return true;
}

namespace {

// Reads the content of an answer by its code and hands each byte to `put`.
template <typename Put>
void ReadContent(PortRecord& port, std::uint8_t code, Put put) {
  if (code >= 1 && code <= 5) {
    for (std::size_t n = 0;; ++n) {
      const std::uint8_t b = port.ReceiveByte();
      if (b == 0) return;
      if (n >= kLongestTextAnswer) {
        port.Drain();
        return;
      }
      put(b);
    }
  }
  if (code == 6 || code == 7) {
    const std::size_t n = port.ReceiveByte() + 1u;
    port.ExpectBytes(n);
    for (std::size_t i = 0; i < n; ++i) put(port.ReceiveByte());
  }
}

// The TNC answers on the channel it was asked on. Anything else is a
// stray answer or noise, and every answer after it would be read one
// behind: the framing is found again, and this answer reads as zeros.
bool FramingKept(PortRecord& port, std::uint8_t channel) {
  if (port.askedChannel < 0 || port.askedChannel == channel || !port.resyncEnabled || port.receiveFailed) return true;
  port.FramingLost();
  return false;
}

// An answer cut short by a time-out has zeros where its bytes were: it is
// no answer at all, and its data must reach neither a window nor a file.
bool Interrupted(const PortRecord& port) { return port.resyncEnabled && port.receiveFailed; }

}  // namespace

Answer ReadAnswer(PortRecord& port) {
  Answer a;
  port.ExpectBytes(2);  // every answer has its channel and code
  a.channel = port.ReceiveByte();
  a.code = port.ReceiveByte();
  if (!FramingKept(port, a.channel)) return Answer{};
  ReadContent(port, a.code, [&](std::uint8_t b) {
    if (a.text.size() < 255) a.text.push_back(static_cast<char>(b));
  });
  if (Interrupted(port)) return Answer{};
  return a;
}

void ReadData(PortRecord& port, DataBuffer& buffer, std::uint8_t* channel, std::uint8_t* code) {
  port.ExpectBytes(2);
  std::uint8_t ch = port.ReceiveByte();
  std::uint8_t c = port.ReceiveByte();
  if (!FramingKept(port, ch)) ch = c = 0;
  if (channel != nullptr) *channel = ch;
  if (code != nullptr) *code = c;
  if (!((c >= 1 && c <= 7))) return;
  buffer.count = 0;
  ReadContent(port, c, [&](std::uint8_t b) { buffer.Append(b); });
  if (Interrupted(port)) {
    buffer.count = 0;
    if (channel != nullptr) *channel = 0;
    if (code != nullptr) *code = 0;
  }
}

Answer Command(PortRecord& port, std::uint8_t tncChannel, std::string_view text) {
  if (!SendCommand(port, tncChannel, text)) return Answer{tncChannel, kAnswerError, ""};
  return ReadAnswer(port);
}

}  // namespace qx::tnc
