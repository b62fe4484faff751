// The kinds and phases of a transfer as the user record's filetype and
// fileactive hold them (and the state file and the user files store them).
#pragma once

#include <cstdint>

#include "users/user_record.h"

namespace qx::channel {

enum TransferKind : std::uint8_t {
  kTextReceive = 0,
  kTextSend = 1,
  kBinaryReceive = 2,
  kBinarySend = 3,
  kSevenPlusCapture = 6,
};

enum TransferPhase : std::uint8_t {
  kNoTransfer = 0,
  kNegotiating = 1,  // header or "#OK#" awaited
  kRunning = 2,
};

inline bool ReceiveKind(std::uint8_t kind) {
  return kind == kTextReceive || kind == kBinaryReceive || kind == kSevenPlusCapture;
}
inline bool BinaryKind(std::uint8_t kind) { return kind == kBinaryReceive || kind == kBinarySend; }

inline bool Running(const UserRecord& u, std::uint8_t kind) { return u.fileactive == kRunning && u.filetype == kind; }
inline bool Negotiating(const UserRecord& u, std::uint8_t kind) {
  return u.fileactive == kNegotiating && u.filetype == kind;
}

// The handshake lines; each goes out followed by a carriage return.
inline constexpr char kOkLine[] = "#OK#";
inline constexpr char kAbortLine[] = "#ABORT#";
inline constexpr char kRefusedLine[] = "#NO#";

}  // namespace qx::channel
