// One emulated host-mode TNC: the host line (terminal mode and host mode),
// its channels with an AX.25 link each, the monitor on channel 0, the
// parameters, digipeating, and a radio. Everything happens in Input() and
// Service(); the owner moves bytes and calls Service() when time passes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/ax25_frame.h"
#include "emulator/ax25_link.h"
#include "emulator/radio.h"

namespace qx::emulator {

struct TncConfig {
  int channels = 10;             // connection channels 1..channels
  std::string call = "NOCALL";   // own call until the host sets one
  int buffers = 2000;            // free-buffer pool of "@B" (32 bytes each)
};

// The parameters the one-letter commands set. Units as the commands use
// them: times in 10 ms except frack (seconds).
struct TncParams {
  LinkParams link;
  RadioParameters radio;
  int digipeat = 1;      // R
  int ptt = 1;           // X
  int echo = 1;          // E (terminal mode)
  int maxIncoming = 0;   // Y; set from the channel count
  int flow = 0;          // Z
  int timestamp = 0;     // K
  int hostTimeout = 0;   // H
  int unattended = 0;    // U mode
  std::string unattendedText;
  std::string monitor = "IUSC";  // M; empty = off
};

class Tnc {
 public:
  Tnc(const TncConfig& config, std::unique_ptr<Radio> radio);
  ~Tnc();
  Tnc(const Tnc&) = delete;
  Tnc& operator=(const Tnc&) = delete;

  // Bytes from the host. Each complete host-mode frame is answered at once.
  void Input(const std::uint8_t* data, std::size_t size);
  void Input(std::uint8_t byte) { Input(&byte, 1); }
  void Input(std::string_view text) { Input(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()); }

  // Bytes for the host.
  bool OutputReady() const { return !output_.empty(); }
  std::size_t OutputSize() const { return output_.size(); }
  std::uint8_t TakeByte();
  Bytes TakeOutput(std::size_t max = SIZE_MAX);

  // Radio, timers, links.
  void Service();
  std::int64_t NextDeadlineMs() const;

  bool host_mode() const { return hostMode_; }
  int channels() const { return static_cast<int>(channels_.size()) - 1; }
  const TncParams& params() const { return params_; }
  Radio* radio() const { return radio_.get(); }
  int FreeBuffers() const;
  // Frames the monitor took, and of them the ones dropped unread because
  // the host did not fetch them in time.
  std::uint64_t FramesMonitored() const { return framesHeard_; }
  std::uint64_t MonitorDropped() const { return monitorDropped_; }

  struct Answer {
    std::uint8_t code = 0;
    std::string text;
  };
  // One command on one channel, as a host-mode command frame carries it.
  Answer Execute(int channel, std::string_view command);

 private:
  friend struct HostCommands;
  struct Item {
    std::uint8_t code;  // 3 status, 4/5 monitor header, 7 data
    Bytes data;
    Bytes info;         // the information part of a code 5 header
  };
  struct Channel {
    Ax25Address call;   // empty call: use the call of channel 0
    std::unique_ptr<Ax25Link> link;
    std::deque<Item> items;
  };

  void HostByte(std::uint8_t b);
  void TerminalByte(std::uint8_t b);
  void Frame(int channel, bool command, const Bytes& body);
  void Answer3(int channel, std::uint8_t code, std::string_view text);
  void AnswerData(int channel, std::uint8_t code, const Bytes& data);
  void Emit(std::string_view text);
  void TerminalShow();

  const Ax25Address& OwnCall(int channel) const;
  void OnFrame(const Bytes& raw);
  void Monitor(const Ax25Frame& f);
  void TransmitFrame(const Ax25Frame& f);
  void LinkEventOn(int channel, LinkEvent event);
  void PushItem(int channel, Item item);
  Item PopItem(Channel& c);
  static std::size_t ItemBuffers(const Item& item);
  void UpdateBusy();
  void ApplyRadio();
  Answer Data(int channel, const Bytes& data);

  TncConfig config_;
  TncParams params_;
  std::unique_ptr<Radio> radio_;
  std::vector<Channel> channels_;  // [0] is the monitor and unproto channel
  Ax25Address unprotoDest_;
  std::vector<Ax25Address> unprotoPath_;
  Bytes pendingInfo_;              // code 6 owed to the next G on channel 0
  bool infoPending_ = false;
  std::size_t itemBuffers_ = 0;    // buffers held by waiting items
  Bytes output_;
  std::size_t outputHead_ = 0;

  bool hostMode_ = false;
  bool leaveHost_ = false;  // JHOST0 answered: back to terminal mode
  // Host-mode frame being read.
  int stage_ = 0;
  int frameChannel_ = 0;
  bool frameCommand_ = false;
  int frameLength_ = 0;
  Bytes frameBody_;
  // Terminal mode.
  bool commandMode_ = false;
  std::string line_;
  int terminalChannel_ = 0;
  std::int64_t clockOffsetMs_ = 0;
  std::uint64_t framesHeard_ = 0;
  std::uint64_t monitorDropped_ = 0;
};

}  // namespace qx::emulator
