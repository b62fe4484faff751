#include "toolkit/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/cp437.h"
#include "toolkit/key_codes.h"

namespace qx::tk {

namespace {

constexpr char kEscChar = '\x1b';

enum Mods : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

// One escape sequence: ESC, `intro` ('[' or 'O'), an optional number, the
// final byte; `mods` are the modifiers the sequence itself stands for.
struct Sequence {
  char intro;
  int number;  // 0 when the final byte alone names the key
  char final;
  int key;
  unsigned mods;
};

constexpr Sequence kSequences[] = {
    // xterm, tmux and VT cursor keys (normal and application mode).
    {'[', 0, 'A', key::kUp, 0},      {'[', 0, 'B', key::kDown, 0},
    {'[', 0, 'C', key::kRight, 0},   {'[', 0, 'D', key::kLeft, 0},
    {'[', 0, 'H', key::kHome, 0},    {'[', 0, 'F', key::kEnd, 0},
    {'O', 0, 'A', key::kUp, 0},      {'O', 0, 'B', key::kDown, 0},
    {'O', 0, 'C', key::kRight, 0},   {'O', 0, 'D', key::kLeft, 0},
    {'O', 0, 'H', key::kHome, 0},    {'O', 0, 'F', key::kEnd, 0},
    {'[', 0, 'Z', key::kTab, kShift},
    // Editing pad: VT220 numbers (Linux console and tmux use 1 and 4, rxvt 7 and 8).
    {'[', 1, '~', key::kHome, 0},    {'[', 2, '~', key::kIns, 0},
    {'[', 3, '~', key::kDel, 0},     {'[', 4, '~', key::kEnd, 0},
    {'[', 5, '~', key::kPgUp, 0},    {'[', 6, '~', key::kPgDn, 0},
    {'[', 7, '~', key::kHome, 0},    {'[', 8, '~', key::kEnd, 0},
    // Function keys: xterm F1-F4, rxvt/PuTTY F1-F5, then F5-F12.
    {'O', 0, 'P', key::F(1), 0},     {'O', 0, 'Q', key::F(2), 0},
    {'O', 0, 'R', key::F(3), 0},     {'O', 0, 'S', key::F(4), 0},
    {'[', 0, 'P', key::F(1), 0},     {'[', 0, 'Q', key::F(2), 0},
    {'[', 0, 'R', key::F(3), 0},     {'[', 0, 'S', key::F(4), 0},
    {'[', 11, '~', key::F(1), 0},    {'[', 12, '~', key::F(2), 0},
    {'[', 13, '~', key::F(3), 0},    {'[', 14, '~', key::F(4), 0},
    {'[', 15, '~', key::F(5), 0},    {'[', 17, '~', key::F(6), 0},
    {'[', 18, '~', key::F(7), 0},    {'[', 19, '~', key::F(8), 0},
    {'[', 20, '~', key::F(9), 0},    {'[', 21, '~', key::F(10), 0},
    {'[', 23, '~', key::F(11), 0},   {'[', 24, '~', key::F(12), 0},
    // Linux console and rxvt: shifted F3-F10 arrive as F13-F20.
    {'[', 25, '~', key::F(3), kShift}, {'[', 26, '~', key::F(4), kShift},
    {'[', 28, '~', key::F(5), kShift}, {'[', 29, '~', key::F(6), kShift},
    {'[', 31, '~', key::F(7), kShift}, {'[', 32, '~', key::F(8), kShift},
    {'[', 33, '~', key::F(9), kShift}, {'[', 34, '~', key::F(10), kShift},
    // rxvt: shifted arrows in lower case, Ctrl arrows in application form.
    {'[', 0, 'a', key::kUp, kShift},   {'[', 0, 'b', key::kDown, kShift},
    {'[', 0, 'c', key::kRight, kShift}, {'[', 0, 'd', key::kLeft, kShift},
    {'O', 0, 'a', key::kUp, kCtrl},    {'O', 0, 'b', key::kDown, kCtrl},
    {'O', 0, 'c', key::kRight, kCtrl}, {'O', 0, 'd', key::kLeft, kCtrl},
};

// Linux console F1-F5: ESC [ [ A .. E.
constexpr int kLinuxF[5] = {key::F(1), key::F(2), key::F(3), key::F(4), key::F(5)};

// kitty's numbers for the keys of the keypad, which it reports apart from
// the main keys.
struct KeypadKey {
  int number;
  int key;
};
constexpr KeypadKey kKeypad[] = {
    {57399, '0'},        {57400, '1'},         {57401, '2'},       {57402, '3'},         {57403, '4'},
    {57404, '5'},        {57405, '6'},         {57406, '7'},       {57407, '8'},         {57408, '9'},
    {57409, '.'},        {57410, '/'},         {57411, '*'},       {57412, '-'},         {57413, '+'},
    {57414, key::kEnter}, {57415, '='},        {57416, ','},       {57417, key::kLeft},  {57418, key::kRight},
    {57419, key::kUp},   {57420, key::kDown},  {57421, key::kPgUp}, {57422, key::kPgDn}, {57423, key::kHome},
    {57424, key::kEnd},  {57425, key::kIns},   {57426, key::kDel},
};

int CtrlPad(int base) {
  switch (base) {
    case key::kLeft: return key::kCtrlLeft;
    case key::kRight: return key::kCtrlRight;
    case key::kEnd: return key::kCtrlEnd;
    case key::kPgDn: return key::kCtrlPgDn;
    case key::kHome: return key::kCtrlHome;
    case key::kPgUp: return key::kCtrlPgUp;
    case key::kUp: return key::kCtrlUp;
    case key::kDown: return key::kCtrlDown;
    case key::kIns: return key::kCtrlIns;
    case key::kDel: return key::kCtrlDel;
    default: return base;
  }
}

int FunctionNumber(int code) {
  for (int n = 1; n <= 12; ++n)
    if (key::F(n) == code) return n;
  return 0;
}

// Alt with a character key: BIOS gives the letters, digits and a few more.
int AltOf(unsigned char c) {
  if (std::isalpha(c)) return key::Alt(static_cast<char>(c));
  if (c >= '0' && c <= '9') return key::AltDigit(c - '0');
  switch (c) {
    case '-': return key::kAltMinus;
    case '=': return key::kAltEquals;
    case 0x7F:
    case 0x08: return key::kAltBackspace;
    case '\r': return key::kAltEnter;
    case kEscChar: return key::kAltEsc;
    default: return 0;
  }
}

// The modifier parameter of xterm and kitty: 1 + the bits. Meta (xterm 8,
// kitty 32) and kitty's Super (8) count as Alt; Hyper and the lock keys
// change nothing.
unsigned ModsOf(int param) {
  if (param < 2) return 0;
  const unsigned bits = static_cast<unsigned>(param - 1);
  unsigned m = 0;
  if (bits & 1) m |= kShift;
  if (bits & (2 | 8 | 32)) m |= kAlt;
  if (bits & 4) m |= kCtrl;
  return m;
}

// A character key reported with its modifiers, as BIOS would give it; 0
// for a combination BIOS has no code for.
int CharacterKey(int code, unsigned mods) {
  if (code < 0x20 || code == 0x7F || code > 0x10FFFF) return 0;
  if (code > 0x7F) {
    // kitty numbers its function and modifier keys in the private use area.
    if ((mods & (kAlt | kCtrl)) || (code >= 0xE000 && code <= 0xF8FF)) return 0;
    const std::uint8_t cp = cp437::FromUnicode(static_cast<char32_t>(code));
    return cp == '?' ? 0 : cp;
  }
  const auto c = static_cast<unsigned char>(code);
  const bool letter = std::isalpha(c) != 0;
  if (mods & kAlt) return c == ' ' ? 0 : AltOf(c);
  if (mods & kCtrl) {
    if (letter) return key::Ctrl(static_cast<char>(c));
    if (c >= '[' && c <= '_') return c & 0x1F;  // Ctrl-[ is Esc, Ctrl-] 29, ...
    return c == ' ' ? ' ' : 0;
  }
  if ((mods & kShift) && letter) return std::toupper(c);
  return c;
}

}  // namespace

int WithModifiers(int base, bool shift, bool alt, bool ctrl) {
  if (base >= key::kHome && base <= key::kDel) {
    if (ctrl) return CtrlPad(base);
    if (alt) return base + key::kAltOffset;
    if (shift) return base + key::kShiftOffset;
    return base;
  }
  if (const int n = FunctionNumber(base)) {
    if (ctrl) return key::CtrlF(n);
    if (alt) return key::AltF(n);
    if (shift) return key::ShiftF(n);
    return base;
  }
  if (base == key::kTab) {
    if (ctrl) return key::kCtrlTab;
    if (alt) return key::kExtended + 165;
    if (shift) return key::kShiftTab;
  }
  return base;
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs, std::vector<KeyEvent>& out) {
  // An Esc that waited alone since an earlier read.
  const bool escWaited = pending_.size() == 1 && pending_[0] == kEscChar;
  if (pending_.empty()) pendingSince_ = nowMs;
  pending_.append(bytes);
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    split_ = escWaited && pos == 0;
    const std::size_t used = DecodeOne(std::string_view(pending_).substr(pos), nowMs, out);
    if (used == 0) break;
    pos += used;
  }
  split_ = false;
  pending_.erase(0, pos);
  if (pos > 0) pendingSince_ = nowMs;
}

