#include "emulator/tnc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace qx::emulator {

namespace {

constexpr std::size_t kBufferBytes = 32;
constexpr std::size_t kMonitorLimit = 400;   // oldest monitor items go first
constexpr std::size_t kBusyFrames = 48;      // received frames waiting: RNR
constexpr int kDataReserve = 100;            // free buffers kept for the monitor and answers

std::size_t BuffersFor(std::size_t bytes) { return bytes / kBufferBytes + 1; }

}  // namespace

Tnc::Tnc(const TncConfig& config, std::unique_ptr<Radio> radio) : config_(config), radio_(std::move(radio)) {
  config_.channels = std::clamp(config_.channels, 1, 255);
  channels_.resize(static_cast<std::size_t>(config_.channels) + 1);
  if (!ParseCall(config_.call, &channels_[0].call)) ParseCall("NOCALL", &channels_[0].call);
  ParseCall("CQ", &unprotoDest_);
  params_.maxIncoming = config_.channels;
  for (std::size_t i = 1; i < channels_.size(); ++i) {
    int ch = static_cast<int>(i);
    Ax25Link::Hooks hooks;
    hooks.transmit = [this](const Ax25Frame& f) { TransmitFrame(f); };
    hooks.event = [this, ch](LinkEvent e) { LinkEventOn(ch, e); };
    // An I frame may carry no information; code 7 cannot say "nothing"
    // (its count means 1..256 bytes), so such a frame delivers nothing.
    hooks.received = [this, ch](const Bytes& data) {
      if (!data.empty()) PushItem(ch, Item{7, data, {}});
    };
    hooks.queueDelay = [this]() { return radio_ ? radio_->QueueDelayMs() : 0; };
    hooks.frameAirTime = [this](std::size_t bytes) { return radio_ ? radio_->FrameAirTimeMs(bytes) : 0; };
    channels_[i].link = std::make_unique<Ax25Link>(&params_.link, std::move(hooks));
  }
  if (radio_) {
    radio_->SetReceiver([this](const Bytes& raw) { OnFrame(raw); });
    ApplyRadio();
    radio_->SetOwnCall(channels_[0].call.Text());
  }
}

Tnc::~Tnc() {
  if (radio_) radio_->SetReceiver(nullptr);
}

std::uint8_t Tnc::TakeByte() {
  if (outputHead_ >= output_.size()) return 0;
  std::uint8_t b = output_[outputHead_++];
  if (outputHead_ == output_.size()) {
    output_.clear();
    outputHead_ = 0;
  }
  return b;
}

Bytes Tnc::TakeOutput(std::size_t max) {
  std::size_t n = std::min(max, output_.size() - outputHead_);
  Bytes out(output_.begin() + static_cast<long>(outputHead_), output_.begin() + static_cast<long>(outputHead_ + n));
  outputHead_ += n;
  if (outputHead_ == output_.size()) {
    output_.clear();
    outputHead_ = 0;
  } else if (outputHead_ > 4096) {
    output_.erase(output_.begin(), output_.begin() + static_cast<long>(outputHead_));
    outputHead_ = 0;
  }
  return out;
}

const Ax25Address& Tnc::OwnCall(int channel) const {
  const Channel& c = channels_[static_cast<std::size_t>(channel)];
  return c.call.call.empty() ? channels_[0].call : c.call;
}

void Tnc::ApplyRadio() {
  if (radio_) radio_->SetParameters(params_.radio);
}

std::size_t Tnc::ItemBuffers(const Item& item) {
  return BuffersFor(item.data.size()) + (item.info.empty() ? 0 : BuffersFor(item.info.size()));
}

Tnc::Item Tnc::PopItem(Channel& c) {
  Item item = std::move(c.items.front());
  c.items.pop_front();
  itemBuffers_ -= std::min(itemBuffers_, ItemBuffers(item));
  return item;
}

int Tnc::FreeBuffers() const {
  std::size_t used = itemBuffers_;
  for (const Channel& c : channels_) {
    if (c.link) used += c.link->QueuedBytes() / kBufferBytes + c.link->Unsent() + c.link->Unacked();
  }
  long free = static_cast<long>(config_.buffers) - static_cast<long>(used);
  return static_cast<int>(std::max(0L, free));
}

// ---- radio side ----

void Tnc::TransmitFrame(const Ax25Frame& f) {
  if (radio_ && params_.ptt != 0) radio_->Transmit(EncodeFrame(f));
}

