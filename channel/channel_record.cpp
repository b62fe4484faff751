/*
 * Carries one channel's traffic between its TNC and the station, and follows each connection from
 * link-up to link-down. Poll fetches one answer: data goes to a running transfer or to Receive,
 * while a status text is classified and leads to Connected or Disconnected. Outgoing text collects
 * through Send in one staging buffer shared by the whole station, so it must be flushed before
 * another channel sends. Flush echoes it to the scrollback and hands it to SendData. A non-empty
 * remoteCall means connected, so it must be set before Connected, which loads the user record by
 * it. Reset clears it.
 */
#include "channel/channel_record.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "channel/channel_services.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/serial.h"
#include "tnc/link_events.h"
#include "tnc/link_hooks.h"
#include "users/user_database.h"

namespace qx::channel {
namespace {

// Between two tries of data the TNC refused: its buffers free up with time,
// and the station sleeps meanwhile.
constexpr int kRefusalRetryMs = 200;

platform::DosDateTime Now() { return platform::TheClock().Now(); }

ChannelServices*& Installed() {
  static ChannelServices* services = nullptr;
  return services;
}

// Keeps the last two digits: 5 gives "05" and 105 also gives "05".
std::string TwoDigits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}


std::string& LogDir() {
  static std::string dir = "C:\\QX\\QSO";
  return dir;
}

}  // namespace

// Without installed services the calls go to a default ChannelServices object, so callers need no
// null check.
ChannelServices& TheChannelServices() {
  static ChannelServices none;
  return Installed() != nullptr ? *Installed() : none;
}
void SetChannelServices(ChannelServices* services) { Installed() = services; }

tnc::DataBuffer& TransmitBuffer() {
  static tnc::DataBuffer buffer;
  return buffer;
}
tnc::DataBuffer& ReceiveBuffer() {
  static tnc::DataBuffer buffer;
  return buffer;
}

void SetLogDirectory(std::string directory) { LogDir() = std::move(directory); }
const std::string& LogDirectory() { return LogDir(); }

ChannelRecord::ChannelRecord(InputLine* input) : inputLine(input) {
  Reset();
  direction = kIncoming;
}

// Closes just the file and skips CloseLog, which Reset uses when a connection's log ends.
ChannelRecord::~ChannelRecord() {
  if (logOpen) logFile.Close();
}

void ChannelRecord::Configure(const ChannelConfig& config) {
  ContentCode = config.number;
  port = config.port;
  tncChannel = config.tncChannel;
  myCall = cp437::Cut(config.myCall, kCallWidth);
  SetLimits(config.sizeItem > 0 ? config.sizeItem : 10, ByteBudget());
  // A length of 0 becomes 1, so a frame can hold at least one byte.
  packetLength = std::clamp<std::uint8_t>(config.packetLength, 1, 255);
  nodeChannel = config.nodeChannel;
  logOnConnect = config.logOnConnect;
  flags = config.flags;
}

tnc::PortRecord* ChannelRecord::Port() const { return tnc::ThePortTable().Port(port); }

// Without a port the caller gets an error answer, the same code as a refusal by the TNC, so one
// check covers both.
tnc::Answer ChannelRecord::Command(std::string_view text) {
  tnc::PortRecord* p = Port();
  if (p == nullptr) return tnc::Answer{tncChannel, tnc::kAnswerError, ""};
  return tnc::Command(*p, tncChannel, text);
}

// An error answer to "@S" puts the figures back to their defaults, state -1, so the frame does not
// go on showing an old link.
void ChannelRecord::ReadLinkFigures() {
  const tnc::Answer state = Command("@S");
  if (state.code == tnc::kAnswerError) {
    figures = LinkFigures{};
    return;
  }
  figures.state = tnc::StatusNumber(state.text);
  figures.counters = tnc::ReadLinkCounters(Command("L").text);
}

