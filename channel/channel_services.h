// What a channel runs of the parts built on top of it. Each entry is where
// one of them plugs in: the events and tones of the timer tick, the connect
// texts and node links, file transfer, the received-line processor and the
// scripts, compression, the history and traffic logs, the windows. Until a
// part installs itself the entry does nothing (and compression passes the
// data through), so a channel works as a plain terminal.
#pragma once

#include <cstdint>
#include <string_view>

#include "tnc/host_mode.h"

namespace qx::channel {

class ChannelRecord;

class ChannelServices {
 public:
  virtual ~ChannelServices() = default;

  // Timer tick: the acoustic signal of event n; the alarm.
  virtual void SignalEvent(int /*n*/) {}
  virtual void Alarm() {}
  // Compression, in place. Decompress is false (the data left as it was)
  // when the data does not decode, as it is without a code table.
  virtual bool Compress(tnc::DataBuffer& /*data*/) { return true; }
  virtual bool Decompress(tnc::DataBuffer& /*data*/) { return false; }
  // Connect texts and node links: an event sent to the channels linked to
  // this one ("nodeconn", "nodebusy", "nodedisc", "nodefail"), an event text
  // run on this channel ("hold", "timeout", "holdconn"), the caller's
  // connect text, the automatic login, and received data forwarded to the
  // linked channels.
  virtual void NodeEvent(ChannelRecord& /*channel*/, std::string_view /*event*/) {}
  virtual void RunEvent(ChannelRecord& /*channel*/, std::string_view /*event*/) {}
  virtual void RunConnectText(ChannelRecord& /*channel*/) {}
  virtual void PrepareLogin(ChannelRecord& /*channel*/) {}
  virtual void ForwardToLinked(ChannelRecord& /*channel*/, std::string_view /*data*/) {}
  // File transfer: received data of a running text or binary receive;
  // true when it completed a binary receive (the data is then not shown).
  virtual bool TransferData(ChannelRecord& /*channel*/, const tnc::DataBuffer& /*data*/) { return false; }
  // A line ended by a carriage return (the 7plus detection).
  virtual void LineEnded(ChannelRecord& /*channel*/, std::string_view /*line*/) {}
  // The received-line processor: every line the remote station ends with a
  // carriage return, once, without the carriage return (kind 101).
  virtual void ProcessLine(ChannelRecord& /*channel*/, std::string_view /*line*/, std::uint8_t /*kind*/) {}
  // A suspended script whose event came.
  virtual void ContinueScript(ChannelRecord& /*channel*/) {}
  // Station logs: a complete line of a channel; a history entry.
  virtual void TrafficAdd(int /*source*/, std::string_view /*line*/) {}
  virtual void HistoryAdd(int /*event*/, std::string_view /*text*/) {}
  // A finished text for the message display (the status template).
  virtual void ShowNotice(std::string_view /*text*/) {}
  // The own call and unproto path of every port buffer to its TNC again.
  virtual void PortIdentities() {}
  // Windows and the channel bar.
  virtual void RefreshWindows() {}
  virtual void RedrawChannelBar() {}
};

// The installed services (a do-nothing set until one is installed).
ChannelServices& TheChannelServices();
void SetChannelServices(ChannelServices* services);  // not owned; null restores

}  // namespace qx::channel
