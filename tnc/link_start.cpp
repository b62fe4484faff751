#include "tnc/link_start.h"

#include <string>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/serial.h"
#include "tnc/host_mode.h"
#include "tnc/link_hooks.h"
#include "tnc/parameter_files.h"

namespace qx::tnc {
namespace {

constexpr int kAttempts = 3;
constexpr int kSyncTests = 257;

// A progress word overwrites the one before it.
void Progress(const std::string& word) {
  WriteProgress(word);
  ProgressBack(static_cast<int>(word.size()));
}

bool HostModeAnswers(PortRecord& port) {
  Progress("Checking");
  SendCommand(port, 0, "JHOST");
  port.Pause(100);
  const Answer a = ReadAnswer(port);
  return a.channel == 0 && a.code == kAnswerText && a.text == "1";
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

bool Synchronise(PortRecord& port) {
  port.failure.clear();
  for (int attempt = 1;; ++attempt) {
    if (attempt > kAttempts) {
      Progress("Error   ");
      if (port.kind == kKindCom) port.failure = PortErrorText(platform::serial::LastError(port.address));
      if (port.failure.empty()) port.failure = MessageText(text::kMsgNoAnswer);
      return false;
    }
    Progress("Clearing");
    port.Drain();
    Progress("Hostmode");
    port.SendByte(27);
    if (ReadAnswer(port).text != "* ") port.SendByte('\r');
    port.SendBytes("\x1bJHOST1\r");
    port.Drain();
    bool nextAttempt = false;
    while (!nextAttempt) {
      if (HostModeAnswers(port)) {
        Progress("        ");
        return true;
      }
      for (int j = 1;; ++j) {
        if (port.SyncTest()) {
          port.Drain();
          break;  // check host mode again
        }
        if (KeyWaiting()) {
          const std::optional<int> key = TakeKey();
          // Esc gives up; so do the keys and signals that end the program.
          if (key && (*key == kKeyEsc || *key == kKeyAltX)) {
            Progress("Gestopt ");
            port.failure = MessageText(text::kMsgSyncStopped);
            return false;
          }
          nextAttempt = true;
          break;
        }
        Progress("Sync:" + std::to_string(j) + "  ");
        // A TNC that echoes the test byte is in terminal mode: the next
        // attempt switches it to host mode.
        if (j > kSyncTests || port.TerminalEchoSeen()) {
          nextAttempt = true;
          break;
        }
      }
    }
  }
}

bool SynchronisePorts(PortTable& ports) {
  for (int n = 1; n <= ports.Count(); ++n) {
    PortRecord& port = *ports.Port(n);
    WriteProgress(std::to_string(n) + ":");
    if (port.kind == kKindNone || !Synchronise(port)) {
      // Which port, on which device, and why.
      std::string why = port.failure;
      if (why.empty()) why = MessageText(text::kMsgNoAnswer);
      const std::string device = port.device.empty() ? std::string(KindName(port.kind)) : port.device;
      LinkFatal(MessageText(text::kMsgSyncFailed) +
                Fill(MessageText(text::kMsgPortFailure), std::to_string(n) + "|" + device + "|" + why));
      return false;
    }
    port.resyncEnabled = true;
  }
  return true;
}

bool SendStartParameters(PortTable& ports, const std::string& stationDirectory) {
  for (int n = 1; n <= ports.Count(); ++n) {
    PortRecord& port = *ports.Port(n);
    WriteProgress(Padded(std::to_string(n) + ":" + port.startParameters + ".PAR", 11));
    if (!ParameterFileSend(stationDirectory, port.startParameters, 0, port)) {
      LinkFatal(MessageText(text::kMsgParameterFileMissing));
      return false;
    }
  }
  return true;
}

bool ProbeChannels(const LinkStart& start) {
  for (const ChannelProbe& probe : start.channels) {
    if (probe.port == nullptr) continue;
    const Answer a = Command(*probe.port, probe.tncChannel, "@S");
    if (a.code == kAnswerError && a.text == "INVALID CHANNEL NUMBER") {
      LinkFatal(MessageText(text::kMsgTooFewTncChannels) + std::to_string(probe.port->number));
      return false;
    }
  }
  if (start.sendIdentities) start.sendIdentities();
  return true;
}

bool StartLink(PortTable& ports, const LinkStart& start) {
  return SynchronisePorts(ports) && SendStartParameters(ports, start.stationDirectory) && ProbeChannels(start);
}

bool StopLink(PortTable& ports, const std::string& stationDirectory, int exitCode) {
  bool sent = true;
  if (exitCode == kExitDuringResync) {
    WriteProgress("ERROR");
  } else {
    for (int n = 1; n <= ports.Count(); ++n) {
      PortRecord& port = *ports.Port(n);
      if (port.kind == kKindNone || port.abandoned) continue;
      WriteProgress(Padded(std::to_string(n) + ":" + port.stopParameters + ".PAR", 11));
      sent = ParameterFileSend(stationDirectory, port.stopParameters, 0, port) && sent;
      Command(port, 0, "JHOST0");
    }
  }
  platform::serial::CloseAllPorts();
  return sent;
}

}  // namespace qx::tnc