tnc::Answer ChannelRecord::OwnCommand(std::string_view text) {
  const tnc::Answer answer = Command(text);
  // The search starts after the command letter. "C DL1ABC" finds the call at index 2 and counts as
  // a connect, while a bare "C" finds nothing and is a mere query.
  const std::size_t call = text.find_first_not_of(' ', 1);
  const bool connect = !text.empty() && cp437::UpCase(text[0]) == 'C' && call != std::string_view::npos;
  // A script that made the channel a node's has chosen already.
  if (connect && !IsConnected() && tncChannel != 0 && answer.code != tnc::kAnswerError && direction == kIncoming) {
    direction = kOutgoing;
  }
  return answer;
}

void ChannelRecord::Clear() { ClearLines(); }

// Drops everything that belongs to one connection. The direction, Holdmode and the channel's
// configuration stay as they are, so a caller that needs another direction sets it itself.
void ChannelRecord::Reset() {
  levelCap = kNoLevelCap;
  commandLead.clear();
  link = kNoLink;
  receiveHold = false;
  compress = false;
  if (logOpen) CloseLog();
  textDir.clear();
  user.unregistered = true;
  user.name.clear();
  user.level = "0";
  user.place.clear();
  user.connectTime = user.activityTime = Now();
  user.holdtime = 0;
  user.OUTtimeout = user.INtimeout = 0;
  user.totalconn = user.totaltime = 0;
  user.lasttime = 0;
  remoteCall.clear();
  user.transferStart = 0;
  user.Filename.clear();
  user.expectedChecksum = -1;
  user.filepos = user.Filesize = 0;
  user.filetype = user.fileactive = 0;
  fileDir.clear();
  resumeScript.clear();
  scriptLine = 0;
  scriptWait = 0;
  loginState = 0;
  // The next caller never sees what the last one answered.
  for (std::string& v : scriptVariables) v.clear();
  commandArguments.clear();
  receivedLine.clear();
  loginCall.clear();
}

// --- Text in and out ---------------------------------------------------------

void ChannelRecord::Receive(std::string_view data, std::uint8_t kind, std::size_t start) {
  ChannelServices& services = TheChannelServices();
  const std::uint8_t count = static_cast<std::uint8_t>(data.size() & 0xFF);
  // Deliveries of the same length as the one before do not count as activity unless a hold mode is
  // set, so a station repeating one text can still run into the timeout. Just the low byte of the
  // length is compared: 256 bytes count as 0.
  if (user.Holdmode != 0 || count != lastCount) user.activityTime = Now();
  lastCount = count;

  const bool binary = BinaryTransfer();
  const char kindByte = static_cast<char>(kind);
  std::string line(1, kindByte);
  if (!binary) {
    if (const std::string* last = LastLine()) {
      // A last line of the same kind is taken back out of the scrollback and continued. One that
      // holds a kind byte alone is removed and replaced whatever its kind. A longer line of
      // another kind stays, and the new text starts below it.
      if (last->size() < 2 || static_cast<std::uint8_t>((*last)[0]) == kind) {
        if (last->size() >= 2) line = *last;
        RemoveLastLine();
      }
    }
  }
  std::string lastComplete;  // the last line a carriage return or the width ended
  // Ends the line under construction: it goes to the scrollback, to the traffic and log unless a
  // transfer runs, and to LineEnded if a carriage return ended it. The text is passed on without
  // its leading kind byte. The next line starts with that byte again.
  auto complete = [&](bool byReturn) {
    if (!binary) AddLine(line);
    if (!TransferRunning()) {
      services.TrafficAdd(ContentCode, line);
      if (logOpen) LogLine(std::string_view(line).substr(1), kind);
    }
    if (byReturn) services.LineEnded(*this, std::string_view(line).substr(1));
    lastComplete = line.substr(1);
    line.assign(1, kindByte);
  };
  // The start position counts from 1, so 0 and 1 both mean the first byte.
  for (std::size_t i = start > 0 ? start - 1 : 0; i < data.size(); ++i) {
    const char c = data[i];
    if (c == '\r') {
      complete(true);
      continue;
    }
    line.push_back(c);
    // One more than the text width, since the line also holds its kind byte.
    if (line.size() >= kLineText + 1) {
      // A carriage return right after a full line ends that line; it does
      // not make an empty one after it.
      const bool byReturn = i + 1 < data.size() && data[i + 1] == '\r';
      if (byReturn) ++i;
      complete(byReturn);
    }
  }
  // The line being built stays as the last line (a kind byte alone after a
  // line end), so the next delivery of the same kind continues it.
  if (!binary) AddLine(line);
  // Marked first, so the windows that show the channel draw the delivery
  // now, not at the idle routine's next pass.
  MarkNewText(true);
  services.RefreshWindows();

  const std::string_view building = std::string_view(line).substr(1);
  // A delivery that ended with its line has that line to process.
  const std::string_view processed = building.empty() ? std::string_view(lastComplete) : building;
  // Status and sent text stop here: what the station itself sends must not be forwarded or run as
  // a command.
  if (kind != kReceived) return;
  const std::string_view delivered = data.substr(std::min(data.size(), start > 0 ? start - 1 : 0));
  const bool isCommand = cp437::StartsWithNoCase(processed, commandLead);
  // With an empty lead every line is a command, and nothing goes on.
  if (!isCommand) services.ForwardToLinked(*this, delivered);
  // The commands use lines gathered across deliveries, not the display lines, which are cut at the
  // window width.
  for (const std::string& ended : EndedLines(delivered)) services.ProcessLine(*this, ended, kind);
}

