// Turns the bytes a terminal sends (xterm-like terminals, the Linux console,
// tmux, rxvt) into the station's key codes: escape sequences through one
// table, Esc before a key as Alt, UTF-8 as CP437, SGR and X10 mouse reports
// as clicks and double clicks with their cells, and (for a drag) motion with
// the left button held and releases as the toolkit's pointer events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/key_event.h"

namespace qx::tk {

class KeyDecoder {
 public:
  // How long a lone Esc or an unfinished sequence waits for the rest.
  static constexpr std::int64_t kEscWaitMs = 50;
  // Two presses of one button on one cell within this time are a double click.
  static constexpr std::int64_t kDoubleClickMs = 400;

  // Decodes what can be decoded; an unfinished tail waits for more bytes.
  void Feed(std::string_view bytes, std::int64_t nowMs, std::vector<KeyEvent>& out);
  // The time at which an unfinished tail is given up as plain keys, or -1.
  std::int64_t Deadline() const;
  // Gives up an unfinished tail when its time has come (a lone Esc is Esc).
  void Expire(std::int64_t nowMs, std::vector<KeyEvent>& out);

 private:
  // Decodes one event at the start of `s`: bytes used (0 = unfinished).
  std::size_t DecodeOne(std::string_view s, std::int64_t nowMs, std::vector<KeyEvent>& out);
  std::size_t DecodeEscape(std::string_view s, std::int64_t nowMs, std::vector<KeyEvent>& out);
  std::size_t DecodeCsi(std::string_view s, bool alt, std::int64_t nowMs, std::vector<KeyEvent>& out);
  std::size_t DecodeChar(std::string_view s, std::vector<KeyEvent>& out);
  void Mouse(int button, int x, int y, bool press, std::int64_t nowMs, std::vector<KeyEvent>& out);

  std::string pending_;
  std::int64_t pendingSince_ = 0;
  int lastButton_ = -1, lastX_ = 0, lastY_ = 0;
  std::int64_t lastPressMs_ = 0;
};

// The code of a base key (cursor pad, function key, Tab) with modifiers.
int WithModifiers(int base, bool shift, bool alt, bool ctrl);

}  // namespace qx::tk
