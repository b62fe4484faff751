// The show's screen on a terminal: the alternate screen stands for the text
// memory, the terminal's colour redefinition (where it has one) for the DAC,
// and a 70 Hz frame clock for the vertical retrace. Keys are only looked at,
// never read, so the key that ends the show is left for the shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/fadeshow/show_steps.h"

namespace qx::fadeshow {

struct TerminalOptions {
  bool palette = false;    // the terminal can redefine its colours
  bool trueColour = false; // the terminal takes 24-bit colours
  bool utf8 = true;        // characters go out in UTF-8, else ASCII only
};

// Reads the options from the environment and the terminal description.
TerminalOptions DetectTerminal();

class TerminalScreen {
 public:
  static constexpr int kFramesPerSecond = 70;

  explicit TerminalScreen(const TerminalOptions& options) : options_(options) {}
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes the terminal (standard input and output): false with a message
  // when there is none or it is smaller than 80 x 25. From here until
  // Restore() a fatal signal puts the terminal back before the program ends.
  bool Open(std::string* error);

  void HideCursor();
  // Redefines the 16 colours (and the default foreground and background).
  void SetPalette(const Palette& palette);
  // Switches to the alternate screen and clears it: the screen of the start
  // is kept by the terminal.
  void EnterShow();
  // Back to the screen and cursor of the start.
  void LeaveShow();
  // Mode 3 anew: a cleared screen in light grey on black.
  void Clear();
  // Shows `screen`; with `stripes`, every colour-0 cell of row r shows
  // stripes[r] instead.
  void Draw(const Screen& screen, const std::array<Rgb, kRows>* stripes = nullptr);

  // Sends what is drawn, then sleeps until `frames` frames have passed.
  void WaitFrames(int frames);
  // As WaitFrames, but returns early, true, when a key is waiting.
  bool WaitFramesOrKey(int frames);

  // Colours, cursor and terminal mode as they were at the start.
  void Restore();

 private:
  struct Shown {
    Cell cell;
    bool striped = false;
    Rgb stripe;
    bool valid = false;
  };
  void Put(std::string_view text);
  void Flush();
  bool Sleep(bool watchKey);
  void AppendColour(bool foreground, int colour, bool striped, const Rgb& stripe);

  TerminalOptions options_;
  bool open_ = false;
  std::string out_;
  std::array<Shown, kColumns * kRows> shown_{};
  std::int64_t frameStartNs_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace qx::fadeshow