std::int64_t KeyDecoder::Deadline() const {
  return pending_.empty() && !skipping_ ? -1 : pendingSince_ + kEscWaitMs;
}

void KeyDecoder::Expire(std::int64_t nowMs, std::vector<KeyEvent>& out) {
  if (nowMs < pendingSince_ + kEscWaitMs) return;
  skipping_ = false;
  if (pending_.empty()) return;
  // What came so far is taken as typed: Esc, then the rest one by one.
  std::string rest;
  rest.swap(pending_);
  std::size_t pos = 0;
  if (rest[0] == kEscChar) {
    // Esc with one more byte: "[" or "O" whose sequence never came, or a
    // second Esc; a longer tail is half a sequence, which is no key at all.
    if (rest.size() > 2) return;
    if (rest.size() == 2 && !altReported_) {
      if (const int alt = AltOf(static_cast<unsigned char>(rest[1]))) {
        out.push_back({alt});
        return;
      }
    }
    out.push_back({key::kEsc});
    pos = 1;
  }
  while (pos < rest.size()) {
    const std::size_t used = DecodeChar(std::string_view(rest).substr(pos), out);
    if (used == 0) {  // a cut UTF-8 sequence
      out.push_back({'?'});
      break;
    }
    pos += used;
  }
}

std::size_t KeyDecoder::SkipSequence(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;
  if (i == s.size()) return i;  // still inside
  skipping_ = false;
  // Its final byte goes with it; any other byte is a key of its own.
  return s[i] >= 0x40 && s[i] <= 0x7E ? i + 1 : i;
}

