// Host-mode frames: one frame from the station, exactly one answer from the
// TNC. Frames carry a channel byte, a command/data byte and a length byte;
// answers a channel byte, a code and, by the code, a text to a zero byte or
// a counted block of data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tnc/port_record.h"

namespace qx::tnc {

enum AnswerCode : std::uint8_t {
  kAnswerOk = 0,
  kAnswerText = 1,
  kAnswerError = 2,
  kAnswerStatus = 3,
  kAnswerMonitorHeader = 4,
  kAnswerMonitorHeaderInfo = 5,
  kAnswerMonitorInfo = 6,
  kAnswerData = 7,
};

// The data buffer: 512 bytes and a count.
struct DataBuffer {
  static constexpr std::size_t kSize = 512;
  std::array<std::uint8_t, kSize> bytes{};
  std::uint16_t count = 0;

  std::string_view View() const { return {reinterpret_cast<const char*>(bytes.data()), count}; }
  void Assign(std::string_view text);
  // False (nothing added) when the buffer is full.
  bool Append(std::uint8_t b);
};

struct Answer {
  std::uint8_t channel = 0;
  std::uint8_t code = 0;
  std::string text;  // at most 255 characters
};

// A text answer longer than this is given up: the rest of the line is
// drained, so a babbling line cannot hold the station in one answer.
constexpr std::size_t kLongestTextAnswer = 2048;

// The longest command or information block of one frame.
constexpr std::size_t kLongestFrame = 256;

// Frames. A command is cut to 256 characters; an empty one is not sent
// (false), and then no answer may be read.
bool SendCommand(PortRecord& port, std::uint8_t tncChannel, std::string_view text);
// The buffer's count bytes (1..256); false and nothing sent when empty or
// longer than one frame takes.
bool SendInfo(PortRecord& port, std::uint8_t tncChannel, const DataBuffer& buffer);

Answer ReadAnswer(PortRecord& port);
// Codes 1..5 give the text without its zero byte, 6 and 7 the data; for
// code 0 (and unknown codes) the buffer is left as it was.
void ReadData(PortRecord& port, DataBuffer& buffer, std::uint8_t* channel, std::uint8_t* code);

// One exchange: the command and its answer. An empty command gives code 2
// with an empty text and touches no line.
Answer Command(PortRecord& port, std::uint8_t tncChannel, std::string_view text);

}  // namespace qx::tnc