// Splits at carriage returns and keeps the rest for later: "HEL" followed by "LO\rBY" returns
// "HELLO" and leaves "BY" in receivedLine.
std::vector<std::string> ChannelRecord::EndedLines(std::string_view data) {
  std::vector<std::string> ended;
  // The bytes of a binary file are no lines.
  if (TransferRunning() && user.filetype == 2) {
    receivedLine.clear();
    return ended;
  }
  for (char c : data) {
    if (c == '\r') {
      ended.push_back(std::move(receivedLine));
      receivedLine.clear();
    } else if (receivedLine.size() < kLongestReceivedLine) {
      receivedLine.push_back(c);
    }
  }
  return ended;
}

// A full buffer is flushed when the next byte comes, not when it fills. With a packet length of
// 255, 300 bytes send one frame of 255 and leave 45 staged until Flush.
void ChannelRecord::Send(std::string_view text) {
  tnc::DataBuffer& staging = TransmitBuffer();
  for (char c : text) {
    if (staging.count >= packetLength) Flush();
    staging.Append(static_cast<std::uint8_t>(c));
  }
}

// Line feeds are dropped and tabs become spaces up to the next stop, with stops every eight
// columns: a tab at column 3 sends six spaces and ends at column 9. Each call starts counting at
// column 1, so text split over calls in mid-line gets other tab widths.
void ChannelRecord::SendExpanded(std::string_view text) {
  int column = 1;
  for (char c : text) {
    if (c == '\n') continue;
    if (c == '\t') {
      do {
        Send(" ");
        ++column;
      } while ((column - 1) % 8 != 0);
      continue;
    }
    Send(std::string_view(&c, 1));
    column = (c == '\r') ? 1 : column + 1;
  }
}

// Holds the caller until the TNC accepts the data. The wait also ends, and the data is lost, on
// Esc, on Alt-X, when the port is abandoned or when the link has gone down.
void ChannelRecord::SendData(tnc::PortRecord& to, const tnc::DataBuffer& data) {
  auto accepted = [&] {
    if (!tnc::SendInfo(to, tncChannel, data)) return true;  // nothing to send
    return tnc::ReadAnswer(to).code == tnc::kAnswerOk;
  };
  if (accepted()) return;
  TheChannelServices().Alarm();
  ShowMessage(text::kMsgTncRefusesData, Describe());
  // Monitoring is off during the wait, so that monitored frames do not take up the TNC's buffers.
  // It is turned on again after the loop, however the loop ended.
  tnc::Command(to, 0, "MN");
  for (;;) {
    if (const std::optional<int> key = tnc::TakeKey()) {
      if (*key == tnc::kKeyEsc) break;  // the data is dropped
      if (*key == tnc::kKeyAltX) {
        tnc::RequestShutdown(kExitDuringRefusal);
        break;
      }
    }
    if (to.abandoned) break;
    // Data for a link that has gone down has nowhere to go: waiting for the
    // operator would stop the whole station.
    if (tncChannel != 0 && tnc::StatusNumber(tnc::Command(to, tncChannel, "@S").text) == 0) break;
    platform::serial::Sleep(kRefusalRetryMs);
    if (accepted()) break;
  }
  tnc::Command(to, 0, "MUISC");
}

