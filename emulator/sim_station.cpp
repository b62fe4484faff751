/*
 * Plays one scripted station on the simulated channel, its behaviour chosen by the configured
 * role. Received frames enter at OnFrame, which logs them, repeats them or passes them to the link
 * of a session; the hooks set in NewSession turn link data into lines for OnLine, or hand it to
 * the dialogue runner. Service must be called again and again: it starts timed runs, drives the
 * links, lets callers take their next step and removes finished sessions. NextDeadlineMs tells
 * when the next of these is due.
 */
#include "emulator/sim_station.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/clock.h"

namespace qx::emulator {

namespace {

std::int64_t NowMs() { return qx::platform::TheClock().MonotonicMs(); }

std::vector<std::string> SplitBar(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '|') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // Text after the last bar counts only if there is some: "a|b|" gives two parts, while "a||b"
  // gives three with an empty one in the middle.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* const kMessages[][2] = {
    {"Club meeting on Friday", "The club meets on Friday at 19:00 in the school hall.\rBring your handhelds."},
    {"Digipeater DB0XYZ back on air", "The digipeater has a new antenna and is back on air."},
    {"Field day results", "Thanks to all who came. 312 contacts on 2 m packet."},
};
constexpr int kMessageCount = 3;

// Seven-plus uses this alphabet for its encoded lines.
const char kSevenPlusAlphabet[] =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

}  // namespace

// The receiver and the hooks below capture this, so a station must stay at one address for its
// whole life.
SimStation::SimStation(SimChannel* channel, const SimStationConfig& config)
    : channel_(channel), config_(config), radio_(channel->AttachInternal()) {
  params_.frackSeconds = config_.frackSeconds;
  params_.maxFrame = 4;
  radio_->SetReceiver([this](const Bytes& raw) { OnFrame(raw); });
  RadioParameters radio;
  radio.persistence = 127;
  radio.txDelay = 20;
  radio_->SetParameters(radio);
  // Digipeaters, listeners and mailboxes only react to what they hear, so they get no first run.
  if (config_.role != SimStationConfig::Role::kDigipeater && config_.role != SimStationConfig::Role::kListener &&
      !Mailbox()) {
    nextRun_ = NowMs() + std::max(0, config_.afterSeconds) * 1000LL;
  }
  loginRandom_ = LoginSeed(config_.call.Text());
  if (config_.role == SimStationConfig::Role::kDialogue && !config_.dialogue.empty()) {
    DialogueRunner::Hooks hooks;
    hooks.send = [this](const std::string& text) {
      if (Session* s = Current()) Say(*s, text);
    };
    hooks.connect = [this]() { return DialogueCall(); };
    // With no open session no link event would follow, so the runner is told at once that the link
    // is down.
    hooks.disconnect = [this]() {
      if (Session* s = Current()) {
        s->link->Disconnect();
      } else {
        dialogue_->Down(LinkEvent::kDisconnected);
      }
    };
    hooks.log = config_.writeLog;
    hooks.create = config_.createFile;
    dialogue_ = std::make_unique<DialogueRunner>(config_.dialogue, std::move(hooks));
  }
}

bool SimStation::Mailbox() const {
  return config_.role == SimStationConfig::Role::kMailbox || config_.role == SimStationConfig::Role::kPwMailbox;
}

// The order matters: the runner is stopped while the sessions its hooks look up still exist, and
// the sessions go before the radio that their link hooks use.
SimStation::~SimStation() {
  if (dialogue_) dialogue_->Stop();
  sessions_.clear();
  radio_.reset();
}

void SimStation::Transmit(const Ax25Frame& f) { radio_->Transmit(EncodeFrame(f)); }

