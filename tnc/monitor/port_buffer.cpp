#include "tnc/monitor/port_buffer.h"

#include <cmath>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"

namespace qx::tnc {
namespace {

MonitorServices*& InstalledMonitor() {
  static MonitorServices* services = nullptr;
  return services;
}

std::string Word(std::string_view text, int n) {
  std::size_t i = 0;
  for (int w = 0;; ++w) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return "";
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (w == n) return std::string(text.substr(start, i - start));
  }
}

}  // namespace

MonitorServices& TheMonitorServices() {
  static MonitorServices none;
  return InstalledMonitor() != nullptr ? *InstalledMonitor() : none;
}
void SetMonitorServices(MonitorServices* services) { InstalledMonitor() = services; }

MonitorSettings& TheMonitorSettings() {
  static MonitorSettings settings;
  return settings;
}

MonitorHeader ParseMonitorHeader(std::string_view header) {
  MonitorHeader h;
  h.source = cp437::Cut(Word(header, 1), 9);
  h.destination = cp437::Cut(Word(header, 3), 9);
  const std::size_t ctl = header.find(" ctl ");
  if (ctl != std::string_view::npos) h.control = std::string(header.substr(ctl + 5, 4));
  return h;
}

PortBuffer::PortBuffer(const MonitorConfig& config) {
  ContentCode = static_cast<std::uint8_t>(100 + config.number);
  port = config.number;
  tncChannel = 0;
  packetLength = 255;
  SetLimits(config.sizeItem > 0 ? config.sizeItem : 10, ByteBudget());
  compress = config.compress;
  decode = config.decode;
  showRaw = config.showRaw;
  myCall = cp437::UpCase(cp437::Cut(config.myCall, kCallWidth));
  remoteCall = cp437::UpCase(cp437::Cut(config.remoteCall, kRemoteWidth));
}

void PortBuffer::Poll() {
  if (receiveHold) {
    if (PendingData() == ContentCode) PendingData() = kNoPending;
    return;
  }
  PortRecord* p = Port();
  if (p == nullptr) return;
  MonitorServices& monitor = TheMonitorServices();
  channel::ChannelServices& services = channel::TheChannelServices();
  DataBuffer& buffer = channel::ReceiveBuffer();
  for (;;) {
    std::uint8_t answerChannel = 0, code = 0;
    if (!SendCommand(*p, 0, "G")) return;
    ReadData(*p, buffer, &answerChannel, &code);
    if (code == kAnswerMonitorHeader || code == kAnswerMonitorHeaderInfo) {
      monitor.ClearCurrentSpy();
      ++TheMonitorSettings().frames;
      std::string header(buffer.View());
      if (code == kAnswerMonitorHeader) header += '\r';
      Receive(header, channel::kMonitorHeader, 1);
      const MonitorHeader h = ParseMonitorHeader(buffer.View());
      lastSource = h.source;
      lastDestination = h.destination;
      if (code == kAnswerMonitorHeader) monitor.TimedTexts(lastSource, lastDestination, std::nullopt);
      monitor.HeardUpdate(port, lastSource);
      monitor.SpyFrame(port, lastSource, lastDestination, h.control, code == kAnswerMonitorHeaderInfo);
    } else if (code == kAnswerMonitorInfo) {
      // The information of a frame ends its line, with a carriage return
      // or without: the log and the spy get it now, not when the next
      // header comes (by then the spy has moved on).
      auto deliver = [this](const std::string& text, std::uint8_t kind) {
        Receive(text, kind, 1);
        if (text.empty() || text.back() != '\r') Receive("\r", kind, 1);
      };
      const std::string raw(buffer.View());
      if (showRaw) deliver(raw, channel::kMonitorInfo);
      DataBuffer decoded = buffer;
      std::string content = raw;
      if (decode && services.Decompress(decoded) && decoded.count > 0) {
        const long saving = 100 - std::lround(100.0 * buffer.count / decoded.count);
        Receive(" COMP:" + std::to_string(saving) + "%\r", channel::kMonitorHeader, 1);
        content.assign(decoded.View());
        deliver(content, channel::kMonitorDecoded);
      } else if (!showRaw) {
        deliver(raw, channel::kMonitorInfo);
      }
      // The identification responder has no built-in calls here: it is off.
      if (!lastSource.empty()) {
        monitor.TimedTexts(lastSource, lastDestination, std::string_view(content));
        lastSource.clear();
      }
    } else if (code == kAnswerStatus) {
      const std::string text(buffer.View());
      Receive(text + "\r", channel::kStatus, 1);
      ShowStatus(text);
    }
    if (code != kAnswerOk) {
      services.SignalEvent(8);
      PendingData() = ContentCode;
    }
    // The information part of a header comes with the next "G" at once,
    // unless a key has come meanwhile: it acts first, and the re-poll
    // (marked above) fetches the information after it.
    if (code != kAnswerMonitorHeaderInfo || KeyWaiting()) return;
  }
}

