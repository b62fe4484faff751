// What a terminal shows, rebuilt from what a program writes to it: enough
// of xterm for what ncurses sends (cursor moves, erasing, inserting and
// deleting, scroll regions, repeats, UTF-8), colours and modes ignored. The
// benchmark asks it what the operator would see at a given moment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx::bench {

class ScreenModel {
 public:
  ScreenModel(int columns, int rows);

  void Feed(std::string_view bytes);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Row y (0-based) as UTF-8.
  std::string Row(int y) const;
  char32_t At(int x, int y) const { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }
  bool Contains(char32_t c) const;
  // Whether `c` is on one of rows first..last (0-based, inclusive).
  bool ContainsIn(char32_t c, int first, int last) const;
  bool RowContains(int y, std::string_view utf8) const { return Row(y).find(utf8) != std::string::npos; }

 private:
  void Put(char32_t c);
  void Control(unsigned char c);
  void Escape(unsigned char c);
  void Csi(char final);
  void LineFeed();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void EraseCells(int y, int from, int to);
  int Param(std::size_t i, int fallback) const;
  char32_t& Cell(int x, int y) { return cells_[static_cast<std::size_t>(y * columns_ + x)]; }

  enum class State { kText, kEscape, kEscapeIntermediate, kCsi, kOsc, kOscEscape };

  int columns_;
  int rows_;
  std::vector<char32_t> cells_;
  int x_ = 0, y_ = 0;
  int savedX_ = 0, savedY_ = 0;
  bool wrapPending_ = false;
  int top_ = 0, bottom_;
  bool decGraphics_ = false;
  char32_t last_ = U' ';
  State state_ = State::kText;
  std::string csi_;
  // UTF-8 being assembled.
  char32_t code_ = 0;
  int more_ = 0;
};

}  // namespace qx::bench