// The hooks keep the raw Session pointer. It stays good when sessions_ grows, because the vector
// moves only the owning pointers and not the sessions.
SimStation::Session* SimStation::NewSession() {
  auto s = std::make_unique<Session>();
  Session* raw = s.get();
  Ax25Link::Hooks hooks;
  hooks.transmit = [this](const Ax25Frame& f) { Transmit(f); };
  hooks.queueDelay = [this]() { return radio_->QueueDelayMs(); };
  hooks.received = [this, raw](const Bytes& data) {
    if (dialogue_) {
      dialogue_->Received(data);
      return;
    }
    // Lines may be spread over several frames, so the unfinished part waits in the session. Empty
    // lines are dropped, which makes CR LF end just one line, and characters beyond 256 are lost
    // up to the next line end.
    for (std::uint8_t b : data) {
      if (b == '\r' || b == '\n') {
        if (!raw->line.empty()) {
          std::string line = raw->line;
          raw->line.clear();
          OnLine(*raw, line);
        }
      } else if (raw->line.size() < 256) {
        raw->line.push_back(static_cast<char>(b));
      }
    }
  };
  // The end of a link only marks the session as done. Erasing it here would destroy the link while
  // it is still calling this hook; Service removes it later.
  hooks.event = [this, raw](LinkEvent e) {
    if (dialogue_) {
      if (e == LinkEvent::kConnected) {
        dialogue_->Connected();
      } else if (e != LinkEvent::kReset && e != LinkEvent::kFrameReject) {
        raw->done = true;
        dialogue_->Down(e);
      }
      return;
    }
    if (e == LinkEvent::kConnected) {
      if (config_.role == SimStationConfig::Role::kMailbox) {
        std::string greet = config_.text.empty() ? "Welcome to the " + config_.call.Text() + " mailbox." : config_.text;
        Say(*raw, greet + "\r" + config_.call.Text() + "> ");
      } else if (config_.role == SimStationConfig::Role::kPwMailbox) {
        raw->login.emplace(config_.call.Text(), config_.key, config_.loginCommand, &loginRandom_);
        Say(*raw, (config_.text.empty() ? "" : config_.text + "\r") + raw->login->FirstPrompt());
      } else {
        // The calling roles wait two seconds after the connect before CallerStep sends anything.
        raw->nextAt = NowMs() + 2000;
      }
    } else if (e != LinkEvent::kReset && e != LinkEvent::kFrameReject) {
      raw->done = true;
    }
  };
  s->link = std::make_unique<Ax25Link>(&params_, std::move(hooks));
  sessions_.push_back(std::move(s));
  return raw;
}

// Cuts the text into pieces of at most 200 bytes for the link: 450 bytes go as 200, 200 and 50. An
// empty text sends nothing.
void SimStation::Say(Session& s, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); i += 200) {
    std::string part = text.substr(i, 200);
    s.link->Send(Bytes(part.begin(), part.end()));
  }
}

void SimStation::OnFrame(const Bytes& raw) {
  std::optional<Ax25Frame> decoded = DecodeFrame(raw);
  if (!decoded) return;
  Ax25Frame& f = *decoded;
  // Comes before the digipeater check, so a listener also logs frames that are still on their way
  // through a path.
  if (config_.role == SimStationConfig::Role::kListener) {
    LogUnproto(f);
    return;
  }
  // While repeats are still due, the frame is meant for the next digipeater and for nobody else,
  // not even for its destination.
  if (!f.FullyRepeated()) {
    if (config_.role != SimStationConfig::Role::kDigipeater) return;
    Ax25Address& next = f.digipeaters[static_cast<std::size_t>(f.NextDigipeater())];
    // Only the next entry of the path is compared, which keeps the digipeaters in order. The test
    // for an empty alias keeps an unset one from matching.
    if (next.SameStation(config_.call) || (!config_.alias.call.empty() && next.SameStation(config_.alias))) {
      next = config_.call;  // an alias is replaced by the real call, as digipeaters do
      next.bit7 = true;
      Transmit(f);
    }
    return;
  }
  // A receiver that misses frames now and then, while the other stations
  // on the channel (a monitor among them) still hear them: the sender
  // has to send them again.
  if (config_.missEvery > 0 && f.destination.SameStation(config_.call) &&
      ++addressed_ % static_cast<std::uint64_t>(config_.missEvery) == 0)
    return;
  // Open sessions come first, so a connect request repeated by the same caller reaches its own
  // link and does not open a second session.
  for (auto& s : sessions_) {
    if (s->link->Matches(f)) {
      s->link->Receive(f);
      return;
    }
  }
  if (!f.destination.SameStation(config_.call) || !f.IsCommand() || f.Type() == FrameType::kUI) return;
  // A mailbox holds up to eight sessions, counting finished ones not yet removed. The ninth caller
  // falls through to the DM answer below.
  if (f.Type() == FrameType::kSABM && Mailbox() && sessions_.size() < 8) {
    NewSession()->link->Accept(f);
    return;
  }
  // Without a link the station answers DM, so that the sender does not wait in vain. Other
  // commands are ignored unless they ask for a reply with the poll bit.
  if (f.Type() == FrameType::kSABM || f.Type() == FrameType::kDISC || f.PollFinal()) {
    Ax25Frame dm;
    dm.destination = f.source;
    dm.source = config_.call;
    // The answer takes the path backwards: a frame that came via A,B returns via B,A. The repeated
    // marks are cleared, or the digipeaters would take their work as done.
    dm.digipeaters.assign(f.digipeaters.rbegin(), f.digipeaters.rend());
    for (Ax25Address& d : dm.digipeaters) d.bit7 = false;
    dm.SetCommand(false);
    dm.control = ControlU(FrameType::kDM, f.PollFinal());
    Transmit(dm);
  }
}

