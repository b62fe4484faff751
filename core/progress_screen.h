// The text screen of the start-up and the shutdown: a title row and below
// it a text window (rows 2..25) in which each step reports on a line of its
// own, a pointer at its start and, when the next step begins, a check mark
// or an "X" in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx::tk {
class TextScreen;
}
namespace qx::platform {
class TextReader;
}

namespace qx::core {

class ProgressScreen {
 public:
  static constexpr int kWindowTop = 2;  // screen row of the window's row 1
  static constexpr int kWindowRows = 24;
  static constexpr int kMemoryRow = 24;  // window row of the "Mem=" figure
  static constexpr std::uint8_t kText = 0x07;
  static constexpr std::uint8_t kTitle = 0x4F;
  static constexpr std::uint8_t kBox = 0x1F;
  static constexpr std::uint8_t kStep = 0x17;
  static constexpr std::uint8_t kMemory = 0x07;
  static constexpr std::uint8_t kCheckMark = 251;
  static constexpr std::uint8_t kPointer = 16;
  // Bytes a box line may take before it counts as ended.
  static constexpr std::size_t kBoxScanLimit = 4096;

  // `freeHeap` gives the "Mem=" figure of every step.
  ProgressScreen(tk::TextScreen& screen, std::function<std::uint32_t()> freeHeap);

  // Black background, the title row, the text window in 7 on 0.
  void Begin(std::string_view title);
  // Text at the cursor (in the window's colour); a line end.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Moves the cursor back (progress words overwrite each other).
  void Back(int columns);
  // Closes the current step line and opens the next one.
  void ProgressStep();
  // A start or stop box file (a DOS path, shown by `name`).
  void ShowBox(const std::string& dosPath, std::string_view name);
  // The same from a reader (a file, or text in memory); one that is not
  // open is a missing box.
  void ShowBox(platform::TextReader& box, std::string_view name);

  // The progress cursor, in window coordinates; the text cursor is apart
  // from it until a step moves it there.
  bool succeeded = true;
  int column = 1;
  int row = 1;
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }

 private:
  void Put(int x, int y, std::string_view text, std::uint8_t attr);
  void MoveCursor(int x, int y);

  tk::TextScreen& screen_;
  std::function<std::uint32_t()> freeHeap_;
  std::uint8_t attr_ = kText;
  int cursorX_ = 1, cursorY_ = 1;
};

// The station's title line.
std::string TitleLine();

}  // namespace qx::core
