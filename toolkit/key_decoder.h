// Turns the bytes a terminal sends (xterm-like terminals, the Linux console,
// tmux, rxvt, kitty) into the station's key codes: escape sequences through
// one table, the unambiguous key reports of kitty's keyboard protocol and
// xterm's modifyOtherKeys (CSI code;mods u, CSI 27;mods;code ~), UTF-8 as
// CP437, SGR and X10 mouse reports as clicks and double clicks with their
// cells, and (for a drag) motion with the left button held and releases as
// the toolkit's pointer events.
//
// Esc before a character. Where the terminal reports Alt keys in a form of
// their own (SetAltReported), an Esc is always the Esc key and what follows
// it a key of its own. Elsewhere a terminal may send Alt as an Esc prefix,
// so Esc and a character are read by how they came:
// - together in one read, with nothing behind them: an Alt key (a terminal
//   sends the two bytes of an Alt key in one piece);
// - together, with more typed text behind them in that read (typed ahead,
//   pasted, or bunched up on a slow link): Esc, the character and the text;
// - the Esc alone, the character in a later read within kEscWaitMs: an Alt
//   key marked with KeyEvent::afterEsc, which the station takes as Esc and
//   the character where an Esc begins a command line;
// - the Esc alone and nothing within kEscWaitMs: the Esc key.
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
  // A sequence that runs longer than this without its final byte is
  // dropped, up to and with its final byte.
  static constexpr std::size_t kLongestSequence = 64;

  // The terminal reports Alt keys unambiguously (kitty's protocol, or
  // modifyOtherKeys at level 2). The decoder also learns it by itself from
  // the first Alt key that comes in that form.
  void SetAltReported(bool on) { altReported_ = on; }
  bool AltReported() const { return altReported_; }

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
  std::size_t SkipSequence(std::string_view s);
  // A key reported by its code and modifiers (CSI u, CSI 27 ~).
  void Reported(int code, unsigned mods, std::vector<KeyEvent>& out);
  void Mouse(int button, int x, int y, bool press, std::int64_t nowMs, std::vector<KeyEvent>& out);

  std::string pending_;
  std::int64_t pendingSince_ = 0;
  bool altReported_ = false;
  bool split_ = false;     // the Esc at the start came in an earlier read
  bool skipping_ = false;  // inside an overlong sequence
  int lastButton_ = -1, lastX_ = 0, lastY_ = 0;
  std::int64_t lastPressMs_ = 0;
};

// The code of a base key (cursor pad, function key, Tab) with modifiers.
int WithModifiers(int base, bool shift, bool alt, bool ctrl);

}  // namespace qx::tk
