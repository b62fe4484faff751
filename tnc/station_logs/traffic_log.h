// The traffic log: every complete line of every channel and of the console,
// in the order they came, with a header line whenever the source changes.
// Its latest line is what the screensaver shows.
#pragma once

#include <string>
#include <string_view>

#include "channel/display_buffer.h"

namespace qx::tnc {

class TrafficLog {
 public:
  // Sources above this are the console; each of its lines gets a header.
  static constexpr int kLastChannelSource = 100;
  static constexpr std::size_t kLatestWidth = 27;

  void Attach(channel::DisplayBuffer* shown) { shown_ = shown; }
  // `line` begins with its kind byte.
  void TrafficAdd(int source, std::string_view line);

  // The first characters of the last line, without its kind byte.
  const std::string& LatestLine() const { return latest_; }
  // The channel of the last header (0 before the first); kept across a
  // restart by the state file.
  int LastSource() const { return lastSource_; }
  void SetLastSource(int source) { lastSource_ = source; }

 private:
  void Header(std::string_view text);

  channel::DisplayBuffer* shown_ = nullptr;
  int lastSource_ = 0;
  std::string latest_;
};

}  // namespace qx::tnc