void Tnc::PushItem(int channel, Item item) {
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  itemBuffers_ += ItemBuffers(item);
  c.items.push_back(std::move(item));
  if (channel == 0) {
    // The monitor is the first to give way: it never takes the buffers that
    // connected data needs, however long nobody fetches it.
    while (c.items.size() > kMonitorLimit || (c.items.size() > 1 && FreeBuffers() < 2 * kDataReserve)) {
      PopItem(c);
      ++monitorDropped_;
    }
  } else {
    UpdateBusy();
  }
  if (!hostMode_) TerminalShow();
}

void Tnc::UpdateBusy() {
  int free = FreeBuffers();
  for (std::size_t i = 1; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    std::size_t frames = 0;
    for (const Item& item : c.items) frames += item.code == 7 ? 1 : 0;
    // Busy on many waiting frames or few free buffers; free again only well
    // below. The link's own flag is the one to compare: a link that was set
    // up again keeps it, one that ended has dropped it.
    bool was = c.link->OwnBusy();
    bool busy = was ? (frames > kBusyFrames / 2 || free < kDataReserve / 4)
                    : (frames >= kBusyFrames || free < kDataReserve / 2);
    if (busy != was) c.link->SetOwnBusy(busy);
  }
}

void Tnc::LinkEventOn(int channel, LinkEvent event) {
  // With the pool used up (a host that does not fetch, a peer that resets
  // without end) a text that changes nothing about the link has nowhere to
  // go; the host still learns of every connect and disconnect.
  if ((event == LinkEvent::kReset || event == LinkEvent::kFrameReject) && FreeBuffers() == 0) return;
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  std::string n = "(" + std::to_string(channel) + ") ";
  std::string text;
  switch (event) {
    case LinkEvent::kConnected: text = n + "CONNECTED to " + c.link->RemoteText(); break;
    case LinkEvent::kDisconnected: text = n + "DISCONNECTED fm " + c.link->remote().Text(); break;
    case LinkEvent::kFailure: text = n + "LINK FAILURE with " + c.link->remote().Text(); break;
    case LinkEvent::kBusy: text = n + "BUSY fm " + c.link->remote().Text(); break;
    case LinkEvent::kReset: text = n + "LINK RESET fm " + c.link->remote().Text(); break;
    case LinkEvent::kFrameReject: text = n + "FRAME REJECT fm " + c.link->remote().Text(); break;
  }
  PushItem(channel, Item{3, Bytes(text.begin(), text.end()), {}});
}

void Tnc::Monitor(const Ax25Frame& f) {
  const std::string& m = params_.monitor;
  if (m.empty()) return;
  FrameType t = f.Type();
  char kind = t == FrameType::kI ? 'I' : (t == FrameType::kUI ? 'U' : 'S');
  if (m.find(kind) == std::string::npos) return;
  if (m.find('C') == std::string::npos) {
    for (std::size_t i = 1; i < channels_.size(); ++i) {
      if (!channels_[i].link->Free()) return;
    }
  }
  ++framesHeard_;
  std::string header = MonitorHeader(f);
  bool withInfo = f.HasPid() && !f.info.empty();
  Item item{static_cast<std::uint8_t>(withInfo ? 5 : 4), Bytes(header.begin(), header.end()), withInfo ? f.info : Bytes{}};
  PushItem(0, std::move(item));
}

