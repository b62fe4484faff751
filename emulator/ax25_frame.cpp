/*
 * Converts AX.25 frames between bytes and Ax25Frame, prints them as monitor lines and computes
 * their check sequence. EncodeFrame and DecodeFrame mirror each other, and both let Type() decide
 * from the control byte which fields follow the addresses. The check sequence stays outside both:
 * it is appended after encoding, and its two bytes must be checked and cut off before decoding.
 * Nothing here keeps state between calls.
 */
#include "emulator/ax25_frame.h"

#include <cctype>
#include <algorithm>
#include <cstdio>

namespace qx::emulator {

std::string Ax25Address::Text() const {
  if (ssid == 0) return call;
  return call + "-" + std::to_string(ssid);
}

// The output is written only after the last check, so a failed parse leaves *out as it was.
bool ParseCall(std::string_view text, Ax25Address* out) {
  std::string call;
  int ssid = 0;
  std::size_t dash = text.find('-');
  // Without a dash, find gives npos and substr takes the whole text.
  std::string_view base = text.substr(0, dash);
  if (base.empty() || base.size() > 6) return false;
  for (char c : base) {
    // The cast is needed because isalnum is undefined for negative values other than EOF.
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    call.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  if (dash != std::string_view::npos) {
    std::string_view digits = text.substr(dash + 1);
    // A dash with nothing after it is refused; the two-digit cap keeps the number below 100 before
    // the range check.
    if (digits.empty() || digits.size() > 2) return false;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      ssid = ssid * 10 + (c - '0');
    }
    if (ssid > 15) return false;
  }
  out->call = call;
  out->ssid = ssid;
  out->bit7 = false;
  return true;
}

FrameType Ax25Frame::Type() const {
  // The low bits tell the classes apart: 0 is an information frame, 01 supervisory, 11 unnumbered.
  if ((control & 0x01) == 0) return FrameType::kI;
  if ((control & 0x03) == 0x01) {
    // The mask drops N(R) and the poll/final bit: 0x51 is RR with N(R) 2 and the bit set.
    switch (control & 0x0F) {
      case 0x01: return FrameType::kRR;
      case 0x05: return FrameType::kRNR;
      case 0x09: return FrameType::kREJ;
      default: return FrameType::kOther;
    }
  }
  // Clears only the poll/final bit, so 0x3F and 0x2F are both SABM.
  switch (control & 0xEF) {
    case 0x2F: return FrameType::kSABM;
    case 0x43: return FrameType::kDISC;
    case 0x0F: return FrameType::kDM;
    case 0x63: return FrameType::kUA;
    case 0x87: return FrameType::kFRMR;
    case 0x03: return FrameType::kUI;
    case 0x6F: return FrameType::kSABME;
    case 0xAF: return FrameType::kXID;
    case 0xE3: return FrameType::kTEST;
    default: return FrameType::kOther;
  }
}

bool Ax25Frame::HasPid() const {
  FrameType t = Type();
  return t == FrameType::kI || t == FrameType::kUI;
}

bool Ax25Frame::HasInfo() const {
  switch (Type()) {
    case FrameType::kI:
    case FrameType::kUI:
    case FrameType::kFRMR:
    case FrameType::kXID:
    case FrameType::kTEST: return true;
    default: return false;
  }
}

int Ax25Frame::NextDigipeater() const {
  // Here bit7 is the "has been repeated" mark. An empty list gives -1, so a direct frame counts as
  // fully repeated.
  for (std::size_t i = 0; i < digipeaters.size(); ++i) {
    if (!digipeaters[i].bit7) return static_cast<int>(i);
  }
  return -1;
}

std::uint8_t ControlI(int nr, int ns, bool poll) {
  // Numbers wrap modulo 8. N(R) 3, N(S) 5 with poll gives 0x60 | 0x10 | 0x0A = 0x7A.
  return static_cast<std::uint8_t>(((nr & 7) << 5) | (poll ? 0x10 : 0) | ((ns & 7) << 1));
}

std::uint8_t ControlS(FrameType type, int nr, bool pollFinal) {
  // Types other than RNR and REJ come out as RR.
  std::uint8_t base = 0x01;
  if (type == FrameType::kRNR) base = 0x05;
  if (type == FrameType::kREJ) base = 0x09;
  return static_cast<std::uint8_t>(((nr & 7) << 5) | (pollFinal ? 0x10 : 0) | base);
}

std::uint8_t ControlU(FrameType type, bool pollFinal) {
  // The base values match the cases in Type(), so a built control byte reads back as the same
  // type; types without a case here become UI.
  std::uint8_t base = 0x03;
  switch (type) {
    case FrameType::kSABM: base = 0x2F; break;
    case FrameType::kDISC: base = 0x43; break;
    case FrameType::kDM: base = 0x0F; break;
    case FrameType::kUA: base = 0x63; break;
    case FrameType::kFRMR: base = 0x87; break;
    case FrameType::kSABME: base = 0x6F; break;
    case FrameType::kXID: base = 0xAF; break;
    case FrameType::kTEST: base = 0xE3; break;
    default: base = 0x03; break;
  }
  return static_cast<std::uint8_t>(base | (pollFinal ? 0x10 : 0));
}

namespace {

// Writes seven bytes. Characters are shifted left to keep bit 0 free for the end mark, which only
// the SSID byte of the last address sets. Short calls are padded with spaces, longer ones cut to
// six characters.
void PutAddress(Bytes* out, const Ax25Address& a, bool last) {
  for (std::size_t i = 0; i < 6; ++i) {
    char c = i < a.call.size() ? a.call[i] : ' ';
    out->push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) << 1));
  }
  // SSID 3 gives 0x66, or 0x67 in the last address; bit7 adds 0x80.
  std::uint8_t ssid = static_cast<std::uint8_t>(0x60 | ((a.ssid & 0x0F) << 1));
  if (a.bit7) ssid |= 0x80;
  if (last) ssid |= 0x01;
  out->push_back(ssid);
}