// "N0CALL>BEACON,DB0XYZ*: text" for every UI frame: the digipeaters that
// have repeated it marked "*", a CR in the text shown as "|", any other
// control character as ".".
void SimStation::LogUnproto(const Ax25Frame& f) {
  if (f.Type() != FrameType::kUI || !config_.writeLog) return;
  std::string line = f.source.Text() + ">" + f.destination.Text();
  for (const Ax25Address& d : f.digipeaters) line += "," + d.Text() + (d.bit7 ? "*" : "");
  line += ": ";
  // Bytes of 128 and above are passed on unchanged.
  for (std::uint8_t b : f.info) line.push_back(b == '\r' ? '|' : b < 32 ? '.' : static_cast<char>(b));
  config_.writeLog(line);
}

void SimStation::OnLine(Session& s, const std::string& line) {
  switch (config_.role) {
    case SimStationConfig::Role::kMailbox:
      MailboxCommand(s, line);
      break;
    case SimStationConfig::Role::kPwMailbox:
      LoginLine(s, line);
      break;
    case SimStationConfig::Role::kFile:
      // For the file role step 1 waits for the receiver's answer, 2 sends and 3 is finished. A
      // second "#OK#" therefore does not start the file again, while "#ABORT#" counts in any step.
      if (s.step == 1 && line.find("#OK#") != std::string::npos) {
        s.step = 2;
        SendFileData(s);
      } else if (line.find("#ABORT#") != std::string::npos) {
        s.step = 3;
        s.link->Disconnect();
      }
      break;
    case SimStationConfig::Role::kChat:
      // An answer makes the next line come sooner.
      if (s.nextAt > NowMs() + 3000) s.nextAt = NowMs() + 3000;
      break;
    default:
      break;
  }
}

void SimStation::MailboxCommand(Session& s, const std::string& raw) {
  std::string line = Upper(raw);
  while (!line.empty() && line.front() == ' ') line.erase(line.begin());
  // Without a space, find gives npos and the whole line is the word. Only a line of spaces leaves
  // it empty here, since the session drops empty lines.
  std::string word = line.substr(0, line.find(' '));
  std::string prompt = "\r" + config_.call.Text() + "> ";
  if (word.empty()) {
    Say(s, prompt);
  } else if (word == "H" || word == "HELP" || word == "?") {
    Say(s, "Commands: L(ist), R(ead) n, I(nfo), B(ye)" + prompt);
  } else if (word == "L" || word == "LIST") {
    std::string out = "Nr  Subject\r";
    for (int i = 0; i < kMessageCount; ++i) out += std::to_string(i + 1) + "   " + kMessages[i][0] + "\r";
    // The list already ends with a CR, so the one that starts the prompt is left out.
    Say(s, out + prompt.substr(1));
  } else if (word == "R" || word == "READ") {
    // Reads the number behind the word: "R 2" gives 2. A missing number gives 0 and is refused,
    // while "R2" is one word and never gets here.
    int n = std::atoi(line.c_str() + word.size());
    if (n < 1 || n > kMessageCount) {
      Say(s, "No such message." + prompt);
    } else {
      Say(s, std::string("Subject: ") + kMessages[n - 1][0] + "\r" + kMessages[n - 1][1] + prompt);
    }
  } else if (word == "I" || word == "INFO") {
    Say(s, config_.call.Text() + ": simulated mailbox of the QX TNC emulator." + prompt);
  } else if (word == "B" || word == "BYE" || word == "Q" || word == "QUIT") {
    Say(s, "73, see you again.\r");
    s.link->Disconnect();
  } else {
    Say(s, "Unknown command, H for help." + prompt);
  }
}

