#include "emulator/sim_dialogue.h"

#include <cctype>
#include <charconv>

namespace qx::emulator {

namespace {

using Kind = DialogueStep::Kind;

enum class Text { kNone, kOptional, kRequired };

struct StepWord {
  const char* word;
  Kind kind;
  bool seconds;
  Text text;
};
const StepWord kWords[] = {
    {"send", Kind::kSend, false, Text::kOptional},
    {"sendraw", Kind::kSendRaw, false, Text::kRequired},
    {"expect", Kind::kExpect, true, Text::kRequired},
    {"never", Kind::kNever, true, Text::kRequired},
    {"wait", Kind::kWait, true, Text::kNone},
    {"disconnect", Kind::kDisconnect, false, Text::kNone},
    {"connect", Kind::kConnect, false, Text::kNone},
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// How long a peer may take to end a link before it is pressed harder.
constexpr std::int64_t kEndingPatienceMs = 30000;
constexpr std::size_t kGotShown = 200;

}  // namespace

bool ParseDialogue(const std::vector<std::string>& lines, std::vector<DialogueStep>* out, std::string* error) {
  out->clear();
  std::vector<DialogueStep> steps;
  if (lines.size() > kDialogueMaxLines) {
    *error = "line " + std::to_string(kDialogueMaxLines + 1) + ": more than " + std::to_string(kDialogueMaxLines) +
             " lines";
    return false;
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string fail = "line " + std::to_string(n + 1) + ": ";
    const std::string& raw = lines[n];
    if (raw.size() > kDialogueMaxLineLength) {
      *error = fail + "longer than " + std::to_string(kDialogueMaxLineLength) + " characters";
      return false;
    }
    if (raw.find_first_of("\r\n") != std::string::npos) {
      *error = fail + "a line end inside the line";
      return false;
    }
    std::size_t i = 0;
    while (i < raw.size() && Blank(raw[i])) ++i;
    if (i == raw.size() || raw[i] == '#') continue;
    std::size_t j = i;
    while (j < raw.size() && !Blank(raw[j])) ++j;
    const std::string given = raw.substr(i, j - i);
    const std::string word = Lower(given);
    const StepWord* w = nullptr;
    for (const StepWord& candidate : kWords) {
      if (word == candidate.word) w = &candidate;
    }
    if (w == nullptr) {
      *error = fail + "unknown step \"" + given + "\"";
      return false;
    }
    DialogueStep step;
    step.kind = w->kind;
    step.line = static_cast<int>(n + 1);
    i = j;
    if (w->seconds) {
      std::size_t k = i;
      while (k < raw.size() && Blank(raw[k])) ++k;
      int v = -1;
      auto [p, ec] = std::from_chars(raw.data() + k, raw.data() + raw.size(), v);
      const std::size_t end = static_cast<std::size_t>(p - raw.data());
      if (ec != std::errc() || (end < raw.size() && !Blank(raw[end])) || v < 0 || v > kDialogueMaxSeconds) {
        *error = fail + "\"" + w->word + "\" wants a number of seconds (0.." + std::to_string(kDialogueMaxSeconds) + ")";
        return false;
      }
      step.seconds = v;
      i = end;
    }
    // raw[i] is the blank after the word or the seconds, if anything follows.
    std::string text = i < raw.size() ? raw.substr(i + 1) : std::string();
    if (w->text == Text::kNone) {
      for (char c : text) {
        if (!Blank(c)) {
          *error = fail + "\"" + w->word + "\" takes nothing more";
          return false;
        }
      }
      text.clear();
    } else if (w->text == Text::kRequired && text.empty()) {
      *error = fail + "\"" + w->word + "\" wants a text";
      return false;
    }
    step.text = std::move(text);
    steps.push_back(std::move(step));
  }
  if (steps.empty()) {
    *error = "no steps in the dialogue";
    return false;
  }
  *out = std::move(steps);
  return true;
}

// In the order of DialogueStep::Kind.
const DialogueRunner::Handler DialogueRunner::kHandlers[] = {
    &DialogueRunner::Send, &DialogueRunner::Send,       &DialogueRunner::Expect,  &DialogueRunner::Never,
    &DialogueRunner::Wait, &DialogueRunner::Disconnect, &DialogueRunner::Connect,
};

DialogueRunner::DialogueRunner(std::vector<DialogueStep> steps, Hooks hooks) : hooks_(std::move(hooks)) {
  DialogueStep call;
  call.kind = Kind::kConnect;
  steps_.push_back(call);
  steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

void DialogueRunner::Start(std::int64_t now) {
  active_ = true;
  index_ = 0;
  passed_ = failed_ = 0;
  begun_ = false;
  deadline_ = -1;
  Run(now);
}

void DialogueRunner::Stop() {
  if (!active_) return;
  const int line = steps_[index_].line;
  Fail(line == 0 ? std::string("stopped before the call") : "stopped at line " + std::to_string(line));
  Log("done passed=" + std::to_string(passed_) + " failed=" + std::to_string(failed_));
  active_ = false;
}

void DialogueRunner::Received(const Bytes& data) {
  received_.append(data.begin(), data.end());
  if (received_.size() > kKeep) received_.erase(0, received_.size() - kKeep);
}

void DialogueRunner::Connected() {
  if (link_ == Link::kCalling) link_ = Link::kUp;
}

void DialogueRunner::Down(LinkEvent event) {
  if (link_ == Link::kDown) return;
  // Ending a link that was asked to end is no drop; a failed call is one.
  dropped_ = link_ != Link::kEnding;
  reported_ = false;
  link_ = Link::kDown;
  orderly_ = event == LinkEvent::kDisconnected;
  downWhy_ = orderly_ ? "disconnected" : event == LinkEvent::kBusy ? "busy" : "link failure";
}

void DialogueRunner::Run(std::int64_t now) {
  while (active_) {
    if (index_ >= steps_.size()) {
      Finish();
      return;
    }
    const DialogueStep& step = steps_[index_];
    if (!(this->*kHandlers[static_cast<int>(step.kind)])(step, now)) return;
    ++index_;
    begun_ = false;
    deadline_ = -1;
  }
}

bool DialogueRunner::Begin() {
  if (begun_) return false;
  begun_ = true;
  upAtBegin_ = link_ == Link::kUp;
  dialed_ = false;
  return true;
}

// A step that needs the link finds it down. Unasked, that ends the run: what
// follows would only pile up failures of the same cause.
bool DialogueRunner::NotConnected(const DialogueStep& step, const std::string& what) {
  if (dropped_) {
    if (!reported_) Fail("link down (" + downWhy_ + ") before line " + std::to_string(step.line));
    Finish();
    return false;
  }
  Fail(what + " (not connected)");
  return true;
}

bool DialogueRunner::Send(const DialogueStep& step, std::int64_t) {
  const std::string what = (step.kind == Kind::kSend ? "send " : "sendraw ") + step.text;
  if (link_ != Link::kUp) return NotConnected(step, what);
  hooks_.send(step.kind == Kind::kSend ? step.text + "\r" : step.text);
  Log(what);
  return true;
}

bool DialogueRunner::Expect(const DialogueStep& step, std::int64_t now) {
  const std::string what = "expect " + step.text;
  if (Begin()) deadline_ = now + step.seconds * 1000LL;
  std::size_t at = received_.find(step.text);
  if (at != std::string::npos) {
    received_.erase(0, at + step.text.size());
    Pass(what);
    return true;
  }
  if (link_ != Link::kUp && !upAtBegin_) return NotConnected(step, what);
  if (link_ != Link::kUp || now >= deadline_) {
    Fail(what + " (got: " + Got() + ")");
    return true;
  }
  return false;
}

bool DialogueRunner::Never(const DialogueStep& step, std::int64_t now) {
  const std::string what = "never " + step.text;
  if (Begin()) deadline_ = now + step.seconds * 1000LL;
  if (received_.find(step.text) != std::string::npos) {
    Fail(what + " (got: " + Got() + ")");
    return true;
  }
  if (link_ != Link::kUp && !upAtBegin_) return NotConnected(step, what);
  // A link that went down brings nothing more.
  if (link_ != Link::kUp || now >= deadline_) {
    Pass(what);
    return true;
  }
  return false;
}

bool DialogueRunner::Wait(const DialogueStep& step, std::int64_t now) {
  if (Begin()) deadline_ = now + step.seconds * 1000LL;
  if (now < deadline_) return false;
  Log("wait " + std::to_string(step.seconds));
  return true;
}

// While a link is being ended: press harder when the peer takes too long
// (the link sends DISC at once, then gives the link up by itself).
void DialogueRunner::Ending(std::int64_t now) {
  if (link_ != Link::kEnding) {
    if (link_ == Link::kDown) return;
    link_ = Link::kEnding;
    deadline_ = now + kEndingPatienceMs;
    hooks_.disconnect();
  } else if (now >= deadline_) {
    deadline_ = now + kEndingPatienceMs;
    hooks_.disconnect();
  }
}

bool DialogueRunner::Disconnect(const DialogueStep&, std::int64_t now) {
  Begin();
  Ending(now);
  if (link_ != Link::kDown) return false;
  // The peer ending the link first does what was asked; a failed link does
  // not, unless its failure is counted already.
  if (orderly_ || reported_) {
    Pass("disconnect");
  } else {
    Fail("disconnect (" + downWhy_ + ")");
  }
  dropped_ = false;
  return true;
}

bool DialogueRunner::Connect(const DialogueStep&, std::int64_t now) {
  Begin();
  if (!dialed_) {
    Ending(now);  // a session still open ends first
    if (link_ != Link::kDown) return false;
    dialed_ = true;
    deadline_ = -1;
    received_.clear();  // a new session starts with nothing seen
    link_ = Link::kCalling;
    peer_ = hooks_.connect();
    if (peer_.empty()) {
      link_ = Link::kDown;
      dropped_ = reported_ = true;
      orderly_ = false;
      downWhy_ = "nobody to call";
      Fail("connect (nobody to call)");
      return true;
    }
  }
  if (link_ == Link::kCalling) return false;
  if (link_ == Link::kUp) {
    dropped_ = false;
    Pass("connect " + peer_);
  } else {
    reported_ = true;
    Fail("connect " + peer_ + " (" + downWhy_ + ")");
  }
  return true;
}

void DialogueRunner::Finish() {
  Log("done passed=" + std::to_string(passed_) + " failed=" + std::to_string(failed_));
  active_ = false;
  deadline_ = -1;
  // The caller leaves; the link ends in its own time.
  if (link_ == Link::kUp || link_ == Link::kCalling) {
    link_ = Link::kEnding;
    hooks_.disconnect();
  }
}

void DialogueRunner::Pass(const std::string& what) {
  ++passed_;
  Log("pass " + what);
}

void DialogueRunner::Fail(const std::string& what) {
  ++failed_;
  Log("FAIL " + what);
}

void DialogueRunner::Log(const std::string& line) {
  if (hooks_.log) hooks_.log(line);
}

// The end of what was received, readable on one log line.
std::string DialogueRunner::Got() const {
  std::string out = received_.substr(received_.size() > kGotShown ? received_.size() - kGotShown : 0);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') c = '|';
    else if ((u < 0x20 && c != '\t') || u == 0x7F) c = '.';
  }
  return out;
}

}  // namespace qx::emulator