std::size_t KeyDecoder::DecodeOne(std::string_view s, std::int64_t nowMs,
                                  std::vector<KeyEvent>& out) {
  if (skipping_) {
    if (const std::size_t skipped = SkipSequence(s); skipped > 0) return skipped;
  }
  if (s[0] == kEscChar) return DecodeEscape(s, nowMs, out);
  return DecodeChar(s, out);
}

std::size_t KeyDecoder::DecodeChar(std::string_view s, std::vector<KeyEvent>& out) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) {
    if (c == 0x7F) out.push_back({key::kBackspace});
    else if (c != 0) out.push_back({c});
    return 1;
  }
  std::size_t len = 0;
  if ((c & 0xE0) == 0xC0) len = 2;
  else if ((c & 0xF0) == 0xE0) len = 3;
  else if ((c & 0xF8) == 0xF0) len = 4;
  if (len == 0) {  // a stray continuation byte or a byte from a Latin-1 terminal
    out.push_back({'?'});
    return 1;
  }
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= s.size()) return 0;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      out.push_back({'?'});
      return i;
    }
  }
  const std::string cp = cp437::FromUtf8(s.substr(0, len));
  out.push_back({cp.empty() ? '?' : static_cast<unsigned char>(cp[0])});
  return len;
}

std::size_t KeyDecoder::DecodeEscape(std::string_view s, std::int64_t nowMs,
                                     std::vector<KeyEvent>& out) {
  if (s.size() < 2) return 0;
  const char c = s[1];
  if (c == '[' || c == 'O') return DecodeCsi(s, false, nowMs, out);
  if (altReported_) {
    // Alt comes in a form of its own: this Esc is the key, what follows it
    // is read by itself.
    out.push_back({key::kEsc});
    return 1;
  }
  if (c == kEscChar) {
    // Esc before a sequence: the sequence's key with Alt.
    if (s.size() < 3) return 0;
    if (s[2] == '[' || s[2] == 'O') {
      const std::size_t used = DecodeCsi(s.substr(1), true, nowMs, out);
      return used == 0 ? 0 : used + 1;
    }
    out.push_back({key::kAltEsc});
    return 2;
  }
  const int alt = AltOf(static_cast<unsigned char>(c));
  // No Alt form, or more typed text right behind (typed ahead, pasted or
  // bunched up on the way), which an Alt key never brings: the keys one
  // after the other.
  if (alt == 0 || (s.size() > 2 && s[2] != kEscChar)) {
    out.push_back({key::kEsc});
    return 1;
  }
  KeyEvent e{alt};
  // The Esc came alone and the character soon after: perhaps two keys.
  if (split_) e.afterEsc = static_cast<unsigned char>(c);
  out.push_back(e);
  return 2;
}