// The mailbox's commands only behind the login.
void SimStation::LoginLine(Session& s, const std::string& line) {
  if (!s.login || s.login->state() == PasswordLogin::State::kFailed) return;  // not greeted yet, or on its way out
  if (s.login->state() == PasswordLogin::State::kIn) {
    MailboxCommand(s, line);
    return;
  }
  // Line() moves the login on, so the state has to be read again after it.
  const std::string answer = s.login->Line(line);
  if (s.login->state() == PasswordLogin::State::kIn) {
    Say(s, answer + config_.call.Text() + "> ");
  } else {
    Say(s, answer);
    if (s.login->state() == PasswordLogin::State::kFailed) s.link->Disconnect();
  }
}

// The star is looked up at each call, so a changed home call is used from the next run on. One
// call at a time: while any session is not done, no new one is opened.
void SimStation::StartCall() {
  std::string target = config_.target == "*" ? channel_->HomeCall() : config_.target;
  Ax25Address dest;
  if (target.empty() || !ParseCall(target, &dest)) return;  // nobody to call yet
  for (auto& s : sessions_) {
    if (!s->done) return;  // still busy with the last call
  }
  Session* s = NewSession();
  s->link->Connect(config_.call, dest, config_.path);
}

// A done session can stay in the list until its link is free, so those are passed over.
SimStation::Session* SimStation::Current() {
  for (auto& s : sessions_) {
    if (!s->done) return s.get();
  }
  return nullptr;
}

void SimStation::StartDialogue(std::int64_t now) {
  if (!dialogue_) {
    // There is no dialogue to run, so the timer is switched off for good.
    nextRun_ = -1;
    return;
  }
  if (dialogue_->Active() || Current() != nullptr) return;  // still busy with the last run
  if (config_.target == "*" && channel_->HomeCall().empty()) {
    // Replaces the time Service has just set, which is -1 for a dialogue without "every".
    nextRun_ = now + 5000;  // the TNC has no call yet: a run set for once must not be lost
    return;
  }
  dialogue_->Start(now);
}

// An empty result tells the runner that no call was made; otherwise it gets the call that was
// dialled. The session is opened only once the target is known to be usable.
std::string SimStation::DialogueCall() {
  std::string target = config_.target == "*" ? channel_->HomeCall() : config_.target;
  Ax25Address dest;
  if (target.empty() || !ParseCall(target, &dest)) return "";
  NewSession()->link->Connect(config_.call, dest, config_.path);
  return dest.Text();
}

void SimStation::CallerStep(Session& s) {
  // Each step is due once. A case that wants another turn must set nextAt again.
  s.nextAt = -1;
  switch (config_.role) {
    case SimStationConfig::Role::kChat: {
      // "Hello!|How are you?|73" makes three lines, sent in steps 0 to 2. The turn after the last
      // line finds none left and disconnects.
      std::vector<std::string> lines = SplitBar(config_.text.empty() ? "Hello from " + config_.call.Text() + "!|73" : config_.text);
      if (s.step < static_cast<int>(lines.size())) {
        Say(s, lines[static_cast<std::size_t>(s.step++)] + "\r");
        s.nextAt = NowMs() + 15000;
      } else {
        s.link->Disconnect();
      }
      break;
    }
    case SimStationConfig::Role::kFile:
      // The two-minute timer can also fire after the receiver has answered; step is then 2 or 3
      // and nothing happens.
      if (s.step == 0) {
        // A fixed file time keeps runs repeatable.
        Say(s, "#BIN#" + std::to_string(config_.fileSize) + "#$5A2C6B20?#" + config_.fileName + "\r");
        s.step = 1;
        s.nextAt = NowMs() + 120000;  // no answer: give up
      } else if (s.step == 1) {
        s.link->Disconnect();
      }
      break;
    case SimStationConfig::Role::kSevenPlus:
      SendSevenPlus(s);
      break;
    default:
      break;
  }
}

void SimStation::SendFileData(Session& s) {
  s.step = 2;
  FeedFile(s);
}

// The file is made piece by piece as the link's window takes it, so the
// station holds a few frames of it whatever its size.
void SimStation::FeedFile(Session& s) {
  // Service calls this for every session, so other roles and steps must fall out here.
  if (config_.role != SimStationConfig::Role::kFile || s.step != 2) return;
  const std::size_t size = static_cast<std::size_t>(std::max(0, config_.fileSize));
  // A new piece is made only when the link has nothing left unsent. With a size of 450 the pieces
  // are 200, 200 and 50 bytes.
  while (s.fileSent < size && s.link->state() == Ax25Link::State::kConnected && s.link->Unsent() == 0) {
    Bytes part(std::min<std::size_t>(200, size - s.fileSent));
    for (std::uint8_t& b : part) {
      s.fileRandom = s.fileRandom * 1103515245u + 12345u;
      b = static_cast<std::uint8_t>(s.fileRandom >> 23);
    }
    s.fileSent += part.size();
    s.link->Send(part);
  }
  // Step 3 keeps later calls from disconnecting again. A size of 0 gets here without sending
  // anything.
  if (s.fileSent >= size) {
    s.step = 3;
    s.link->Disconnect();  // goes once everything is acknowledged
  }
}

