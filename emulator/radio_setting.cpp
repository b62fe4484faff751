/*
 * Turns the text of a radio setting into a RadioSetting and then into a working Radio.
 * ParseRadioSetting splits the text into words, picks a branch by the first one and checks the
 * rest with the small helpers, which report failure by returning false and leave the message to
 * their caller. MakeRadio takes the finished setting and trusts its ranges, so a setting built by
 * hand must keep to what the parser enforces. The network kinds go to their factories; the
 * simulated one loads its stations and builds a channel.
 */
#include "emulator/radio_setting.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "emulator/kiss.h"
#include "emulator/net_radio.h"
#include "emulator/sim_load.h"
#include "emulator/words.h"

namespace qx::emulator {

namespace {

// The whole word must be a number: from_chars stops at the first odd character, so "8001x" fails
// on the end pointer. `out` is written only on success.
bool Port(std::string_view s, int* out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 1 || v > 65535) return false;
  *out = v;
  return true;
}

// Splits at the last colon, so the colons inside an IPv6 address stay with the host. The brackets
// come off because the resolver wants the bare address: "[::1]:8001" gives "::1" and 8001.
bool HostPort(const std::string& s, std::string* host, int* port) {
  std::size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = s.substr(0, colon);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);  // [::1]:8001
  *host = h;
  return Port(std::string_view(s).substr(colon + 1), port);
}

// The modem's bit rate on the air: 0 (unknown) or 50..1000000.
bool AirRate(std::string_view s, int* out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || (v != 0 && (v < 50 || v > 1000000))) return false;
  *out = v;
  return true;
}

// Takes a trailing "kiss-port N" off the words of a KISS side.
bool TakeKissPort(std::vector<std::string>* w, int* port) {
  // No "kiss-port" before the last word is not an error: the words and the default port stay as
  // they are.
  if (w->size() < 2 || (*w)[w->size() - 2] != "kiss-port") return true;
  const std::string& n = w->back();
  int v = 0;
  auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
  if (ec != std::errc() || p != n.data() + n.size() || v < 0 || v > kiss::kMaxPort) return false;
  *port = v;
  w->resize(w->size() - 2);
  return true;
}

}  // namespace

bool ParseRadioSetting(std::string_view text, RadioSetting* setting, std::string* error) {
  std::vector<std::string> w = Words(text);
  // Filled in locally and copied out at the end, so a failed parse leaves the caller's setting
  // untouched.
  RadioSetting s;
  std::string kind = w.empty() ? "sim" : w[0];
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (kind == "sim") {
    if (w.size() > 2) {
      *error = "sim takes at most one file name";
      return false;
    }
    if (w.size() == 2) s.file = w[1];
  } else if (kind == "kiss-tcp") {
    s.kind = RadioSetting::Kind::kKissTcp;
    // Must come before the word count below, which would otherwise count the two trailing words:
    // "kiss-tcp h:8001 kiss-port 3" is down to two words by then.
    if (!TakeKissPort(&w, &s.kissPort)) {
      *error = "kiss-port wants a number 0..15";
      return false;
    }
    if (w.size() < 2 || w.size() > 3 || !HostPort(w[1], &s.host, &s.port) ||
        (w.size() == 3 && !AirRate(w[2], &s.airBitRate))) {
      *error = "kiss-tcp wants HOST:PORT [BITRATE] [kiss-port N]";
      return false;
    }
  } else if (kind == "kiss-serial") {
    s.kind = RadioSetting::Kind::kKissSerial;
    if (!TakeKissPort(&w, &s.kissPort)) {
      *error = "kiss-port wants a number 0..15";
      return false;
    }
    if (w.size() < 3 || w.size() > 4 || !Port(w[2], &s.baud) || (w.size() == 4 && !AirRate(w[3], &s.airBitRate))) {
      *error = "kiss-serial wants DEVICE BAUD [BITRATE] [kiss-port N]";
      return false;
    }
    static const int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    bool known = false;
    for (int r : kRates) known |= r == s.baud;
    if (!known) {
      *error = "kiss-serial: unsupported baud rate " + w[2];
      return false;
    }
    s.device = w[1];
  } else if (kind == "axudp") {
    s.kind = RadioSetting::Kind::kAxudp;
    if (w.size() != 3 || !Port(w[1], &s.localPort) || !HostPort(w[2], &s.host, &s.port)) {
      *error = "axudp wants LOCALPORT HOST:PORT";
      return false;
    }
  } else {
    *error = "unknown radio \"" + w[0] + "\" (sim, kiss-tcp, kiss-serial, axudp)";
    return false;
  }
  *setting = s;
  return true;
}

std::unique_ptr<Radio> MakeRadio(const RadioSetting& setting, const RadioContext& context, std::string* error) {
  switch (setting.kind) {
    case RadioSetting::Kind::kKissTcp:
      return MakeKissTcpRadio(setting.host, setting.port, setting.airBitRate, setting.kissPort);
    case RadioSetting::Kind::kKissSerial:
      return MakeKissSerialRadio(setting.device, setting.baud, setting.airBitRate, setting.kissPort);
    case RadioSetting::Kind::kAxudp: return MakeAxudpRadio(setting.localPort, setting.host, setting.port);
    case RadioSetting::Kind::kSim: break;
  }
  // Without a file name the channel is built from a default SimFile. This is the one path that
  // returns null; the network radios are returned even when they cannot connect yet, and retry.
  SimFile file;
  if (!setting.file.empty() && !LoadSimFile(setting.file, context, &file, error)) return nullptr;
  return SimChannel::Attach(BuildSimChannel(file));
}

}  // namespace qx::emulator
