// The display on a real terminal through ncursesw: CP437 shown through
// Unicode with the role glyphs, the clock glyphs as Braille dots, colours
// through the DAC (redefined terminal colours where the terminal allows,
// else the nearest of its 256 colours, else its 8 or 16). Only changed
// cells are sent. The keyboard's bytes are read raw and decoded by the
// toolkit, with SGR mouse reports of buttons and drags switched on and the
// unambiguous key reports the terminal offers (KeyReports). Whatever way
// the station ends (Close, a fatal error, a crash, a second stop signal),
// the terminal gets those modes back as they were.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/cell.h"
#include "toolkit/key_input.h"
#include "toolkit/key_reports.h"

namespace qx::platform {
class Poller;
}

namespace qx::tk {

// The note a terminal of `columns` x `rows` shows when it is too small,
// broken between words into lines that fit its width.
std::vector<std::string> TooSmallNote(int columns, int rows);

class TerminalBackend : public Backend, private ByteSource {
 public:
  enum class ColourMode { kNone, kBasic, kNearest256, kRedefined };

  // Takes over the terminal on standard input and output. Check Ok().
  explicit TerminalBackend(platform::Poller& poller);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // False when standard input or output is no terminal; Error() says why.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  ColourMode Colours() const { return mode_; }
  // Whether the terminal is too small to show the screen (it shows a note).
  bool TooSmall() const { return tooSmall_; }

  int Rows() const override { return rows_; }
  void Present(const TextScreen& screen, const Palette& palette, const GlyphMemory& glyphs) override;
  ByteSource* Input() override { return ok_ ? this : nullptr; }
  void Beep() override;
  bool ReportsAltKeys() const override { return reports_.AltReported(); }

  // Hands the terminal back (also done by the destructor and a fatal error).
  void Close();

 private:
  int Fd() const override { return 0; }
  std::string ReadAvailable(bool& closed) override;

  void CheckSize();
  // Asks for the key reports and waits (briefly) for the answers.
  void AskKeyReports();
  // What an abnormal end writes: the modes of the start undone.
  void PrepareLastWords();
  void ShowTooSmall();
  void Recolour(const Palette& palette);
  short PairOf(std::uint8_t attr, unsigned& bold);

  platform::Poller& poller_;
  bool ok_ = false;
  bool open_ = false;
  std::string error_;
  ColourMode mode_ = ColourMode::kNone;
  int rows_ = kMaxRows;
  int termRows_ = 0, termCols_ = 0;
  bool tooSmall_ = false;
  int resizePipe_[2] = {-1, -1};
  int resizePollId_ = -1;
  KeyReports reports_;
  std::string early_;  // keys typed while the start waited for the answers

  std::array<Cell, kColumns * kMaxRows> shadow_{};
  bool fullRepaint_ = true;
  std::uint64_t paletteVersion_ = ~0ull;
  std::uint64_t glyphVersion_ = ~0ull;
  std::array<int, 16> termColour_{};
  std::array<bool, 16> bright_{};
  std::unordered_map<int, short> pairs_;
  int nextPair_ = 1;
};

}  // namespace qx::tk