void SimStation::SendSevenPlus(Session& s) {
  const int lines = 8;
  // The base name loses its extension and is cut to eight characters. With ".7PL" it then fills at
  // most the twelve columns of the name field, so the columns after it do not shift.
  std::string name = config_.fileName.substr(0, config_.fileName.find('.'));
  std::string base = Upper(name).substr(0, 8);
  char head[96];
  // Columns the receivers read: part at 9..11, name at 20..31, line count at 46..48 (hex).
  std::snprintf(head, sizeof head, " go_7+. 001 of 001 %-12s %7d %-5s%03X (7PLUS v2.1) ", (base + ".7PL").c_str(),
                lines * 62, "", lines);
  std::string text = std::string(head) + "\r";
  // The fixed start value gives the same lines in every run.
  std::uint32_t x = 7;
  for (int l = 0; l < lines; ++l) {
    std::string row;
    for (int c = 0; c < 64; ++c) {
      x = x * 1103515245u + 12345u;
      // The size less one leaves out the null that ends the string.
      row.push_back(kSevenPlusAlphabet[(x >> 16) % (sizeof kSevenPlusAlphabet - 1)]);
    }
    text += row + "\r";
  }
  text += " stop_7+. (" + base + ".7PL/01FF)\r";
  Say(s, text);
  s.link->Disconnect();
}

void SimStation::Service() {
  std::int64_t now = NowMs();
  if (nextRun_ >= 0 && now >= nextRun_) {
    // Set before the run starts, so that StartDialogue can still change it. Counting from now, not
    // from the planned time, keeps a late call from bringing several runs in a row.
    nextRun_ = config_.everyMinutes > 0 ? now + config_.everyMinutes * 60000LL : -1;
    if (config_.role == SimStationConfig::Role::kBeacon) {
      Ax25Frame f;
      f.destination = config_.destination;
      f.source = config_.call;
      // A beacon needs no session: it is a single UI frame sent straight to the radio.
      f.digipeaters = config_.path;
      f.SetCommand(true);
      f.control = ControlU(FrameType::kUI, false);
      std::string text = config_.text.empty() ? config_.call.Text() : config_.text;
      f.info.assign(text.begin(), text.end());
      Transmit(f);
    } else if (config_.role == SimStationConfig::Role::kDialogue) {
      StartDialogue(now);
    } else {
      StartCall();
    }
  }
  for (auto& s : sessions_) {
    // The link goes first, as its work may make room for the next piece of a file.
    s->link->Service();
    FeedFile(*s);
    if (!s->done && s->nextAt >= 0 && now >= s->nextAt) CallerStep(*s);
  }
  // After the links, so that what they reported is acted on at once.
  if (dialogue_) dialogue_->Run(now);
  // Done alone is not enough, since the link may still have work to finish. Removal waits until
  // the loop above is over, because erasing would upset its iterators.
  sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                 [](const std::unique_ptr<Session>& s) { return s->done && s->link->Free(); }),
                  sessions_.end());
}

std::size_t SimStation::QueuedBytes() const {
  std::size_t n = 0;
  for (const auto& s : sessions_) n += s->link->QueuedBytes();
  return n;
}

// Gives the earliest time at which Service has work, or a negative value for none. Negative times
// are skipped: -1, 500 and 300 give 300. The nextAt of a done session is left out, because Service
// would not act on it and the caller would wake for nothing.
std::int64_t SimStation::NextDeadlineMs() const {
  std::int64_t next = nextRun_;
  if (dialogue_) {
    std::int64_t t = dialogue_->NextDeadlineMs();
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  for (const auto& s : sessions_) {
    for (std::int64_t t : {s->link->NextDeadlineMs(), s->done ? -1 : s->nextAt}) {
      if (t >= 0 && (next < 0 || t < next)) next = t;
    }
  }
  return next;
}

}  // namespace qx::emulator