// Reads seven bytes at p, so the caller must have checked that they are there. *a is written only
// on success.
bool GetAddress(const std::uint8_t* p, Ax25Address* a) {
  std::string call;
  bool ended = false;
  for (int i = 0; i < 6; ++i) {
    if (p[i] & 0x01) return false;  // extension bit inside the call
    char c = static_cast<char>(p[i] >> 1);
    if (c == ' ') {
      // Spaces may only pad the end: a letter after a space fails the address.
      ended = true;
      continue;
    }
    if (ended) return false;
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    call.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  if (call.empty()) return false;
  a->call = call;
  a->ssid = (p[6] >> 1) & 0x0F;
  a->bit7 = (p[6] & 0x80) != 0;
  return true;
}

}  // namespace

Bytes EncodeFrame(const Ax25Frame& frame) {
  Bytes out;
  out.reserve(16 + 7 * frame.digipeaters.size() + frame.info.size());
  // Digipeaters beyond the eighth are left out. The end mark below depends on this capped count,
  // not on the list size.
  std::size_t digis = std::min(frame.digipeaters.size(), kMaxDigipeaters);
  PutAddress(&out, frame.destination, false);
  PutAddress(&out, frame.source, digis == 0);
  for (std::size_t i = 0; i < digis; ++i) PutAddress(&out, frame.digipeaters[i], i + 1 == digis);
  out.push_back(frame.control);
  if (frame.HasPid()) out.push_back(frame.pid);
  // Information set on a frame type that carries none is not sent.
  if (frame.HasInfo()) out.insert(out.end(), frame.info.begin(), frame.info.end());
  return out;
}

