// The cell buffer: 80 columns by 25..50 rows of CP437 characters and
// attributes. Every write goes cell by cell through the owner map: a cell
// whose owner byte is below the write level is left out (the position still
// advances), and so is a cell outside the clip window or the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/cell.h"
#include "toolkit/owner_map.h"

namespace qx::tk {

class TextScreen {
 public:
  TextScreen();

  int Columns() const { return kColumns; }
  int Rows() const { return rows_; }
  // Clamped to 25..50; the clip window is reset to the whole screen.
  void SetRows(int rows);
  Rect Whole() const { return {1, 1, kColumns, rows_}; }

  OwnerMap& Owners() { return owners_; }
  const OwnerMap& Owners() const { return owners_; }
  void SetWriteLevel(std::uint8_t level) { level_ = level; }
  std::uint8_t WriteLevel() const { return level_; }

  void SetClip(const Rect& r) { clip_ = r; }
  void ResetClip() { clip_ = Whole(); }
  const Rect& Clip() const { return clip_; }

  // Whether a write at the current level would reach cell (x, y).
  bool Writable(int x, int y) const;

  // Characters and attribute.
  void Write(int x, int y, std::string_view text, std::uint8_t attr);
  // Characters only; the cells keep their attributes.
  void WriteChars(int x, int y, std::string_view text);
  // Attribute only, `count` cells from (x, y) along the row.
  void FillAttr(int x, int y, int count, std::uint8_t attr);
  // `count` copies of one character.
  void Repeat(int x, int y, int count, std::uint8_t ch, std::uint8_t attr);
  void Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr);
  void Put(int x, int y, Cell c);
  // Bypasses the owner map and the clip window (the centre bar, saved rows).
  void PutRaw(int x, int y, Cell c);

  Cell At(int x, int y) const;
  // The characters of row y from column x, `count` of them (for tests).
  std::string Text(int y, int x = 1, int count = kColumns) const;

  void SetCursor(int x, int y) { cursorX_ = x; cursorY_ = y; }
  void ShowCursor(bool on) { cursorOn_ = on; }
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }
  bool CursorShown() const { return cursorOn_; }

  // Counts every change of a cell; backends compare it to skip idle frames.
  std::uint64_t Version() const { return version_; }

 private:
  static int Index(int x, int y) { return (y - 1) * kColumns + (x - 1); }
  void Store(int x, int y, Cell c);

  std::array<Cell, kColumns * kMaxRows> cells_{};
  OwnerMap owners_;
  int rows_ = kMaxRows;
  std::uint8_t level_ = 1;
  Rect clip_{1, 1, kColumns, kMaxRows};
  int cursorX_ = 1, cursorY_ = 1;
  bool cursorOn_ = false;
  std::uint64_t version_ = 0;
};

// Sets a write level for a scope and puts the old one back.
class WriteLevelScope {
 public:
  WriteLevelScope(TextScreen& s, std::uint8_t level) : s_(s), old_(s.WriteLevel()) {
    s_.SetWriteLevel(level);
  }
  ~WriteLevelScope() { s_.SetWriteLevel(old_); }
  WriteLevelScope(const WriteLevelScope&) = delete;
  WriteLevelScope& operator=(const WriteLevelScope&) = delete;

 private:
  TextScreen& s_;
  std::uint8_t old_;
};

}  // namespace qx::tk
