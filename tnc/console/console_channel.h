// The sysop console (ContentCode 211): a channel with no TNC behind it. The
// operator connects it by naming a station, and it then goes through the
// connect and disconnect of a radio channel (connect text, user record,
// history, node links) without a radio link: what the operator types is
// taken as if that station had typed it, and what the station sends there
// is shown in the console window. Channels linked to it forward their
// callers' text to it, so the operator can talk to a caller through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channel/channel_record.h"

namespace qx::tnc {

class ConsoleChannel : public channel::ChannelRecord {
 public:
  static constexpr std::uint8_t kContentCode = 211;
  static constexpr const char* kBuiltInCall = "ZZ0ZZZ";
  static constexpr const char* kOwnName = "Nulmodem";
  static constexpr const char* kOwnPlace = "Lokaal";
  static constexpr const char* kDefaultLead = "//";

  explicit ConsoleChannel(channel::InputLine* input = nullptr);

  // The command lead every connection of the console starts with (the
  // station's console command lead): a reset would leave it empty, and then
  // every line typed would be a command and nothing would reach a linked
  // caller.
  void SetConsoleLead(std::string_view lead);
  const std::string& ConsoleLead() const { return lead_; }

  // Once per update pass: a disconnect a script asked for, and the output
  // of an external program the console's script waits for.
  void Poll() override;
  // What the station sends on the console is shown in its window; nothing
  // is compressed or sent anywhere.
  void Flush() override;
  // No TNC: "D" (a script's &TNC D) ends the console's connection at the
  // next poll; every other command answers as a failed one.
  tnc::Answer Command(std::string_view text) override;

  // The status line of port 1's connected text and the connect events; the
  // caller is remoteCall (nothing without one).
  void ConsoleConnect();
  // The status line of the disconnected text and the disconnect events.
  void ConsoleDisconnect();
  // The free console as the connect dialog leaves it before it connects:
  // reset, its lead back.
  void Restart();
  bool DisconnectPending() const { return disconnectPending_; }

  // The console's serial port (io_com); the station never enables the
  // serial path, so the console neither reads nor writes a port.
  std::uint8_t serialPort = 0;
  bool serialEnabled = false;

 private:
  void StatusLine(const std::string& linkText);
  void OwnIdentity();
  std::string lead_ = kDefaultLead;
  bool disconnectPending_ = false;
};

}  // namespace qx::tnc