void KeyDecoder::Reported(int code, unsigned mods, std::vector<KeyEvent>& out) {
  const bool shift = mods & kShift, alt = mods & kAlt, ctrl = mods & kCtrl;
  for (const KeypadKey& k : kKeypad) {
    if (k.number != code) continue;
    if (k.key >= key::kHome && k.key <= key::kDel) {
      out.push_back({WithModifiers(k.key, shift, alt, ctrl)});
      return;
    }
    code = k.key;
    break;
  }
  int result = 0;
  switch (code) {
    case kEscChar: result = alt ? key::kAltEsc : key::kEsc; break;
    case '\r': result = ctrl ? key::kCtrlEnter : alt ? key::kAltEnter : key::kEnter; break;
    case '\t': result = WithModifiers(key::kTab, shift, alt, ctrl); break;
    case 0x08:
    case 0x7F: result = ctrl ? key::kCtrlBackspace : alt ? key::kAltBackspace : key::kBackspace; break;
    default:
      result = CharacterKey(code, mods);
      // A terminal that reports one Alt key so reports them all.
      if (alt && result != 0) altReported_ = true;
      break;
  }
  if (result != 0) out.push_back({result});
}

std::size_t KeyDecoder::DecodeCsi(std::string_view s, bool alt, std::int64_t nowMs,
                                  std::vector<KeyEvent>& out) {
  const char intro = s[1];
  if (s.size() < 3) return 0;
  if (intro == '[' && s[2] == '[') {
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') out.push_back({WithModifiers(kLinuxF[s[3] - 'A'], false, alt, false)});
    return 4;
  }
  if (intro == '[' && s[2] == 'M') {  // X10 mouse: button, column, row as bytes + 32
    if (s.size() < 6) return 0;
    const int b = static_cast<unsigned char>(s[3]) - 32;
    Mouse(b, static_cast<unsigned char>(s[4]) - 32, static_cast<unsigned char>(s[5]) - 32,
          (b & 3) != 3, nowMs, out);
    return 6;
  }
  // "<" leads SGR mouse reports; "?", "=", ">" lead answers of the
  // terminal, which are never keys.
  char lead = 0;
  std::size_t i = 2;
  if (intro == '[' && (s[2] == '<' || s[2] == '=' || s[2] == '>' || s[2] == '?')) {
    lead = s[2];
    i = 3;
  }
  std::array<int, 4> params{};
  int count = 0;
  bool digits = false;
  bool subParameter = false;  // kitty's ":" parts after the first
  bool noKey = false;         // parameter and intermediate bytes no key sequence has
  for (;; ++i) {
    if (i >= kLongestSequence) {
      skipping_ = true;
      return i;
    }
    if (i >= s.size()) return 0;
    const auto ch = static_cast<unsigned char>(s[i]);
    if (ch >= '0' && ch <= '9') {
      if (count < 4 && !subParameter) params[count] = std::min(params[count] * 10 + (ch - '0'), 99999);
      digits = true;
    } else if (ch == ';') {
      ++count;
      digits = false;
      subParameter = false;
    } else if (ch == ':') {
      subParameter = true;
      digits = true;
    } else if (ch >= 0x20 && ch <= 0x3F && ch != '$') {
      noKey = true;
    } else if ((ch >= 0x40 && ch <= 0x7E) || ch == '$') {
      break;
    } else {
      // A control or 8-bit byte inside: the sequence is broken off there
      // and that byte is read by itself.
      return i;
    }
  }
  if (digits || count > 0) ++count;
  const char final = s[i];
  const std::size_t used = i + 1;
  if (lead == '<') {
    if ((final == 'M' || final == 'm') && count >= 3) Mouse(params[0], params[1], params[2], final == 'M', nowMs, out);
    return used;
  }
  if (lead != 0 || noKey) return used;
  const unsigned altMod = alt ? kAlt : 0u;
  // kitty: CSI code ; mods u. xterm's modifyOtherKeys: CSI 27 ; mods ; code ~.
  if (intro == '[' && final == 'u') {
    if (count >= 1 && params[0] > 0) Reported(params[0], (count >= 2 ? ModsOf(params[1]) : 0u) | altMod, out);
    return used;
  }
  if (intro == '[' && final == '~' && params[0] == 27 && count >= 3) {
    Reported(params[2], ModsOf(params[1]) | altMod, out);
    return used;
  }
  const int number = (final == '~' || final == '$' || final == '^' || final == '@') ? params[0]
                     : (count > 0 && params[0] != 1) ? -1
                                                     : 0;
  unsigned mods = count >= 2 ? ModsOf(params[1]) : 0;
  // rxvt: '$' shift, '^' Ctrl, '@' Ctrl and Shift instead of a parameter.
  const char lookFinal = (final == '$' || final == '^' || final == '@') ? '~' : final;
  if (final == '$') mods |= kShift;
  if (final == '^') mods |= kCtrl;
  if (final == '@') mods |= kCtrl | kShift;
  // SS3 with a modifier digit (old xterm): ESC O 5 P.
  if (intro == 'O' && count == 1) {
    mods |= ModsOf(params[0]);
  }
  const int lookNumber = (intro == 'O') ? 0 : number;
  for (const Sequence& q : kSequences) {
    if (q.intro == intro && q.number == lookNumber && q.final == lookFinal) {
      const unsigned m = mods | q.mods | altMod;
      out.push_back({WithModifiers(q.key, m & kShift, m & kAlt, m & kCtrl)});
      return used;
    }
  }
  return used;  // unknown sequences are dropped whole
}