void Tnc::OnFrame(const Bytes& raw) {
  // Whatever it was, it kept the channel busy: the running T1s wait for it
  // before the frame itself may start one anew.
  if (std::int64_t busy = radio_ ? radio_->HeardAirTimeMs(raw.size()) : 0; busy > 0) {
    for (std::size_t i = 1; i < channels_.size(); ++i) channels_[i].link->ChannelBusy(busy);
  }
  std::optional<Ax25Frame> decoded = DecodeFrame(raw);
  if (!decoded) return;
  Ax25Frame& f = *decoded;
  Monitor(f);
  if (!f.FullyRepeated()) {
    int next = f.NextDigipeater();
    if (params_.digipeat != 0 && f.digipeaters[static_cast<std::size_t>(next)].SameStation(channels_[0].call)) {
      Ax25Frame copy = f;
      copy.digipeaters[static_cast<std::size_t>(next)].bit7 = true;
      TransmitFrame(copy);
    }
    return;
  }
  for (std::size_t i = 1; i < channels_.size(); ++i) {
    if (channels_[i].link->Matches(f)) {
      channels_[i].link->Receive(f);
      return;
    }
  }
  // Not part of a link we have: is it addressed to one of our calls?
  bool ours = f.destination.SameStation(channels_[0].call);
  for (std::size_t i = 1; i < channels_.size() && !ours; ++i) ours = f.destination.SameStation(OwnCall(static_cast<int>(i)));
  if (!ours) return;
  FrameType t = f.Type();
  if (t == FrameType::kUI || !f.IsCommand()) return;
  if (t == FrameType::kSABM) {
    int limit = std::min(params_.maxIncoming, channels());
    int chosen = 0;
    for (int i = 1; i <= limit && chosen == 0; ++i) {
      if (channels_[static_cast<std::size_t>(i)].link->Free() && f.destination.SameStation(OwnCall(i))) chosen = i;
    }
    for (int i = 1; i <= limit && chosen == 0; ++i) {
      if (channels_[static_cast<std::size_t>(i)].link->Free()) chosen = i;
    }
    // A new link needs room for the texts of its connect and its end;
    // without it the caller is told busy.
    if (chosen != 0 && FreeBuffers() >= 2) {
      Channel& c = channels_[static_cast<std::size_t>(chosen)];
      c.link->Accept(f);
      if (params_.unattended != 0 && !params_.unattendedText.empty()) {
        std::string text = params_.unattendedText + "\r";
        c.link->Send(Bytes(text.begin(), text.end()));
      }
      return;
    }
  }
  if (t == FrameType::kSABM || t == FrameType::kDISC || f.PollFinal()) {
    // No link here: busy for a connect request, "not connected" otherwise.
    Ax25Frame dm;
    dm.destination = f.source;
    dm.source = f.destination;
    dm.digipeaters.assign(f.digipeaters.rbegin(), f.digipeaters.rend());
    for (Ax25Address& d : dm.digipeaters) d.bit7 = false;
    dm.SetCommand(false);
    dm.control = ControlU(FrameType::kDM, f.PollFinal());
    TransmitFrame(dm);
  }
}

void Tnc::Service() {
  if (radio_) radio_->Service();
  for (std::size_t i = 1; i < channels_.size(); ++i) channels_[i].link->Service();
  if (radio_) radio_->Service();
}

std::int64_t Tnc::NextDeadlineMs() const {
  std::int64_t next = radio_ ? radio_->NextDeadlineMs() : -1;
  for (std::size_t i = 1; i < channels_.size(); ++i) {
    std::int64_t t = channels_[i].link->NextDeadlineMs();
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  return next;
}

// ---- host line ----

void Tnc::Input(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (hostMode_) HostByte(data[i]);
    else TerminalByte(data[i]);
  }
}

void Tnc::HostByte(std::uint8_t b) {
  // No escaping and no time-out: a partial frame simply waits, which is what
  // lets the host find the frame boundary again with single 0x01 bytes.
  switch (stage_) {
    case 0:
      frameChannel_ = b;
      stage_ = 1;
      return;
    case 1:
      frameCommand_ = b != 0;
      stage_ = 2;
      return;
    case 2:
      frameLength_ = b + 1;
      frameBody_.clear();
      stage_ = 3;
      return;
    default:
      frameBody_.push_back(b);
      if (static_cast<int>(frameBody_.size()) < frameLength_) return;
      stage_ = 0;
      Service();
      Frame(frameChannel_, frameCommand_, frameBody_);
      return;
  }
}

void Tnc::Answer3(int channel, std::uint8_t code, std::string_view text) {
  output_.push_back(static_cast<std::uint8_t>(channel));
  output_.push_back(code);
  if (code >= 1 && code <= 5) {
    for (char c : text) {
      if (c != '\0') output_.push_back(static_cast<std::uint8_t>(c));
    }
    output_.push_back(0);
  }
}

void Tnc::AnswerData(int channel, std::uint8_t code, const Bytes& data) {
  std::size_t n = std::clamp<std::size_t>(data.size(), 1, 256);
  output_.push_back(static_cast<std::uint8_t>(channel));
  output_.push_back(code);
  output_.push_back(static_cast<std::uint8_t>(n - 1));
  for (std::size_t i = 0; i < n; ++i) output_.push_back(i < data.size() ? data[i] : 0);
}

