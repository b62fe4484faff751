/*
 * Runs one end of an AX.25 link: sets it up, sends queued data in a window, acknowledges what
 * arrives and repeats what was lost. Data goes from Send into unsent_, and Pump moves it to
 * outstanding_, where it stays until Acknowledge removes it. Receive feeds in the peer's frames
 * and Service the timers, so Service has to run at NextDeadlineMs. Frames, data and events leave
 * through hooks, which may call back into the link, so state is brought up to date before most of
 * them. A timer value of -1 means stopped.
 */
#include "emulator/ax25_link.h"

#include <algorithm>

#include "platform/clock.h"

namespace qx::emulator {

namespace {
std::int64_t NowMs() { return qx::platform::TheClock().MonotonicMs(); }
}  // namespace

Ax25Link::Ax25Link(const LinkParams* params, Hooks hooks) : params_(params), hooks_(std::move(hooks)) {}

// Drops queued data and the own-busy mark but keeps the addresses and path, so RemoteText still
// names the last peer.
void Ax25Link::Reset() {
  state_ = State::kDisconnected;
  vs_ = vr_ = va_ = 0;
  unsent_.clear();
  outstanding_.clear();
  sentInRound_ = 0;
  retry_ = 0;
  timerRecovery_ = rejectSent_ = peerBusy_ = ownBusy_ = ackPending_ = reestablish_ = false;
  disconnectCalls_ = 0;
  t1_ = t2_ = t3_ = -1;
}

void Ax25Link::Drop(LinkEvent event) {
  // The reset comes first, so the event hook finds the link free and can start a new call from
  // inside the event.
  Reset();
  if (hooks_.event) hooks_.event(event);
}

namespace {

std::int64_t FrackMs(int frackSeconds, std::size_t hops) {
  // Each digipeater adds a hop out and a hop back: 5 seconds over 2 digipeaters gives 5000 * 5 =
  // 25000 ms. Values below one second count as one.
  return std::max(1, frackSeconds) * 1000LL * (2 * static_cast<std::int64_t>(hops) + 1);
}

}  // namespace

std::int64_t Ax25Link::T1Ms() const {
  return FrackMs(params_->frackSeconds, path_.size()) + (hooks_.queueDelay ? hooks_.queueDelay() : 0);
}

// Notes the frame time in force, so that T1Due can follow a later change. T3 stops because it only
// watches an idle link.
void Ax25Link::StartT1() {
  t1_ = NowMs() + T1Ms();
  t1Busy_ = 0;
  t1Frack_ = params_->frackSeconds;
  t3_ = -1;
}

void Ax25Link::StartT3() {
  t3Centis_ = params_->t3Centis;
  // The parameter is in units of 10 ms; zero or less turns the timer off.
  t3_ = params_->t3Centis > 0 ? NowMs() + params_->t3Centis * 10LL : -1;
}

// Moves the deadline by the channel's busy time and by any parameter change since the start: from
// 5 to 8 seconds on a direct link makes it 3000 ms later.
std::int64_t Ax25Link::T1Due() const {
  if (t1_ < 0) return -1;
  return t1_ + t1Busy_ + FrackMs(params_->frackSeconds, path_.size()) - FrackMs(t1Frack_, path_.size());
}

void Ax25Link::ChannelBusy(std::int64_t ms) {
  if (t1_ >= 0 && ms > 0) t1Busy_ += ms;
}

std::int64_t Ax25Link::T3Due() const {
  // Setting the parameter to zero also silences a T3 that is already running.
  if (t3_ < 0 || params_->t3Centis <= 0) return -1;
  return t3_ + (params_->t3Centis - t3Centis_) * 10LL;
}

Ax25Frame Ax25Link::Addressed(bool command) const {
  Ax25Frame f;
  f.destination = remote_;
  f.source = local_;
  f.digipeaters = path_;
  for (Ax25Address& d : f.digipeaters) d.bit7 = false;  // not yet repeated
  f.SetCommand(command);
  return f;
}

void Ax25Link::SendU(FrameType type, bool command, bool pf) {
  Ax25Frame f = Addressed(command);
  f.control = ControlU(type, pf);
  if (hooks_.transmit) hooks_.transmit(f);
}

// Any supervisory frame carries vr_ and so acknowledges all data received so far; the pending
// acknowledgement and T2 are therefore cancelled.
void Ax25Link::SendS(FrameType type, bool command, bool pf) {
  Ax25Frame f = Addressed(command);
  f.control = ControlS(type, vr_, pf);
  ackPending_ = false;
  t2_ = -1;
  if (hooks_.transmit) hooks_.transmit(f);
}

void Ax25Link::SendI(std::size_t index) {
  Ax25Frame f = Addressed(true);
  // The front of outstanding_ has number va_: with va_ 6, index 3 is sent as 9 & 7 = 1.
  int ns = (va_ + static_cast<int>(index)) & 7;
  f.control = ControlI(vr_, ns, false);
  f.pid = kPidNoLayer3;
  f.info = outstanding_[index];
  // The frame carries vr_ too, so no separate acknowledgement is needed.
  ackPending_ = false;
  t2_ = -1;
  if (hooks_.transmit) hooks_.transmit(f);
}

// The poll obliges the peer to answer with final set, which HandleConnected takes as the end of
// timer recovery.
void Ax25Link::Enquiry() { SendS(ownBusy_ ? FrameType::kRNR : FrameType::kRR, true, true); }

void Ax25Link::Connect(const Ax25Address& local, const Ax25Address& remote, const std::vector<Ax25Address>& path) {
  Reset();
  local_ = local;
  remote_ = remote;
  local_.bit7 = remote_.bit7 = false;
  path_.assign(path.begin(), path.begin() + static_cast<long>(std::min(path.size(), kMaxDigipeaters)));
  state_ = State::kSetup;
  SendU(FrameType::kSABM, true, true);
  StartT1();
}

void Ax25Link::Accept(const Ax25Frame& sabm) {
  Reset();
  local_ = sabm.destination;
  remote_ = sabm.source;
  local_.bit7 = remote_.bit7 = false;
  // The way back passes the digipeaters in reverse order.
  path_.assign(sabm.digipeaters.rbegin(), sabm.digipeaters.rend());
  for (Ax25Address& d : path_) d.bit7 = false;
  state_ = State::kConnected;
  // The UA goes out before the event, so data sent from the hook follows it.
  SendU(FrameType::kUA, false, sabm.PollFinal());
  StartT3();
  if (hooks_.event) hooks_.event(LinkEvent::kConnected);
}

void Ax25Link::Disconnect() {
  switch (state_) {
    case State::kDisconnected:
      return;
    case State::kSetup:
      // A call not yet answered is given up at once, without waiting for a reply to the DISC.
      SendU(FrameType::kDISC, true, true);
      Drop(LinkEvent::kDisconnected);
      return;
    case State::kRelease:
      Drop(LinkEvent::kDisconnected);
      return;
    case State::kConnected:
      ++disconnectCalls_;
      // The first call lets queued data drain; a second one discards it and disconnects now.
      if (disconnectCalls_ == 1 && (!unsent_.empty() || !outstanding_.empty())) return;  // Pump ends it
      unsent_.clear();
      outstanding_.clear();
      sentInRound_ = 0;
      state_ = State::kRelease;
      retry_ = 0;
      timerRecovery_ = false;
      t2_ = t3_ = -1;
      SendU(FrameType::kDISC, true, true);
      StartT1();
      return;
  }
}

void Ax25Link::Send(const Bytes& data) {
  // Data given during setup is queued and goes out when the link stands.
  if (state_ != State::kSetup && state_ != State::kConnected) return;
  if (data.empty()) return;
  // Only the first 256 bytes are kept, so longer data must be split by the caller.
  unsent_.push_back(data.size() > 256 ? Bytes(data.begin(), data.begin() + 256) : data);
  Pump();
}

void Ax25Link::SetOwnBusy(bool busy) {
  if (busy == ownBusy_) return;
  ownBusy_ = busy;
  // RNR stops the peer's data and RR lets it resume; outside a standing link only the flag
  // changes.
  if (state_ == State::kConnected) SendS(busy ? FrameType::kRNR : FrameType::kRR, false, false);
}

// The peer's destination is our local address. Receive does not compare addresses, so the caller
// must ask this first.
bool Ax25Link::Matches(const Ax25Frame& f) const {
  return state_ != State::kDisconnected && f.destination.SameStation(local_) && f.source.SameStation(remote_);
}

bool Ax25Link::Acknowledge(int nr) {
  // Counts newly acknowledged frames across the wrap: va_ 6 and nr 1 give 3, which is refused if
  // only 2 are outstanding.
  std::size_t n = static_cast<std::size_t>((nr - va_) & 7);
  if (n > outstanding_.size()) return false;  // acknowledges what was never sent
  for (std::size_t i = 0; i < n; ++i) outstanding_.pop_front();
  va_ = nr & 7;
  // After a step back for repeats, more frames may be acknowledged than were sent in this round,
  // hence the floor at 0.
  sentInRound_ = sentInRound_ > n ? sentInRound_ - n : 0;
  // During timer recovery T1 guards the enquiry and must run on until its answer comes.
  if (!timerRecovery_) {
    if (outstanding_.empty() || sentInRound_ == 0) {
      // With a busy peer T1 also stays on, because its expiry sends the next enquiry.
      if (!peerBusy_) {
        StopT1();
        StartT3();
      }
    } else if (n > 0) {
      StartT1();
    }
  }
  // Only progress restores the full number of tries.
  if (n > 0 && !timerRecovery_) retry_ = 0;
  return true;
}

void Ax25Link::HandleInformation(const Ax25Frame& f) {
  // The frame is discarded and vr_ stays, so the peer has to repeat it; only a poll is answered.
  if (ownBusy_) {
    if (f.PollFinal()) SendS(FrameType::kRNR, false, true);
    return;
  }
  if (f.Ns() == vr_) {
    vr_ = (vr_ + 1) & 7;
    rejectSent_ = false;
    if (!f.PollFinal()) {
      if (!ackPending_) {
        ackPending_ = true;
        t2_ = NowMs() + std::max(0, params_->t2Centis) * 10LL;
      }
      // A peer that sends its window in one transmission has the next frame
      // on the air now: one acknowledgement after the burst, not one per
      // frame queued behind it in a KISS modem that waits for the channel.
      std::int64_t next = hooks_.frameAirTime ? hooks_.frameAirTime(f.info.size() + 18) * 5 / 4 : 0;
      // next is the estimated air time plus a quarter: 800 ms gives 1000. T2 is only ever moved
      // later.
      if (next > 0) t2_ = std::max(t2_, NowMs() + next);
    }
    // The acknowledgement is due before the data goes up: a host that is
    // now full sends RNR from here, which acknowledges this frame too, and
    // the RNR that T2 would add is not sent again.
    if (hooks_.received) hooks_.received(f.info);
    if (state_ != State::kConnected) return;  // the data ended the link
    if (f.PollFinal()) SendS(ownBusy_ ? FrameType::kRNR : FrameType::kRR, false, true);
  } else if (!rejectSent_) {
    // One REJ per gap: further frames out of order get no second one until the expected number
    // arrives.
    rejectSent_ = true;
    SendS(FrameType::kREJ, false, f.PollFinal());
  } else if (f.PollFinal()) {
    SendS(FrameType::kRR, false, true);
  }
}

void Ax25Link::HandleConnected(const Ax25Frame& f) {
  FrameType type = f.Type();
  bool command = f.IsCommand();
  if (type == FrameType::kI) {
    Acknowledge(f.Nr());
    HandleInformation(f);
    Pump();
    return;
  }
  // Each supervisory frame renews this, so RR or REJ ends the busy state; information frames leave
  // it alone.
  peerBusy_ = type == FrameType::kRNR;
  if (timerRecovery_ && !command && f.PollFinal()) {
    // The answer to our enquiry: go on from what the peer has.
    if (!Acknowledge(f.Nr())) return;
    timerRecovery_ = false;
    retry_ = 0;
    StopT1();
    // Starts a new round at va_, so Pump repeats everything the peer did not acknowledge.
    sentInRound_ = 0;
    // If frames are outstanding and the peer is ready, neither timer is set here: Pump sends and
    // starts T1.
    if (peerBusy_) StartT1();
    else if (outstanding_.empty()) StartT3();
    Pump();
    return;
  }
  if (!Acknowledge(f.Nr())) return;
  // Goes back to the first unacknowledged frame. During recovery the answer to the enquiry does
  // this instead.
  if (type == FrameType::kREJ && !timerRecovery_) sentInRound_ = 0;
  if (command && f.PollFinal()) SendS(ownBusy_ ? FrameType::kRNR : FrameType::kRR, false, true);
  // A lost "ready again" would stall the link, so T1 runs to ask.
  if (peerBusy_ && t1_ < 0) StartT1();
  Pump();
}

void Ax25Link::Receive(const Ax25Frame& f) {
  FrameType type = f.Type();
  switch (state_) {
    case State::kDisconnected:
      return;
    case State::kSetup:
      if (type == FrameType::kUA || type == FrameType::kSABM) {
        // Both ends called at once: the peer's SABM is confirmed and counts as the answer to ours.
        if (type == FrameType::kSABM) SendU(FrameType::kUA, false, f.PollFinal());
        // Saved because the flag is cleared before the event that depends on it.
        bool again = reestablish_;
        state_ = State::kConnected;
        vs_ = vr_ = va_ = 0;
        sentInRound_ = 0;
        retry_ = 0;
        reestablish_ = false;
        StopT1();
        StartT3();
        if (hooks_.event) hooks_.event(again ? LinkEvent::kReset : LinkEvent::kConnected);
        Pump();
      } else if (type == FrameType::kDM) {
        // DM refuses a fresh call as busy, but ends a link that was only being re-established.
        Drop(reestablish_ ? LinkEvent::kDisconnected : LinkEvent::kBusy);
      } else if (type == FrameType::kDISC || type == FrameType::kSABME) {
        // A version 2.2 call crossing ours: DM makes it call again with SABM.
        SendU(FrameType::kDM, false, f.PollFinal());
      }
      return;
    case State::kRelease:
      if (type == FrameType::kUA || type == FrameType::kDM) {
        Drop(LinkEvent::kDisconnected);
      } else if (type == FrameType::kDISC) {
        SendU(FrameType::kUA, false, f.PollFinal());
        Drop(LinkEvent::kDisconnected);
      } else if (f.IsCommand() && f.PollFinal()) {
        // The peer still believes in the link; DM tells it otherwise.
        SendU(FrameType::kDM, false, true);
      }
      return;
    case State::kConnected:
      break;
  }
  switch (type) {
    case FrameType::kSABM:
      SendU(FrameType::kUA, false, f.PollFinal());
      // Walking backwards keeps the order: A, B outstanding and C unsent become A, B, C. They get
      // new numbers from 0.
      for (auto it = outstanding_.rbegin(); it != outstanding_.rend(); ++it) unsent_.push_front(*it);
      outstanding_.clear();
      vs_ = vr_ = va_ = 0;
      sentInRound_ = 0;
      retry_ = 0;
      timerRecovery_ = rejectSent_ = peerBusy_ = ackPending_ = false;
      StopT1();
      StartT3();
      if (ownBusy_) SendS(FrameType::kRNR, false, false);  // still no room
      if (hooks_.event) hooks_.event(LinkEvent::kReset);
      Pump();
      return;
    case FrameType::kSABME:
      // The peer lost the link and calls again in version 2.2: refused as
      // on a free channel, so it falls back to SABM at once and the link is
      // reset, instead of waiting for its SABME retries to run out.
      SendU(FrameType::kDM, false, f.PollFinal());
      return;
    case FrameType::kDISC:
      SendU(FrameType::kUA, false, f.PollFinal());
      Drop(LinkEvent::kDisconnected);
      return;
    case FrameType::kDM:
      Drop(LinkEvent::kDisconnected);
      return;
    case FrameType::kFRMR:
      for (auto it = outstanding_.rbegin(); it != outstanding_.rend(); ++it) unsent_.push_front(*it);
      outstanding_.clear();
      sentInRound_ = 0;
      if (hooks_.event) hooks_.event(LinkEvent::kFrameReject);
      state_ = State::kSetup;
      // Makes a later UA report a reset instead of a new connection.
      reestablish_ = true;
      retry_ = 0;
      timerRecovery_ = rejectSent_ = peerBusy_ = ackPending_ = false;
      SendU(FrameType::kSABM, true, true);
      StartT1();
      return;
    case FrameType::kRR:
    case FrameType::kRNR:
    case FrameType::kREJ:
    case FrameType::kI:
      // A frame from the peer proves the link alive, so the idle time starts anew unless T1 is
      // waiting.
      if (t1_ < 0) StartT3();
      HandleConnected(f);
      return;
    default:
      return;
  }
}

// Can be called after any change, since it checks for itself whether sending is allowed. Frames
// due for repeat go first, then new data fills the window: with a window of 2 and A, B, C queued,
// A and B go out and C waits.
void Ax25Link::Pump() {
  if (state_ != State::kConnected || timerRecovery_ || peerBusy_) return;
  bool sent = false;
  while (true) {
    if (sentInRound_ < outstanding_.size()) {
      SendI(sentInRound_++);
      sent = true;
      continue;
    }
    // At most 7 with modulo 8 numbers: with 8 outstanding, all acknowledged and none acknowledged
    // would look the same.
    if (outstanding_.size() < static_cast<std::size_t>(std::clamp(params_->maxFrame, 1, 7)) && !unsent_.empty()) {
      outstanding_.push_back(std::move(unsent_.front()));
      unsent_.pop_front();
      continue;
    }
    break;
  }
  vs_ = (va_ + static_cast<int>(sentInRound_)) & 7;
  // One T1 covers the whole burst, counted from its last frame.
  if (sent) StartT1();
  if (disconnectCalls_ > 0 && unsent_.empty() && outstanding_.empty()) {
    // Disconnect counts this up to 2 and so goes straight to the DISC.
    disconnectCalls_ = 1;
    Disconnect();
  }
}

void Ax25Link::Service() {
  if (state_ == State::kDisconnected) return;
  std::int64_t now = NowMs();
  if (t2_ >= 0 && now >= t2_ && ackPending_) {
    SendS(ownBusy_ ? FrameType::kRNR : FrameType::kRR, false, false);
  }
  if (t1_ >= 0 && now >= T1Due()) {
    t1_ = -1;
    ++retry_;
    // With 3 retries, three expiries repeat the frame and the fourth gives up.
    if (retry_ > std::max(1, params_->retries)) {
      if (state_ == State::kRelease) {
        Drop(LinkEvent::kDisconnected);
      } else {
        if (state_ == State::kConnected) SendU(FrameType::kDM, false, false);
        Drop(LinkEvent::kFailure);
      }
      return;
    }
    switch (state_) {
      case State::kSetup: SendU(FrameType::kSABM, true, true); break;
      case State::kRelease: SendU(FrameType::kDISC, true, true); break;
      case State::kConnected:
        // Data is not repeated blindly: the enquiry first finds out what the peer has.
        timerRecovery_ = true;
        Enquiry();
        break;
      default: break;
    }
    StartT1();
  }
  // The link has been idle, so the peer is asked whether it is still there; T1 then guards the
  // answer.
  if (T3Due() >= 0 && now >= T3Due() && state_ == State::kConnected && !timerRecovery_) {
    t3_ = -1;
    retry_ = 0;
    timerRecovery_ = true;
    Enquiry();
    StartT1();
  }
  Pump();
}

std::int64_t Ax25Link::NextDeadlineMs() const {
  std::int64_t next = -1;
  // T2 counts only while an acknowledgement is pending, as in Service. The result is -1 when
  // nothing runs, and may already be past.
  for (std::int64_t t : {T1Due(), ackPending_ ? t2_ : -1, T3Due()}) {
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  return next;
}

int Ax25Link::StateNumber() const {
  switch (state_) {
    case State::kDisconnected: return 0;
    case State::kSetup: return reestablish_ ? 2 : 1;
    case State::kRelease: return 3;
    case State::kConnected: break;
  }
  // Rows are normal, timer recovery and reject sent, the last taking precedence; columns are
  // nobody, own side, peer and both busy. Recovery with the own side busy gives 10.
  static constexpr int kTable[3][4] = {{4, 7, 8, 9}, {6, 10, 11, 12}, {5, 13, 14, 15}};
  int group = rejectSent_ ? 2 : (timerRecovery_ ? 1 : 0);
  int busy = (ownBusy_ ? 1 : 0) + (peerBusy_ ? 2 : 0);
  return kTable[group][busy];
}

std::size_t Ax25Link::Unsent() const { return unsent_.size(); }

// Includes frames sent but not yet acknowledged, which Unsent leaves out.
std::size_t Ax25Link::QueuedBytes() const {
  std::size_t n = 0;
  for (const Bytes& b : unsent_) n += b.size();
  for (const Bytes& b : outstanding_) n += b.size();
  return n;
}

std::string Ax25Link::RemoteText() const {
  std::string s = remote_.Text();
  if (!path_.empty()) {
    s += " via";
    for (const Ax25Address& d : path_) s += " " + d.Text();
  }
  return s;
}

}  // namespace qx::emulator
