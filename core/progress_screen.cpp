#include "core/progress_screen.h"

#include <algorithm>
#include <string>

#include "platform/text_file.h"
#include "toolkit/text_screen.h"

namespace qx::core {

std::string TitleLine() {
  std::string title = " QX packet-radio station " QX_VERSION "  -  host-mode terminal and mailbox";
  title.resize(80, ' ');
  return title;
}

ProgressScreen::ProgressScreen(tk::TextScreen& screen, std::function<std::uint32_t()> freeHeap)
    : screen_(screen), freeHeap_(std::move(freeHeap)) {}

// The progress screen owns the whole display while it is up, so it writes
// past the owner map of the window layer.
void ProgressScreen::Put(int x, int y, std::string_view text, std::uint8_t attr) {
  const int sy = y + kWindowTop - 1;
  if (sy < kWindowTop || sy > kWindowTop + kWindowRows - 1) return;
  for (char ch : text) {
    if (x >= 1 && x <= screen_.Columns()) screen_.PutRaw(x, sy, {static_cast<std::uint8_t>(ch), attr});
    ++x;
  }
}

void ProgressScreen::MoveCursor(int x, int y) {
  cursorX_ = std::max(1, x);
  cursorY_ = std::clamp(y, 1, kWindowRows);
  screen_.SetCursor(cursorX_, cursorY_ + kWindowTop - 1);
}

void ProgressScreen::Begin(std::string_view title) {
  for (int y = 1; y <= screen_.Rows(); ++y)
    for (int x = 1; x <= screen_.Columns(); ++x) screen_.PutRaw(x, y, {' ', 0x00});
  std::string line(title.substr(0, 80));
  line.resize(80, ' ');
  for (int x = 1; x <= 80; ++x) screen_.PutRaw(x, 1, {static_cast<std::uint8_t>(line[x - 1]), kTitle});
  attr_ = kText;
  column = 1;
  row = 1;
  succeeded = true;
  MoveCursor(1, 1);
}

void ProgressScreen::Write(std::string_view text) {
  Put(cursorX_, cursorY_, text, attr_);
  MoveCursor(cursorX_ + static_cast<int>(text.size()), cursorY_);
}

void ProgressScreen::WriteLine(std::string_view text) {
  Write(text);
  MoveCursor(1, cursorY_ + 1);
}

void ProgressScreen::Back(int columns) { MoveCursor(cursorX_ - columns, cursorY_); }

void ProgressScreen::ProgressStep() {
  const std::uint32_t kb = freeHeap_ ? freeHeap_() / 1024 : 0;
  std::string mem = "Mem=" + std::to_string(kb) + "kB  ";
  // Row 24 of the text window, which is screen row 25.
  Put(60, kMemoryRow, mem, kMemory);
  if (row > 4) Put(column - 31, row, succeeded ? std::string(1, static_cast<char>(kCheckMark)) : "X", kStep);
  row = std::min(row + 1, kWindowRows);
  Put(column - 31, row, std::string(1, static_cast<char>(kPointer)), kStep);
  MoveCursor(column, row);
}

void ProgressScreen::ShowBox(const std::string& dosPath, std::string_view name) {
  platform::TextReader box;
  box.Open(dosPath);
  ShowBox(box, name);
}

void ProgressScreen::ShowBox(platform::TextReader& box, std::string_view name) {
  column = 20;
  row = 2;
  if (!box.IsOpen()) {
    WriteLine("ERROR, " + std::string(name) + " not found! Proceeding without box..");
  } else {
    WriteLine("OK");
    // Lines below the text window would not be seen: a box that is no text
    // drawing (a huge file chosen by mistake) is not read to its end.
    std::string line;
    for (int n = 1; row + n <= kWindowRows && box.ReadLine(&line, 80, kBoxScanLimit); ++n) Put(20, row + n, line, kBox);
  }
  row += 2;
  column += 33;
  ProgressStep();
}

}  // namespace qx::core