void PortBuffer::MonitorLine(const std::string& line, std::uint8_t kind) {
  AddLine(line);
  WriteOut(line, kind);
  channel::TheChannelServices().RefreshWindows();
}

void PortBuffer::WriteOut(const std::string& line, std::uint8_t kind) {
  if (logOpen) {
    if (kind == channel::kMonitorHeader) logFile.Write("\r\n");
    logFile.WriteOneLine(std::string_view(line).substr(1));
    // Each line reaches the file at once: the log can be followed while
    // it is written, and a crash loses nothing of it.
    logFile.Flush();
  }
  MonitorServices& monitor = TheMonitorServices();
  if (monitor.SpyCurrent() && (kind == channel::kMonitorInfo || kind == channel::kMonitorDecoded)) {
    monitor.SpyInfo(std::string_view(line).substr(1));
  }
}

void PortBuffer::Receive(std::string_view data, std::uint8_t kind, std::size_t start) {
  if (kind == channel::kSent && !TheMonitorSettings().MonShowTX) return;
  const char kindByte = static_cast<char>(kind);
  std::string line(1, kindByte);
  if (const std::string* last = LastLine()) {
    const std::uint8_t lastKind = static_cast<std::uint8_t>((*last)[0]);
    if (lastKind == kind || last->size() < 2) {
      if (last->size() >= 2) line = *last;
      RemoveLastLine();
    } else {
      // A line of another kind begins: the unfinished one before it (the
      // header of a frame with an information part) is complete now.
      WriteOut(*last, lastKind);
    }
  }
  for (std::size_t i = start > 0 ? start - 1 : 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c != '\r') line.push_back(c);
    if (c == '\r' || line.size() >= channel::kLineText + 1) {
      // A carriage return right after a full line belongs to that line.
      if (c != '\r' && i + 1 < data.size() && data[i + 1] == '\r') ++i;
      MonitorLine(line, kind);
      line.assign(1, kindByte);
    }
  }
  // The line being built stays last; after a line end it is the kind alone.
  AddLine(line);
  MarkNewText(true);
}

void PortBuffer::SendUnproto(std::string_view text) {
  for (int i = 0; i < std::max(1, TheMonitorSettings().MonRepeat); ++i) {
    Send(text);
    Flush();
  }
}

void PortBuffer::PortIdentity() {
  PortRecord* p = Port();
  if (p == nullptr) return;
  if (!myCall.empty()) tnc::Command(*p, 0, "I" + myCall);
  if (!remoteCall.empty()) tnc::Command(*p, 0, "C" + remoteCall);
}

bool PortBuffer::OpenMonitorLog(const std::string& path) {
  CloseMonitorLog();
  logOpen = logFile.Create(path) == 0;
  return logOpen;
}

void PortBuffer::CloseMonitorLog() {
  if (!logOpen) return;
  logFile.Close();
  logOpen = false;
}

PortBuffer::Title PortBuffer::MakeTitle() const {
  const PortRecord* p = Port();
  Title t;
  t.text = Fill(TheCatalog().FormatText(text::kFmtPortTitle),
                myCall + "|" + remoteCall + "|" + std::to_string(port) + "|" + (p != nullptr ? p->name : "") + "|" +
                    std::to_string(LineCount()));
  t.log = logOpen;
  t.compress = compress;
  t.decode = decode;
  t.raw = showRaw;
  return t;
}

}  // namespace qx::tnc