void KeyDecoder::Mouse(int button, int x, int y, bool press, std::int64_t nowMs,
                       std::vector<KeyEvent>& out) {
  // A report of no cell on the screen (X10 bytes below 33, SGR 0) is broken.
  if (x < 1 || y < 1) return;
  const int b = button & 3;
  if (button & 32) {  // motion: only with the left button held does it drag
    if (b == 0 && (button & 64) == 0) out.push_back({key::kPointerMotion, x, y});
    return;
  }
  if (!press) {
    // SGR names the button let go; X10 says only that one was (3).
    if ((button & 64) == 0 && (b == 0 || b == 3)) out.push_back({key::kPointerRelease, x, y});
    return;
  }
  if (button & 64) {  // the wheel: an arrow key with the pointer's cell
    out.push_back({(button & 1) ? key::kDown : key::kUp, x, y});
    return;
  }
  if (b == 3) return;
  static constexpr int kSingle[3] = {key::kMouseLeft, key::kMouseMiddle, key::kMouseRight};
  static constexpr int kDouble[3] = {key::kDoubleLeft, key::kDoubleMiddle, key::kDoubleRight};
  const bool isDouble = b == lastButton_ && x == lastX_ && y == lastY_ &&
                        nowMs - lastPressMs_ <= kDoubleClickMs;
  out.push_back({isDouble ? kDouble[b] : kSingle[b], x, y});
  // A third click starts a new pair.
  lastButton_ = isDouble ? -1 : b;
  lastX_ = x;
  lastY_ = y;
  lastPressMs_ = nowMs;
}

}  // namespace qx::tk
