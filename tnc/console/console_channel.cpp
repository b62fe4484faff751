/*
 * Runs a channel's connection without a TNC. Flush hands staged output back to Receive as sent
 * text, and Command answers on the spot. A disconnect given as a command only sets a flag that
 * Poll acts on, while ConsoleDisconnect called directly ends the connection at once. The lead is
 * kept in lead_ and copied back to commandLead after a reset or disconnect.
 */
#include "tnc/console/console_channel.h"

#include "channel/channel_services.h"
#include "platform/cp437.h"
#include "tnc/port_record.h"

namespace qx::tnc {
namespace {

// The link texts when the station has no port 1 to take them from (the
// defaults of a port's).
constexpr const char* kConnectedText = "CONNECTED to";
constexpr const char* kDisconnectedText = "DISCONNECTED fm";

const PortRecord* FirstPort() { return ThePortTable().Port(1); }

// True for a lone D in either case with blanks around it: " d " matches, "D 1" and an empty text
// do not.
bool IsDisconnect(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos || cp437::UpCase(text[start]) != 'D') return false;
  return text.find_first_not_of(' ', start + 1) == std::string_view::npos;
}

}  // namespace

ConsoleChannel::ConsoleChannel(channel::InputLine* input) : ChannelRecord(input) {
  ContentCode = kContentCode;
  port = 1;
  tncChannel = 0;
  packetLength = 255;
  myCall = kBuiltInCall;
  logOpen = false;
  logOnConnect = false;
  commandLead = lead_;
  OwnIdentity();
}

void ConsoleChannel::OwnIdentity() {
  user.name = kOwnName;
  user.place = kOwnPlace;
}

void ConsoleChannel::SetConsoleLead(std::string_view lead) {
  lead_ = cp437::Cut(lead, kLeadWidth);
  // While connected, the running connection keeps its lead; the new one takes effect at the next
  // disconnect or restart.
  if (!IsConnected()) commandLead = lead_;
}

void ConsoleChannel::Restart() {
  Reset();
  commandLead = lead_;
  disconnectPending_ = false;
}

void ConsoleChannel::Poll() {
  if (disconnectPending_) {
    // Cleared here too, because ConsoleDisconnect returns before its own clearing when the console
    // is already free.
    disconnectPending_ = false;
    ConsoleDisconnect();
  }
  if (IsConnected() && scriptWait == 3) channel::TheChannelServices().ContinueScript(*this);
}

void ConsoleChannel::Flush() {
  tnc::DataBuffer& staging = channel::TransmitBuffer();
  if (staging.count == 0) return;
  // The staging buffer is copied and emptied first, so anything staged while Receive runs is left
  // for the next flush.
  const tnc::DataBuffer data = staging;
  staging.count = 0;
  if (!BinaryTransfer()) Receive(data.View(), channel::kSent, 1);
}

tnc::Answer ConsoleChannel::Command(std::string_view text) {
  if (IsConnected() && IsDisconnect(text)) {
    disconnectPending_ = true;
    return tnc::Answer{tncChannel, tnc::kAnswerOk, ""};
  }
  return tnc::Answer{tncChannel, tnc::kAnswerError, ""};
}

void ConsoleChannel::StatusLine(const std::string& linkText) {
  Receive("\r" + linkText + " " + remoteCall + "\r", channel::kStatus, 1);
}

void ConsoleChannel::ConsoleConnect() {
  if (!IsConnected()) return;
  const PortRecord* p = FirstPort();
  StatusLine(p != nullptr ? p->connectedText : kConnectedText);
  Connected();
}

void ConsoleChannel::ConsoleDisconnect() {
  if (!IsConnected()) return;
  disconnectPending_ = false;
  const PortRecord* p = FirstPort();
  StatusLine(p != nullptr ? p->disconnectedText : kDisconnectedText);
  // The console's link ends as a radio link does: the channels linked to
  // it hear of it first.
  channel::TheChannelServices().NodeEvent(*this, "nodedisc");
  // The lead and the console's own identity are set after this call, so that they hold whatever it
  // changes.
  Disconnected();
  commandLead = lead_;
  OwnIdentity();
}

}  // namespace qx::tnc