void ChannelRecord::Flush() {
  tnc::DataBuffer& staging = TransmitBuffer();
  if (staging.count == 0) return;
  // Works on a copy, because Receive and the services below may call Send and fill the staging
  // buffer again.
  tnc::DataBuffer data = staging;
  // Empty before anything runs that might send again.
  staging.count = 0;
  // Echoed before compression, so the scrollback and the log get readable text.
  if (!BinaryTransfer()) Receive(data.View(), kSent, 1);
  if (compress) TheChannelServices().Compress(data);
  // A channel on port 0 belongs to no single TNC: its data goes out on every port in turn.
  if (port == 0) {
    for (int n = 1; n <= tnc::ThePortTable().Count(); ++n) SendData(*tnc::ThePortTable().Port(n), data);
  } else if (tnc::PortRecord* p = Port()) {
    SendData(*p, data);
  }
}

// --- Poll --------------------------------------------------------------------

void ChannelRecord::Poll() {
  if (receiveHold) {
    // A held channel fetches nothing, so it must also withdraw its own pending mark, or it would
    // go on being named as having more to read.
    if (tnc::PendingData() == ContentCode) tnc::PendingData() = tnc::kNoPending;
    return;
  }
  tnc::PortRecord* p = Port();
  if (p == nullptr) return;
  ChannelServices& services = TheChannelServices();
  tnc::DataBuffer& buffer = ReceiveBuffer();
  std::uint8_t answerChannel = 0, code = 0;
  if (!tnc::SendCommand(*p, tncChannel, "G")) return;
  tnc::ReadData(*p, buffer, &answerChannel, &code);

  if (code == tnc::kAnswerData) {
    services.SignalEvent(4);
    if (compress) services.Decompress(buffer);
    std::uint8_t kind = kReceived;
    if (!TransferRunning()) {
      if (const std::optional<std::string> partner = tnc::NodePartner(buffer.View())) {
        Reconnected(*partner);
        // The node's message about the new partner counts as status, so Receive shows it but does
        // not run it as a command from the caller.
        kind = kStatus;
      }
    }
    bool completed = false;
    // When TransferData returns true the delivery is used up. Otherwise it goes on to Receive like
    // normal text.
    if (TransferRunning() && (user.filetype == 0 || user.filetype == 2)) completed = services.TransferData(*this, buffer);
    if (!completed) Receive(buffer.View(), kind, 1);
  } else if (code == tnc::kAnswerStatus) {
    const std::string text(buffer.View());
    ShowStatus(text);
    // Received before the event is handled, so that a disconnect text still gets into the log that
    // Disconnected closes. The added carriage return completes the line.
    Receive(text + "\r", kStatus, 1);
    switch (tnc::ClassifyStatus(*p, text, user.Holdmode == 3)) {
      case tnc::LinkEvent::kConnected:
        // A script waiting for an external program keeps its channel.
        if (scriptWait == 0) Reset();
        // Set after Reset, which clears the call, and before Connected, which needs it.
        remoteCall = tnc::RemoteFromStatus(text);
        Connected();
        break;
      case tnc::LinkEvent::kBusy:
        services.NodeEvent(*this, "nodebusy");
        Disconnected();
        break;
      case tnc::LinkEvent::kDisconnected:
        // The event comes first because Disconnected clears the call and the user data that it may
        // want to use.
        services.NodeEvent(*this, "nodedisc");
        Disconnected();
        break;
      case tnc::LinkEvent::kFailure:
        services.NodeEvent(*this, "nodefail");
        Disconnected();
        break;
      case tnc::LinkEvent::kNone:
        break;
    }
    SetMyCall();
    // The link's state has changed: the frame shows it at once.
    ReadLinkFigures();
  }
  // Any answer but an empty one may have more behind it, so the channel asks to be polled again.
  if (code != tnc::kAnswerOk) tnc::PendingData() = ContentCode;
  if (IsConnected() && ((scriptWait == 2 && loginState == 0) || scriptWait == 3)) services.ContinueScript(*this);
}

