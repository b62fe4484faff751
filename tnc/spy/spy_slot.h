// One spy slot: the conversation between two other stations as the monitor
// heard it, each line with who sent it and the send sequence digit it came
// with, and the spy file it is written to.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "channel/display_buffer.h"
#include "platform/clock.h"
#include "platform/text_file.h"

namespace qx::tnc {

// Who a stored line is from.
enum SpyLineKind : std::uint8_t {
  kSpyFromA = 1,  // sent by callA
  kSpyFromB = 2,  // sent by callB
  kSpyNote = 3,   // the spy's own note
};

class SpySlot : public channel::DisplayBuffer {
 public:
  static constexpr std::size_t kCallWidth = 9;
  // The frames of each direction the repeat check looks back on: a frame
  // more than six sequence numbers back is never resent.
  static constexpr std::size_t kRecentFrames = 8;

  int number = 0;  // 1..10
  bool active = false;
  std::uint8_t spyPort = 0;
  std::uint8_t frameDirection = 0;  // 1 A to B, 2 B to A, 0 none yet
  std::uint8_t sequence = 0;        // N(S) of the last information frame
  platform::DosDateTime lastActivity = 0;
  bool toFile = false;
  bool autoClose = false;
  platform::TextWriter spyFile;
  std::string callA;
  std::string callB;

  // The line as the window shows it: kind byte 100 + kind, then the text.
  // The sequence digit is kept beside it.
  bool AddRecord(std::uint8_t kind, std::uint8_t digit, std::string_view text);
  // The digit line n (0 = oldest) was sent with; 0 for notes.
  std::uint8_t Digit(std::size_t n) const;
  void TrimToLimits() override;

  // A new frame with an information part begins in direction d (1 or 2)
  // with send sequence `digit`.
  void BeginFrame(std::uint8_t direction, std::uint8_t digit);
  // Whether the next line of the current frame repeats a frame heard
  // before (a retransmission). False when no frame has begun.
  bool Repeats(std::string_view text) const;
  // The line of the current frame was stored (or found a repeat): the
  // next line is the one after it in the frame.
  void LineTaken(std::string_view text, bool stored);
  // A note: what came before it says nothing about what comes after.
  void ForgetFrames();

 private:
  struct Frame {
    std::uint8_t digit = 0;
    std::vector<std::string> lines;
  };
  void Commit();

  std::deque<std::uint8_t> digits_;  // aligned with the newest lines
  std::array<std::deque<Frame>, 2> recent_;  // per direction, newest last
  Frame current_;
  std::uint8_t currentDirection_ = 0;  // 0: no frame begun
  std::size_t lineInFrame_ = 0;
  bool currentStored_ = false;
};

}  // namespace qx::tnc
