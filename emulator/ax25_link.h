// One AX.25 version 2.0 connection (modulo 8) between a local and a remote
// address: link setup, windowed I frames, acknowledgement, T1 with N2
// retries, T3 supervision, REJ recovery, busy handling and release. It knows
// nothing of host mode; the TNC channels and the scripted stations both use
// it. Timers read the station clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "emulator/ax25_frame.h"

namespace qx::emulator {

// Protocol parameters, read live so that a parameter command acts at once.
struct LinkParams {
  int frackSeconds = 4;   // T1 base, scaled by the path length
  int retries = 10;       // N2
  int maxFrame = 2;       // window 1..7
  int t2Centis = 50;      // delay before a lone acknowledgement
  int t3Centis = 18000;   // link supervision when idle
};

enum class LinkEvent { kConnected, kDisconnected, kFailure, kBusy, kReset, kFrameReject };

class Ax25Link {
 public:
  struct Hooks {
    std::function<void(const Ax25Frame&)> transmit;
    std::function<void(LinkEvent)> event;
    std::function<void(const Bytes&)> received;
    std::function<std::int64_t()> queueDelay;  // ms until the radio is clear
    std::function<std::int64_t(std::size_t)> frameAirTime;  // ms one frame of n bytes is on the air, or 0
  };

  enum class State { kDisconnected, kSetup, kConnected, kRelease };

  Ax25Link(const LinkParams* params, Hooks hooks);

  // Outgoing connection: sends SABM.
  void Connect(const Ax25Address& local, const Ax25Address& remote, const std::vector<Ax25Address>& path);
  // Takes an incoming SABM: answers UA and is connected.
  void Accept(const Ax25Frame& sabm);
  // Ends the link; waits until queued data is acknowledged first. A second
  // call sends DISC at once, a third drops the link locally.
  void Disconnect();
  // Queues one information field (1..256 bytes) for I frames.
  void Send(const Bytes& data);
  // A frame from the remote station of this link.
  void Receive(const Ax25Frame& frame);
  // Runs due timers and sends what the window allows.
  void Service();
  std::int64_t NextDeadlineMs() const;

  // A frame was heard that kept the channel busy for `ms` (any frame, of
  // any station): a running T1 waits that much longer, as a TNC's T1 stands
  // still while its receiver hears the channel busy. The peer cannot have
  // answered meanwhile, so a poll sent at the bare T1 would go out while it
  // is still sending. A T1 started again (on an acknowledgement) starts anew.
  void ChannelBusy(std::int64_t ms);

  // The local station cannot take more data (RNR) or can again (RR).
  void SetOwnBusy(bool busy);
  bool OwnBusy() const { return ownBusy_; }

  bool Matches(const Ax25Frame& frame) const;
  State state() const { return state_; }
  bool Free() const { return state_ == State::kDisconnected; }
  // Host-mode link state number 0..15.
  int StateNumber() const;
  std::size_t Unsent() const;
  std::size_t Unacked() const { return outstanding_.size(); }
  int Tries() const { return retry_; }
  std::size_t QueuedBytes() const;
  const Ax25Address& local() const { return local_; }
  const Ax25Address& remote() const { return remote_; }
  const std::vector<Ax25Address>& path() const { return path_; }
  // "CALL" or "CALL via DIGI1 DIGI2".
  std::string RemoteText() const;

 private:
  void Reset();
  void Drop(LinkEvent event);
  // A frame to the peer along the link's path, as command or response.
  Ax25Frame Addressed(bool command) const;
  void SendU(FrameType type, bool command, bool pf);
  void SendS(FrameType type, bool command, bool pf);
  void SendI(std::size_t index);
  void Enquiry();
  bool Acknowledge(int nr);
  void Pump();
  void StartT1();
  void StopT1() { t1_ = -1; }
  void StartT3();
  std::int64_t T1Ms() const;
  void HandleConnected(const Ax25Frame& f);
  void HandleInformation(const Ax25Frame& f);

  const LinkParams* params_;
  Hooks hooks_;
  State state_ = State::kDisconnected;
  Ax25Address local_;
  Ax25Address remote_;
  std::vector<Ax25Address> path_;

  int vs_ = 0, vr_ = 0, va_ = 0;
  std::deque<Bytes> unsent_;
  std::deque<Bytes> outstanding_;  // sent, not yet acknowledged, from V(A) on
  std::size_t sentInRound_ = 0;    // outstanding_ frames sent since the last (re)start
  int retry_ = 0;
  bool timerRecovery_ = false;
  bool rejectSent_ = false;
  bool peerBusy_ = false;
  bool ownBusy_ = false;
  bool ackPending_ = false;
  bool reestablish_ = false;
  int disconnectCalls_ = 0;
  std::int64_t t1_ = -1, t2_ = -1, t3_ = -1;
  std::int64_t t1Busy_ = 0;  // channel-busy time heard while T1 runs
  // The parameters a running T1 and T3 were started with: a new value
  // moves the running timer as if it had started with it.
  int t1Frack_ = 0, t3Centis_ = 0;
  std::int64_t T1Due() const;
  std::int64_t T3Due() const;
};

}  // namespace qx::emulator
