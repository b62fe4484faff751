// The station's key codes: a character is its CP437 code, an extended key
// 256 + its BIOS scan code; mouse events have codes of their own and carry
// the pointer cell.
#pragma once

namespace qx::tk::key {

constexpr int kNone = 0;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlEnter = 10;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kSpace = 32;
constexpr int kCtrlBackspace = 127;

constexpr int Ctrl(char letter) { return (letter | 0x20) - 'a' + 1; }

constexpr int kExtended = 256;
constexpr int kAltEsc = 257;
constexpr int kAltBackspace = 270;
constexpr int kShiftTab = 271;
constexpr int kAltEnter = 284;

// Alt with a letter: 256 + the letter key's scan code.
constexpr int Alt(char letter) {
  constexpr int kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return kExtended + kScan[(letter | 0x20) - 'a'];
}
// Alt with a digit of the top row: 1..9 are scan codes 120..128, 0 is 129.
constexpr int AltDigit(int d) { return kExtended + (d == 0 ? 129 : 119 + d); }
constexpr int kAltMinus = kExtended + 130;
constexpr int kAltEquals = kExtended + 131;

// Function keys, n = 1..12.
constexpr int F(int n) { return n <= 10 ? kExtended + 58 + n : kExtended + 122 + n; }
constexpr int ShiftF(int n) { return n <= 10 ? kExtended + 83 + n : kExtended + 124 + n; }
constexpr int CtrlF(int n) { return n <= 10 ? kExtended + 93 + n : kExtended + 126 + n; }
constexpr int AltF(int n) { return n <= 10 ? kExtended + 103 + n : kExtended + 128 + n; }

// The cursor pad.
constexpr int kHome = 327;
constexpr int kUp = 328;
constexpr int kPgUp = 329;
constexpr int kLeft = 331;
constexpr int kRight = 333;
constexpr int kEnd = 335;
constexpr int kDown = 336;
constexpr int kPgDn = 337;
constexpr int kIns = 338;
constexpr int kDel = 339;
// With Alt 80 more, with Shift 100 more.
constexpr int kAltOffset = 80;
constexpr int kShiftOffset = 100;
// With Ctrl the BIOS codes.
constexpr int kCtrlLeft = 371;
constexpr int kCtrlRight = 372;
constexpr int kCtrlEnd = 373;
constexpr int kCtrlPgDn = 374;
constexpr int kCtrlHome = 375;
constexpr int kCtrlPgUp = 388;
constexpr int kCtrlUp = 397;
constexpr int kCtrlDown = 401;
constexpr int kCtrlIns = 402;
constexpr int kCtrlDel = 403;
constexpr int kCtrlTab = 404;

// Mouse events.
constexpr int kMouseLeft = 513;
constexpr int kMouseRight = 514;
constexpr int kMouseMiddle = 515;
constexpr int kDoubleLeft = 523;
constexpr int kDoubleRight = 524;
constexpr int kDoubleMiddle = 525;
constexpr bool IsMouse(int code) { return code >= 513 && code <= 525; }

// The toolkit's own pointer events, with the pointer cell: motion while the
// left button is held, and a button let go. Only a window drag reads them
// (KeyInput::PointerScope); every other reader of the key wait never sees
// them, so no key table or dialog has to know them.
constexpr int kPointerMotion = 700;
constexpr int kPointerRelease = 701;
constexpr bool IsPointerOnly(int code) { return code == kPointerMotion || code == kPointerRelease; }

// What a window's mouse handling reports back.
constexpr int kWindowMoved = 601;
constexpr int kWindowResized = 602;
constexpr int kScrollArrowUp = 610;
constexpr int kScrollArrowDown = 611;
constexpr int kClickInside = 614;

}  // namespace qx::tk::key
