// AX.25 frames as they travel on the air (without flags and FCS): addresses
// with SSID and command/response bits, up to eight digipeaters, control field
// (modulo 8) and information. Decoding never trusts its input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::emulator {

using Bytes = std::vector<std::uint8_t>;

struct Ax25Address {
  std::string call;       // upper case, 1..6 letters and digits
  int ssid = 0;           // 0..15
  bool bit7 = false;      // C bit (destination, source) or H bit (digipeater)

  // "DL1ABC-3"; SSID 0 is left out.
  std::string Text() const;
  bool SameStation(const Ax25Address& other) const {
    return call == other.call && ssid == other.ssid;
  }
};

// Parses "dl1abc-3" into an address; false for anything that is not a call.
bool ParseCall(std::string_view text, Ax25Address* out);

// SABME, XID and TEST belong to version 2.2; a 2.0 link knows them only to
// show them and to refuse SABME with DM, so that the caller falls back.
enum class FrameType : std::uint8_t {
  kI, kRR, kRNR, kREJ, kSABM, kDISC, kDM, kUA, kFRMR, kUI, kSABME, kXID, kTEST, kOther
};

constexpr std::size_t kMaxDigipeaters = 8;
constexpr std::uint8_t kPidNoLayer3 = 0xF0;

struct Ax25Frame {
  Ax25Address destination;
  Ax25Address source;
  std::vector<Ax25Address> digipeaters;
  std::uint8_t control = 0;
  std::uint8_t pid = kPidNoLayer3;  // only for I and UI frames
  Bytes info;

  FrameType Type() const;
  bool PollFinal() const { return (control & 0x10) != 0; }
  int Ns() const { return (control >> 1) & 7; }
  int Nr() const { return (control >> 5) & 7; }
  // Version 2.0 command/response from the two C bits; an old-style frame
  // (both bits equal) counts as a command.
  bool IsCommand() const { return destination.bit7 || !source.bit7; }
  bool HasPid() const;
  // I, UI, FRMR, XID and TEST carry an information field.
  bool HasInfo() const;
  // The first digipeater that has not repeated the frame, or -1.
  int NextDigipeater() const;
  bool FullyRepeated() const { return NextDigipeater() < 0; }
  void SetCommand(bool command) {
    destination.bit7 = command;
    source.bit7 = !command;
  }
};

// Control field builders.
std::uint8_t ControlI(int nr, int ns, bool poll);
std::uint8_t ControlS(FrameType type, int nr, bool pollFinal);
std::uint8_t ControlU(FrameType type, bool pollFinal);

Bytes EncodeFrame(const Ax25Frame& frame);
std::optional<Ax25Frame> DecodeFrame(const std::uint8_t* data, std::size_t size);
inline std::optional<Ax25Frame> DecodeFrame(const Bytes& bytes) {
  return DecodeFrame(bytes.data(), bytes.size());
}

// The monitor header a host-mode TNC gives for a frame:
// "fm SRC to DST via DIGI1 DIGI2* ctl CTL pid PP".
std::string MonitorHeader(const Ax25Frame& frame);

// The AX.25 frame check sequence (CRC-16/X.25), low byte first on the wire.
std::uint16_t Fcs(const std::uint8_t* data, std::size_t size);
void AppendFcs(Bytes* frame);
// True when the last two bytes are the FCS of the rest.
bool CheckFcs(const std::uint8_t* data, std::size_t size);

}  // namespace qx::emulator
