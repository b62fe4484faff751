// The text shown in a window: lines that begin with a kind byte, kept
// within a line count and a byte budget, each line paid for on the
// station's counted heap.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace qx::channel {

// Kinds of lines.
enum LineKind : std::uint8_t {
  kReceived = 101,
  kSent = 102,
  kStatus = 103,
  kMonitorInfo = 104,
  kMonitorHeader = 105,
  kMonitorDecoded = 106,
  kHistory = 109,
};

constexpr std::size_t kLineText = 80;  // characters after the kind byte
constexpr std::uint8_t kNoContent = 255;

// Set when any buffer got new text; the idle routine clears it after it
// has redrawn.
bool& RedrawNeeded();

class DisplayBuffer {
 public:
  static constexpr std::uint32_t kDefaultBudget = 16 * 1024;

  explicit DisplayBuffer(std::int32_t maxLines = 10, std::uint32_t byteBudget = kDefaultBudget);
  virtual ~DisplayBuffer();
  DisplayBuffer(const DisplayBuffer&) = delete;
  DisplayBuffer& operator=(const DisplayBuffer&) = delete;

  // Drops the oldest lines while over the byte budget, then while over the
  // line count.
  virtual void TrimToLimits();
  // Line n (0 = oldest) with its kind byte; empty outside the list.
  virtual std::string LineText(std::size_t n) const;

  // Appends a line (cut to the kind byte and 80 characters) and trims. False
  // when the heap cannot give it even after the buffer's own oldest lines
  // were given back.
  bool AddLine(std::string_view line);
  // Replaces line n (0 = oldest), cut like AddLine. False when n is outside
  // the list or the heap cannot give the longer line.
  bool SetLine(std::size_t n, std::string_view line);
  // For a buffer edited in place (the notepad): a line put before line n
  // (n = LineCount() appends), cut like AddLine, without trimming; false
  // when the heap cannot give it (nothing of the buffer is given up for
  // it). RemoveLine takes line n out.
  bool InsertLine(std::size_t n, std::string_view line);
  void RemoveLine(std::size_t n);
  const std::string* LastLine() const { return lines_.empty() ? nullptr : &lines_.back(); }
  void RemoveLastLine();
  void ClearLines();
  std::size_t LineCount() const { return lines_.size(); }
  std::uint32_t ByteCount() const { return bytes_; }

  void SetLimits(std::int32_t maxLines, std::uint32_t byteBudget);
  // The longest line kept, its kind byte included (81 unless set: a kind
  // byte and 80 characters).
  void SetLineWidth(std::size_t width) { lineWidth_ = width; }
  std::size_t LineWidth() const { return lineWidth_; }
  std::int32_t MaxLines() const { return maxLines_; }
  std::uint32_t ByteBudget() const { return budget_; }

  void MarkNewText(bool flag);

  bool newText = false;
  bool shown = false;
  bool focused = false;
  std::uint8_t ContentCode = kNoContent;

 private:
  void DropOldest();
  std::deque<std::string> lines_;
  std::int32_t maxLines_;
  std::uint32_t budget_;
  std::uint32_t bytes_ = 0;
  std::size_t lineWidth_ = kLineText + 1;
};

}  // namespace qx::channel