void Tnc::Frame(int channel, bool command, const Bytes& body) {
  if (channel > channels()) {
    Answer3(channel, 2, "INVALID CHANNEL NUMBER");
    return;
  }
  Answer answer;
  if (command) {
    std::string text(body.begin(), body.end());
    // G on channel 0 hands out monitor items, whose information part comes
    // as code 6 with the next G.
    if (!text.empty() && (text[0] == 'G' || text[0] == 'g')) {
      Channel& c = channels_[static_cast<std::size_t>(channel)];
      if (channel == 0 && infoPending_) {
        infoPending_ = false;
        AnswerData(0, 6, pendingInfo_);
        pendingInfo_.clear();
        return;
      }
      if (c.items.empty()) {
        Answer3(channel, 0, "");
        return;
      }
      Item item = PopItem(c);
      if (item.code == 7) {
        AnswerData(channel, 7, item.data);
      } else {
        Answer3(channel, item.code, std::string(item.data.begin(), item.data.end()));
        if (item.code == 5) {
          pendingInfo_ = std::move(item.info);
          infoPending_ = true;
        }
      }
      if (channel != 0) UpdateBusy();
      return;
    }
    answer = Execute(channel, text);
    Answer3(channel, answer.code, answer.text);
    if (leaveHost_) {
      leaveHost_ = false;
      hostMode_ = false;
      commandMode_ = false;
      line_.clear();
    }
    return;
  }
  answer = Data(channel, body);
  Answer3(channel, answer.code, answer.text);
}

Tnc::Answer Tnc::Data(int channel, const Bytes& data) {
  if (channel == 0) {
    Ax25Frame f;
    f.destination = unprotoDest_;
    f.source = channels_[0].call;
    f.digipeaters = unprotoPath_;
    f.SetCommand(true);
    f.control = ControlU(FrameType::kUI, false);
    f.info = data;
    TransmitFrame(f);
    return {0, ""};
  }
  Ax25Link& link = *channels_[static_cast<std::size_t>(channel)].link;
  if (link.state() != Ax25Link::State::kConnected && link.state() != Ax25Link::State::kSetup) {
    return {2, "CHANNEL NOT CONNECTED"};
  }
  if (FreeBuffers() < kDataReserve) return {2, "TNC BUSY - LINE IGNORED"};
  link.Send(data);
  return {0, ""};
}

// ---- terminal mode ----

void Tnc::Emit(std::string_view text) { output_.insert(output_.end(), text.begin(), text.end()); }

void Tnc::TerminalShow() {
  // Nobody may be reading a terminal-mode line: beyond a screenful or so the
  // oldest news is dropped rather than kept without bound.
  if (output_.size() - outputHead_ > 16384) {
    for (Channel& c : channels_) c.items.clear();
    itemBuffers_ = 0;
    return;
  }
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    while (!c.items.empty()) {
      Item item = PopItem(c);
      std::string text(item.data.begin(), item.data.end());
      for (char& ch : text) {
        if (ch == '\r') ch = '\n';
      }
      if (item.code == 7 && i != static_cast<std::size_t>(terminalChannel_)) Emit("(" + std::to_string(i) + ") ");
      Emit(text);
      if (item.code != 7) Emit("\r\n");
      if (item.code == 5) {
        std::string info(item.info.begin(), item.info.end());
        Emit(info + "\r\n");
      }
    }
  }
}

void Tnc::TerminalByte(std::uint8_t b) {
  if (b == 27) {
    commandMode_ = true;
    line_.clear();
    Emit("* ");
    return;
  }
  if (b == 0x18) {  // CAN clears the line
    line_.clear();
    return;
  }
  if (b == 8 || b == 127) {
    if (!line_.empty()) {
      line_.pop_back();
      if (params_.echo) Emit("\b \b");
    }
    return;
  }
  if (b == '\r' || b == '\n') {
    if (b == '\n' && line_.empty()) return;
    std::string line = line_;
    line_.clear();
    if (params_.echo) Emit("\r\n");
    if (!commandMode_) {
      // Conversation: the line goes to the current channel.
      if (terminalChannel_ >= 0 && terminalChannel_ <= channels()) {
        line += "\r";
        Data(terminalChannel_, Bytes(line.begin(), line.end()));
      }
      return;
    }
    commandMode_ = false;
    if (line.empty()) return;
    std::string upper = line;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (upper.rfind("JHOST1", 0) == 0) {
      // What terminal mode wrote before is on its way already: it goes out
      // first, host-mode answers after it.
      hostMode_ = true;
      stage_ = 0;
      return;
    }
    if (upper[0] == 'S' && (upper.size() == 1 || upper[1] == ' ' || std::isdigit(static_cast<unsigned char>(upper[1])))) {
      int ch = std::atoi(upper.c_str() + 1);
      if (ch >= 0 && ch <= channels()) terminalChannel_ = ch;
      Emit("Channel " + std::to_string(terminalChannel_) + "\r\n");
      return;
    }
    Answer a = Execute(terminalChannel_, line);
    leaveHost_ = false;
    if (!a.text.empty()) Emit(a.text + "\r\n");
    return;
  }
  if (line_.size() < 255) {
    line_.push_back(static_cast<char>(b));
    if (params_.echo) output_.push_back(b);
  }
}

}  // namespace qx::emulator