std::optional<Ax25Frame> DecodeFrame(const std::uint8_t* data, std::size_t size) {
  // The shortest frame is two addresses of seven bytes and a control byte.
  if (data == nullptr || size < 15) return std::nullopt;
  Ax25Frame f;
  if (!GetAddress(data, &f.destination) || !GetAddress(data + 7, &f.source)) return std::nullopt;
  std::size_t pos = 14;
  bool last = (data[13] & 0x01) != 0;
  while (!last) {
    // Checked before each read, so a missing end mark cannot lead past the data or beyond eight
    // digipeaters.
    if (f.digipeaters.size() == kMaxDigipeaters || pos + 7 > size) return std::nullopt;
    Ax25Address d;
    if (!GetAddress(data + pos, &d)) return std::nullopt;
    last = (data[pos + 6] & 0x01) != 0;
    f.digipeaters.push_back(d);
    pos += 7;
  }
  // The addresses may have used up the data, leaving no control byte.
  if (pos >= size) return std::nullopt;
  f.control = data[pos++];
  FrameType t = f.Type();
  // Without a known type the fields that follow cannot be told apart.
  if (t == FrameType::kOther) return std::nullopt;
  if (f.HasPid()) {
    if (pos >= size) return std::nullopt;
    f.pid = data[pos++];
  }
  if (f.HasInfo()) {
    // pos is at most size here, so the subtraction cannot wrap. EncodeFrame does not apply this
    // limit; its callers must.
    if (size - pos > 256) return std::nullopt;
    f.info.assign(data + pos, data + size);
  } else if (pos != size) {
    // Bytes left over after a type without information make the frame invalid.
    return std::nullopt;
  }
  return f;
}

std::string MonitorHeader(const Ax25Frame& f) {
  std::string h = "fm " + f.source.Text() + " to " + f.destination.Text();
  if (!f.digipeaters.empty()) {
    h += " via";
    for (const Ax25Address& d : f.digipeaters) {
      h += " " + d.Text();
      if (d.bit7) h += "*";
    }
  }
  h += " ctl ";
  FrameType t = f.Type();
  switch (t) {
    // N(R) comes first: "I32" acknowledges up to 3 and is itself number 2.
    case FrameType::kI: h += "I" + std::to_string(f.Nr()) + std::to_string(f.Ns()); break;
    case FrameType::kRR: h += "RR" + std::to_string(f.Nr()); break;
    case FrameType::kRNR: h += "RNR" + std::to_string(f.Nr()); break;
    case FrameType::kREJ: h += "REJ" + std::to_string(f.Nr()); break;
    case FrameType::kSABM: h += "SABM"; break;
    case FrameType::kDISC: h += "DISC"; break;
    case FrameType::kDM: h += "DM"; break;
    case FrameType::kUA: h += "UA"; break;
    case FrameType::kFRMR: h += "FRMR"; break;
    case FrameType::kUI: h += "UI"; break;
    case FrameType::kSABME: h += "SABME"; break;
    case FrameType::kXID: h += "XID"; break;
    case FrameType::kTEST: h += "TEST"; break;
    case FrameType::kOther: h += "??"; break;
  }
  bool command = f.IsCommand();
  // The sign joins two facts: + and ^ are commands with and without poll, - and v are responses
  // with and without final.
  if (command) h += f.PollFinal() ? "+" : "^";
  else h += f.PollFinal() ? "-" : "v";
  if (f.HasPid()) {
    char pid[8];
    std::snprintf(pid, sizeof pid, "%02X", f.pid);
    h += " pid ";
    h += pid;
  }
  return h;
}

std::uint16_t Fcs(const std::uint8_t* data, std::size_t size) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0x8408 is 0x1021 with its bits reversed, as the low bit is handled first. "123456789" gives
    // 0x906E, which AppendFcs writes as 6E 90.
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
  }
  return static_cast<std::uint16_t>(~crc);
}

void AppendFcs(Bytes* frame) {
  std::uint16_t fcs = Fcs(frame->data(), frame->size());
  frame->push_back(static_cast<std::uint8_t>(fcs & 0xFF));
  frame->push_back(static_cast<std::uint8_t>(fcs >> 8));
}

bool CheckFcs(const std::uint8_t* data, std::size_t size) {
  // Keeps size - 2 from wrapping round.
  if (size < 2) return false;
  std::uint16_t fcs = Fcs(data, size - 2);
  return data[size - 2] == (fcs & 0xFF) && data[size - 1] == (fcs >> 8);
}

}  // namespace qx::emulator