// --- Lifecycle ---------------------------------------------------------------

std::string ChannelRecord::HistoryText() const { return remoteCall + " (" + TwoDigits(ContentCode) + ")"; }

// Adds the seconds since connectTime to the user's total. It must run before connectTime is set
// anew or Reset is called.
void ChannelRecord::AddTime() {
  user.lasttime = user.connectTime;
  // A clock set back never takes time off the account.
  user.totaltime += std::max<std::int32_t>(0, platform::DurationSeconds(user.lasttime, Now()));
}

void ChannelRecord::Connected() {
  ChannelServices& services = TheChannelServices();
  levelCap = kNoLevelCap;
  compress = false;
  LoadUser(remoteCall, user);
  // Compression follows the user's setting, except on a channel that serves a node.
  if (user.comp && direction != kNode) compress = true;
  textDir.clear();
  user.activityTime = user.connectTime = Now();
  user.fileactive = 0;
  if (logOnConnect) OpenLog();
  services.NodeEvent(*this, "nodeconn");
  if (direction == kIncoming) {
    if (user.Holdmode != 3) services.SignalEvent(1);
    services.RunConnectText(*this);
  } else {
    if (user.Holdmode != 3) services.SignalEvent(2);
    if (direction == kOutgoing && user.mode == "P") services.PrepareLogin(*this);
  }
  services.HistoryAdd(direction, HistoryText());
  // Sends what the connect text or the login left staged, so that it does not wait for later
  // output.
  Flush();
}

// The link to the TNC stays up while the station at the far end changes, so the old user is closed
// and saved under the old call before the new one is loaded. If a caller of level 3 goes on to a
// station of level 5, the cap '3' holds through further hops, until the partner is the directly
// linked call again.
void ChannelRecord::Reconnected(std::string_view newCall) {
  // Asks the TNC for the directly linked station, since remoteCall may already name a partner
  // behind it.
  const std::string here = UserBaseCall(TncRemoteCall());
  const std::string next = UserBaseCall(newCall);
  if (levelCap == kNoLevelCap && next != here) {
    // The station reached through the node may not rise above the caller.
    levelCap = user.level.empty() ? '0' : user.level[0];
  } else if (next == here) {
    levelCap = kNoLevelCap;
  }
  TheChannelServices().SignalEvent(2);
  if (logOpen) CloseLog();
  AddTime();
  if (!user.unregistered) SaveUser(remoteCall, user);
  remoteCall = cp437::Cut(newCall, kCallWidth);
  LoadUser(remoteCall, user);
  user.activityTime = user.connectTime = Now();
  user.fileactive = 0;
  if (logOnConnect) OpenLog();
}

// In hold mode 3 the record outlives the link: nothing is saved or cleared, and HoldReconnect uses
// the kept call to dial again.
void ChannelRecord::Disconnected() {
  if (user.Holdmode == 3) return;
  ChannelServices& services = TheChannelServices();
  services.SignalEvent(3);
  services.HistoryAdd(3, HistoryText());
  if (logOpen) CloseLog();
  // The time and the connection count are booked and saved before Reset, which wipes them along
  // with the call.
  AddTime();
  user.totalconn += 1;
  user.fileactive = 0;
  if (!user.unregistered) SaveUser(remoteCall, user);
  Reset();
  direction = kIncoming;
  SetMyCall();
  compress = false;
  QueryRemoteCall();
  LoadUser(remoteCall, user);
}

void ChannelRecord::QueryRemoteCall() {
  if (ContentCode > 100 || user.Holdmode == 3) return;
  const tnc::Answer a = Command("C");
  // An answer that starts with "CHANNEL" is the TNC's text for no connection, not a call.
  remoteCall = a.text.compare(0, 7, "CHANNEL") == 0 ? std::string() : cp437::Cut(a.text, kRemoteWidth);
}

std::string ChannelRecord::TncRemoteCall() {
  const std::string text = Command("C").text;
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const std::size_t end = text.find(' ', start);
  return cp437::Cut(text.substr(start, end == std::string::npos ? std::string::npos : end - start), kCallWidth);
}

void ChannelRecord::SetMyCall() {
  if (!myCall.empty()) Command("I" + myCall);
}

