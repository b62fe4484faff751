// The message line on the bottom screen row: the message display sets the
// text, the target length and the typing position (0 starts typing); the
// tick types one character per tick, over everything else on the row.
#pragma once

#include <cstdint>
#include <string>

namespace qx::tk {
class TextScreen;
}

namespace qx::screen {

struct MessageLine {
  static constexpr int kWidth = 80;

  std::string text;  // at most kWidth characters
  int position = 0;  // 0 .. kWidth
  int target = 0;    // 0 .. kWidth

  bool Typing() const { return position < target; }
  // Empties the line and stops the typing (as the tick's installation does).
  void Reset();
  // A new text to type from column 1, over `target` columns (cut to fit).
  void Start(const std::string& newText, int newTarget);

  // One tick: types the next character at the screen's last row in
  // `attr`, with the cursor after it.
  void Tick(tk::TextScreen& screen, std::uint8_t attr);
};

}  // namespace qx::screen
