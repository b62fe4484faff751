// The operator's typing line of a channel, the console or a port buffer: a
// list of the typed lines (no kind byte, at most 80 characters each) with a
// current line and a cursor column. Keys edit it; Enter sends the current
// line as text, or, after the command mark, runs it as a command.
#pragma once

#include <cstdint>
#include <string>

#include "channel/display_buffer.h"

namespace qx::tk {
class TextScreen;
}
namespace qx::screen {
struct LayoutValues;
}

namespace qx::channel {

class ChannelRecord;

// Column 1 of a command line; the Esc key types it.
constexpr char kCommandMark = '\xE4';
constexpr std::size_t kInputWidth = 80;
constexpr int kInputAreaColour = 19;  // screen colour entry
constexpr int kInputAreaLevel = 45;   // write level

// Content codes the input line treats apart.
constexpr std::uint8_t kLastTncOwner = 104;  // a TNC command needs a channel or port buffer
constexpr std::uint8_t kFirstPortBuffer = 101;
constexpr std::uint8_t kConsoleCode = 211;

// Where typed lines are drawn: the screen and the layout's input area. The
// window layer sets it once it exists; until then nothing is drawn.
void SetInputArea(tk::TextScreen* screen, const screen::LayoutValues* layout);

class InputLine : public DisplayBuffer {
 public:
  explicit InputLine(ChannelRecord* owner = nullptr, std::int32_t maxLines = 10);

  // Empties the list: no lines, row 3, column 1.
  void Clear();

  // One key: edits, moves or sends; then the owner flushes and the line is
  // drawn again. Characters 1..255 (Esc types the command mark), Backspace,
  // Del, Left, Right, Up, Down and Enter; other extended keys change nothing.
  void InputKey(int key);
  // A key that only edits the current line (a character from the space
  // up, Esc for the command mark, Backspace, Del, Left, Right): edits and
  // draws, and sends nothing, so it may be taken while the station waits
  // for a TNC. False, and nothing done, for any other key.
  bool EditKey(int key);
  static bool IsEditKey(int key);
  // Sends or runs the current line.
  void SendInputLine();
  // The next line; an empty one is added after a non-empty last line.
  void NextInputLine();
  // Draws the lines into the input area, the current one on its bottom row.
  void DrawInputLine() const;

  // The current line's text; empty when `row` is beyond the list.
  std::string Current() const;
  // Replaces the current line's text (cut to 80); nothing without one.
  void SetCurrent(const std::string& text);

  ChannelRecord* owner = nullptr;
  int row = 3;     // 1-based
  int column = 1;  // 1-based; length + 1 is the end of the line

 private:
  bool HasCurrent() const { return row >= 1 && row <= static_cast<int>(LineCount()); }
  void StartFirstLine();
  void ApplyKey(int code);
  void TypeCharacter(char c);
  void Wrap(char c);
  void Enter();
  void RunCommandLine(const std::string& command);
  void Limit();
};

}  // namespace qx::channel
