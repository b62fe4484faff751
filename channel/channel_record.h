// One connection channel: the scrollback of its window, its place on a TNC,
// the present connection and the caller's user record, and what happens
// over the life of a connection.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/display_buffer.h"
#include "platform/text_file.h"
#include "settings/link_config.h"
#include "tnc/host_mode.h"
#include "tnc/link_events.h"
#include "tnc/poll_cycle.h"
#include "users/user_record.h"

namespace qx::channel {

class InputLine;  // the operator's typing line

constexpr std::uint8_t kNoLink = 255;
constexpr char kNoLevelCap = '\xFF';

enum Direction : std::uint8_t { kOutgoing = 0, kIncoming = 1, kNode = 2 };

// The exit code of a shutdown asked for while the TNC refuses data.
constexpr int kExitDuringRefusal = 4;

// The station-wide staging buffer of outgoing data and the buffer answers
// are read into.
tnc::DataBuffer& TransmitBuffer();
tnc::DataBuffer& ReceiveBuffer();

class ChannelRecord : public DisplayBuffer, public tnc::Pollable {
 public:
  static constexpr std::size_t kExpectWidth = 80;
  static constexpr std::size_t kCallWidth = 9;
  static constexpr std::size_t kRemoteWidth = 80;
  static constexpr std::size_t kDirWidth = 40;
  static constexpr std::size_t kLeadWidth = 15;
  // What of a longer received line goes past this is not kept for the
  // received-line processor.
  static constexpr std::size_t kLongestReceivedLine = 255;

  explicit ChannelRecord(InputLine* input = nullptr);
  ~ChannelRecord() override;

  // Builds the channel as a chanN key describes it.
  void Configure(const ChannelConfig& config);

  // --- the operations of the record --------------------------------------
  virtual void Clear();
  virtual void LogLine(std::string_view text, std::uint8_t kind);
  virtual void Receive(std::string_view data, std::uint8_t kind, std::size_t start = 1);
  virtual void Flush();
  virtual void Send(std::string_view text);
  void Poll() override;
  std::uint8_t PollCode() const override { return ContentCode; }

  void Reset();
  void Connected();
  void Reconnected(std::string_view newCall);
  void Disconnected();
  void QueryRemoteCall();
  std::string TncRemoteCall();
  void SetMyCall();
  void SendExpanded(std::string_view text);
  std::string Describe() const;
  void ShowStatus(std::string_view text) const;
  void SetReceiveHold(bool flag);
  void CheckTimers();
  void StartupCheck();
  void HoldReconnect();
  char EffectiveLevel() const;

  // The connection log.
  void OpenLog();
  void CloseLog();
  void ReopenLog();
  // "C:\QX\QSO\DL1ABC.$01"; empty when the call cannot name a file.
  std::string LogFileName(std::string_view extension) const;

  bool IsConnected() const { return !remoteCall.empty(); }
  tnc::PortRecord* Port() const;
  // One exchange on this channel's TNC channel; code 2 without a port (or,
  // for a channel that has no TNC behind it, always).
  virtual tnc::Answer Command(std::string_view text);
  // A TNC command of the operator or a script: a connect it starts on a
  // free channel makes the coming link an outgoing one.
  tnc::Answer OwnCommand(std::string_view text);

  // What the window frame shows of the link: the "L" counters and the "@S"
  // state (-1: no TNC to ask), as the idle pass last read them. Drawing
  // takes them from here and never waits for a TNC itself.
  struct LinkFigures {
    tnc::LinkCounters counters;
    int state = -1;
  };
  void ReadLinkFigures();
  LinkFigures figures;

  InputLine* inputLine = nullptr;
  std::uint8_t link = kNoLink;
  std::string expect;
  std::uint8_t loginState = 0;
  std::uint8_t port = 0;
  std::uint8_t tncChannel = 0;
  std::uint8_t direction = kIncoming;
  bool compress = false;
  std::string myCall;
  bool nodeChannel = false;
  std::uint8_t packetLength = 255;
  std::uint8_t flags = 0;
  bool logOnConnect = false;
  bool logOpen = false;
  platform::TextWriter logFile;
  UserRecord user;
  char levelCap = kNoLevelCap;
  bool receiveHold = false;
  std::string remoteCall;
  std::string fileDir;
  std::string commandLead;
  std::string textDir;
  std::string commandName;
  std::string resumeScript;
  std::uint8_t scriptWait = 0;
  std::uint8_t scriptLine = 0;
  std::uint8_t lastCount = 0;
  // The variables 0-9 and the command arguments of the scripts that run on
  // this channel: each caller's answers stay with its own channel.
  std::array<std::string, 10> scriptVariables;
  std::string commandArguments;
  // What the caller has sent of the line not yet ended by a carriage return.
  std::string receivedLine;
  // The station an automatic login was prepared for.
  std::string loginCall;

 protected:
  bool TransferRunning() const { return user.fileactive == 2; }
  bool BinaryTransfer() const { return TransferRunning() && (user.filetype == 2 || user.filetype == 3); }
  // The history entry of this connection: call " (" channel ")".
  std::string HistoryText() const;
  void SendData(tnc::PortRecord& to, const tnc::DataBuffer& data);
  void AddTime();
  // The received lines this delivery ends, each once; a line not yet ended
  // waits in receivedLine for the rest of it.
  std::vector<std::string> EndedLines(std::string_view data);
};

// Where the connection logs lie ("C:\QX\QSO"); set by the start-up.
void SetLogDirectory(std::string directory);
const std::string& LogDirectory();

}  // namespace qx::channel
