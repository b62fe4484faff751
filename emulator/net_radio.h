// Radio sides that leave the process: KISS over TCP (a software modem),
// KISS over a serial line (a hardware KISS TNC) and AX.25 over UDP (one
// frame with its FCS per datagram). They never block; a lost connection or
// a missing device is retried every few seconds and shown by Error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "emulator/radio.h"

namespace qx::emulator {

// `airBitRate` is the modem's bit rate on the air (0: unknown), from which
// the link layer learns how long what it queued takes to go out;
// `kissPort` the modem's radio channel (0..15) this side sends and hears on.
constexpr int kDefaultAirBitRate = 1200;
// The bit rate a frame heard from a modem of unknown bit rate is taken to
// have been sent at, for how long it kept the channel busy.
constexpr int kUnknownBitRateAssumed = 1200;
std::unique_ptr<Radio> MakeKissTcpRadio(const std::string& host, int port, int airBitRate = kDefaultAirBitRate,
                                        int kissPort = 0);
std::unique_ptr<Radio> MakeKissSerialRadio(const std::string& device, int baud, int airBitRate = kDefaultAirBitRate,
                                           int kissPort = 0);
// Datagrams are taken only from the peer's address.
std::unique_ptr<Radio> MakeAxudpRadio(int localPort, const std::string& host, int port);
// The AX.25 frame (without its FCS) one AX/UDP datagram carries, or nothing
// when it is too short or its FCS is wrong.
std::optional<Bytes> AxudpFrame(const std::uint8_t* datagram, std::size_t size);

}  // namespace qx::emulator