// Joins the fields with "|" as the arguments for message texts. Their order is fixed, and
// ShowStatus adds its text as the seventh.
std::string ChannelRecord::Describe() const {
  const tnc::PortRecord* p = Port();
  return std::to_string(ContentCode) + "|" + std::to_string(port) + "|" + (p != nullptr ? p->name : std::string()) +
         "|" + std::to_string(tncChannel) + "|" + myCall + "|" + remoteCall;
}

void ChannelRecord::ShowStatus(std::string_view text) const {
  const std::string arguments = Describe() + "|" + std::string(text);
  const std::string shown = Fill(TheCatalog().FormatText(text::kFmtStatus), arguments);
  TheChannelServices().ShowNotice(shown);
}

void ChannelRecord::SetReceiveHold(bool flag) {
  if (receiveHold == flag) return;
  receiveHold = flag;
  TheChannelServices().RedrawChannelBar();
}

char ChannelRecord::EffectiveLevel() const {
  const char level = user.level.empty() ? '0' : user.level[0];
  // Compared as unsigned bytes, so that the value for no cap, 0xFF, lies above every level. As a
  // signed char it would be -1 and win each time.
  return static_cast<std::uint8_t>(level) < static_cast<std::uint8_t>(levelCap) ? level : levelCap;
}

void ChannelRecord::CheckTimers() {
  if (!IsConnected()) return;
  const std::int32_t idle = platform::DurationSeconds(user.activityTime, Now());
  ChannelServices& services = TheChannelServices();
  if (user.Holdmode == 2 || user.Holdmode == 3) {
    // The hold time is in minutes: 5 means 300 seconds without activity. A channel on hold skips
    // the normal timeouts below.
    if (idle >= static_cast<std::int32_t>(user.holdtime) * 60) services.RunEvent(*this, "hold");
    return;
  }
  if (user.OUTtimeout > 0 && direction == kOutgoing && idle >= user.OUTtimeout * 60) {
    services.RunEvent(*this, "timeout");
  } else if (user.INtimeout > 0 && direction == kIncoming && idle >= user.INtimeout * 60) {
    services.RunEvent(*this, "timeout");
  }
}

// Compares the call the record holds with what the TNC reports. If they agree, the connection is
// left alone. If not, the stored one is ended and the one found is taken over.
void ChannelRecord::StartupCheck() {
  SetMyCall();
  const std::string stored = remoteCall;
  QueryRemoteCall();
  if (remoteCall == stored) {
    if (remoteCall.empty()) {
      Reset();
      QueryRemoteCall();
      LoadUser(remoteCall, user);
    }
    return;
  }
  // Linked through a node: the record's call is the one that counts.
  if (levelCap != kNoLevelCap && !stored.empty() && !remoteCall.empty()) {
    remoteCall = stored;
    return;
  }
  TheChannelServices().RedrawChannelBar();
  if (!stored.empty()) {
    // The old call is put back for a moment, so that the message, the history and the saved record
    // name the station that left.
    remoteCall = stored;
    ShowMessage(text::kMsgStationGone, Describe());
    Disconnected();
  }
  Reset();
  QueryRemoteCall();
  if (!remoteCall.empty()) {
    // Taken over as outgoing, so Connected does not send the connect text into a link that was
    // already up.
    direction = kOutgoing;
    Connected();
    ShowMessage(text::kMsgStationFound, Describe());
  } else {
    LoadUser(remoteCall, user);
  }
}

void ChannelRecord::HoldReconnect() {
  if (user.Holdmode != 3) return;
  // Dials again just when the TNC reports state 0, so a call being set up or a standing link is
  // not disturbed.
  if (tnc::StatusNumber(Command("@S").text) != 0) return;
  direction = kOutgoing;
  SetMyCall();
  const tnc::Answer a = Command("C" + remoteCall);
  if (a.code == tnc::kAnswerError) {
    ShowStatus(a.text);
  } else {
    ShowMessage(text::kMsgHoldCallAgain, Describe());
  }
  // Runs after a refused connect command too, so the event means that a try was made, not that a
  // link is up.
  TheChannelServices().RunEvent(*this, "holdconn");
}

}  // namespace qx::channel
