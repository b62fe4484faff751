/*
 * Parses the text of a dialogue into steps and plays them against a station, counting and logging
 * passes and failures. The link's reports (Received, Connected, Down) only record text and link
 * state; Run() then polls the current step's handler, which returns false while it waits and true
 * once it is decided. Steps share received_, the text not yet matched, and a successful expect
 * removes text up to the end of its match. During a download the file's bytes bypass that text and
 * collect in in_ until Run() writes them. The caller has to call Run() after each report and again
 * when NextDeadlineMs() is reached, or a waiting step stays undecided.
 */
#include "emulator/sim_dialogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "emulator/autobin.h"

namespace qx::emulator {

namespace {

using Kind = DialogueStep::Kind;

// What follows the word and the seconds.
enum class Text { kNone, kOptional, kRequired, kFile, kFileOptions };

// One row of the step grammar: `seconds` says that a number must follow the word, `text` what may
// follow after that.
struct StepWord {
  const char* word;
  Kind kind;
  bool seconds;
  Text text;
};
// Searched by word, so the order of the rows is free, unlike that of kHandlers.
const StepWord kWords[] = {
    {"send", Kind::kSend, false, Text::kOptional},
    {"sendraw", Kind::kSendRaw, false, Text::kRequired},
    {"expect", Kind::kExpect, true, Text::kRequired},
    {"never", Kind::kNever, true, Text::kRequired},
    {"wait", Kind::kWait, true, Text::kNone},
    {"disconnect", Kind::kDisconnect, false, Text::kNone},
    {"connect", Kind::kConnect, false, Text::kNone},
    {"upload", Kind::kUpload, true, Text::kFileOptions},
    {"refused", Kind::kRefused, true, Text::kFileOptions},
    {"download", Kind::kDownload, true, Text::kFile},
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 0x7F have where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && Blank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !Blank(text[j])) ++j;
    // Trailing blanks leave j equal to i, and no empty word is stored.
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// The file and, for an upload, "crc" and "as NAME"; why not, or "".
std::string FileArguments(const StepWord& w, const std::string& text, DialogueStep* step) {
  const std::vector<std::string> words = Words(text);
  const std::string quoted = std::string("\"") + w.word + "\"";
  if (words.empty()) return quoted + " wants a file name";
  if (!PlainFileName(words[0])) return quoted + ": \"" + words[0] + "\" is not a plain file name";
  step->file = words[0];
  // Options come in either order: "UP.BIN as X.BIN crc" sets the file, takes X.BIN through the ++k
  // below, then finds crc at k = 3. A repeated option fails its "not yet set" test and ends in the
  // last branch.
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string option = Lower(words[k]);
    if (w.text != Text::kFileOptions) return quoted + " takes nothing after the file";
    if (option == "crc" && !step->crc) {
      step->crc = true;
    } else if (option == "as" && step->as.empty()) {
      if (k + 1 == words.size()) return "\"as\" wants a name";
      // Kept as given, without the plain-name check, because a refused step may have to offer a
      // name such as "../X.BIN".
      step->as = words[++k];
    } else {
      return quoted + ": \"" + words[k] + "\" is neither \"crc\" nor \"as NAME\" (each once)";
    }
  }
  return "";
}

// A name, line or text from the station, readable on one log line.
std::string Readable(std::string text) {
  for (char& c : text) {
    // Unsigned, so that bytes from 0x80 up are not taken for control characters; they pass
    // unchanged, as does a tab. "A\r\nB" becomes "A||B".
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') c = '|';
    else if ((u < 0x20 && c != '\t') || u == 0x7F) c = '.';
  }
  return text;
}

// TakeAnswer() returns a pointer into these, so they have to stay string literals, which end in
// NUL and live as long as the program.
constexpr std::string_view kAnswers[] = {"#OK#", "#NO#", "#ABORT#"};
// A "#BIN#" line longer than this without its CR is no header.
constexpr std::size_t kHeaderMax = 1024;

// How long a peer may take to end a link before it is pressed harder.
constexpr std::int64_t kEndingPatienceMs = 30000;
// Limits how much station text a failure line quotes, both for Got() and for a bad header.
constexpr std::size_t kGotShown = 200;

}  // namespace

// A colon is refused like the two slashes, since on Windows it can mark a drive. Only the exact
// names "." and ".." are refused; "..X" passes.
bool PlainFileName(const std::string& s) {
  return !s.empty() && s.size() <= 64 && s.find_first_of("\\/:") == std::string::npos && s != "." && s != "..";
}

bool ParseDialogue(const std::vector<std::string>& lines, std::vector<DialogueStep>* out, std::string* error) {
  // Cleared first and filled only after the last line is accepted, so a failed parse leaves `out`
  // empty.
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
    // An embedded CR would let one send step put out more than one command line, and would break
    // up the log.
    if (raw.find_first_of("\r\n") != std::string::npos) {
      *error = fail + "a line end inside the line";
      return false;
    }
    std::size_t i = 0;
    while (i < raw.size() && Blank(raw[i])) ++i;
    // Skipped lines still count, so step.line matches the file. "#" starts a comment only as the
    // first character that is not blank: "send #1" sends "#1".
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
      // from_chars reports both a missing number and one too large for an int through ec. The test
      // on raw[end] refuses "10x", where the number would otherwise end early and be accepted as
      // 10.
      if (ec != std::errc() || (end < raw.size() && !Blank(raw[end])) || v < 0 || v > kDialogueMaxSeconds) {
        *error = fail + "\"" + w->word + "\" wants a number of seconds (0.." + std::to_string(kDialogueMaxSeconds) + ")";
        return false;
      }
      step.seconds = v;
      // For "expect 10 Welcome" the word ends at 6, the number at 9, and the text starts at 10.
      // With two blanks after the number, the second one belongs to the text.
      i = end;
    }
    // raw[i] is the blank after the word or the seconds, if anything follows.
    std::string text = i < raw.size() ? raw.substr(i + 1) : std::string();
    // Trailing blanks are let through here, anything else is an error.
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
    } else if (w->text == Text::kFile || w->text == Text::kFileOptions) {
      // The arguments go into step.file, step.as and step.crc, so the text is cleared afterwards.
      // step.data stays unset here: the file itself is not opened by the parser.
      const std::string why = FileArguments(*w, text, &step);
      if (!why.empty()) {
        *error = fail + why;
        return false;
      }
      text.clear();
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
    &DialogueRunner::Wait, &DialogueRunner::Disconnect, &DialogueRunner::Connect, &DialogueRunner::Upload,
    &DialogueRunner::Upload, &DialogueRunner::Download,
};

DialogueRunner::DialogueRunner(std::vector<DialogueStep> steps, Hooks hooks) : hooks_(std::move(hooks)) {
  DialogueStep call;
  call.kind = Kind::kConnect;
  steps_.push_back(call);
  steps_.insert(steps_.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
}

// Resets the run but not the link state or the received text: the connect step that comes first
// ends a link still open and clears the text.
void DialogueRunner::Start(std::int64_t now) {
  active_ = true;
  index_ = 0;
  passed_ = failed_ = 0;
  begun_ = false;
  deadline_ = -1;
  in_ = Incoming{};
  Run(now);
}

// Counts the interrupted step as one failure and logs the totals. The link is left as it is; no
// disconnect is asked for here.
void DialogueRunner::Stop() {
  if (!active_) return;
  // Between calls of Run() an active run is waiting on a step, because Run() finishes it when the
  // steps run out, so index_ is in range.
  const int line = steps_[index_].line;
  Fail(line == 0 ? std::string("stopped before the call") : "stopped at line " + std::to_string(line));
  Log("done passed=" + std::to_string(passed_) + " failed=" + std::to_string(failed_));
  active_ = false;
}

// Splits the data: up to in_.toCome bytes belong to the download, the rest is text. With 200 bytes
// to come, a block of 256 gives 200 to the file and 56 to received_.
void DialogueRunner::Received(const Bytes& data) {
  // A download's bytes are no text to match.
  const auto file = static_cast<std::size_t>(std::min<std::uint64_t>(in_.toCome, data.size()));
  in_.bytes.append(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(file));
  in_.toCome -= file;
  received_.append(data.begin() + static_cast<std::ptrdiff_t>(file), data.end());
  // Dropping text from the front moves mark_ by the same amount. At 65636 bytes the cut is 100, so
  // a mark of 150 becomes 50 and one of 60 becomes 0.
  if (received_.size() > kKeep) {
    const std::size_t cut = received_.size() - kKeep;
    received_.erase(0, cut);
    mark_ = mark_ > cut ? mark_ - cut : 0;
  }
}

void DialogueRunner::Connected() {
  // Only a call under way can come up; a late report for a link that is already being ended
  // changes nothing.
  if (link_ == Link::kCalling) link_ = Link::kUp;
}

void DialogueRunner::Down(LinkEvent event) {
  // A second report for the same link would otherwise turn an end that was asked for into a drop.
  if (link_ == Link::kDown) return;
  // Ending a link that was asked to end is no drop; a failed call is one.
  dropped_ = link_ != Link::kEnding;
  // A new drop has not been logged yet. Connect() sets this again when it logs the failed call
  // itself.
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
    // False means that the step waits, or that NotConnected() has finished the run; both leave the
    // loop.
    if (!(this->*kHandlers[static_cast<int>(step.kind)])(step, now)) return;
    ++index_;
    begun_ = false;
    deadline_ = -1;
    // Discards the download's state. With toCome back at 0, bytes that still arrive after a failed
    // download count as text again.
    in_ = Incoming{};
  }
}

// True only on the first poll of a step, when the handler sets its deadline or sends its header.
// upAtBegin_ lets a step tell a link lost while it waited from one that was down before it
// started.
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
    // Logged unless the failed call has been counted already, so one cause gives one failure.
    if (!reported_) Fail("link down (" + downWhy_ + ") before line " + std::to_string(step.line));
    Finish();
    return false;
  }
  // After a disconnect that was asked for, only this step fails and the run goes on.
  Fail(what + " (not connected)");
  return true;
}

bool DialogueRunner::Send(const DialogueStep& step, std::int64_t) {
  const std::string what = (step.kind == Kind::kSend ? "send " : "sendraw ") + step.text;
  if (link_ != Link::kUp) return NotConnected(step, what);
  hooks_.send(step.kind == Kind::kSend ? step.text + "\r" : step.text);
  // Only logged: sending is no check and does not change the totals.
  Log(what);
  return true;
}

bool DialogueRunner::Expect(const DialogueStep& step, std::int64_t now) {
  const std::string what = "expect " + step.text;
  if (Begin()) deadline_ = now + step.seconds * 1000LL;
  // The text is searched before the link and the deadline are looked at, so a match that has
  // already arrived counts even if the link is down or the time is up by now.
  std::size_t at = received_.find(step.text);
  if (at != std::string::npos) {
    // Removes the match and everything before it: after "Hello Welcome\rMenu" and "expect
    // Welcome", "\rMenu" is left for the next step.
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
  // Text left over from before this step counts too. Nothing is removed, so a later expect still
  // sees it.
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
  // With 0 seconds the deadline is now, and the step ends in the same poll.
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
    // Set before the hook is called, so that a Down() reported from inside it counts as asked for
    // and is not overwritten afterwards.
    link_ = Link::kEnding;
    deadline_ = now + kEndingPatienceMs;
    hooks_.disconnect();
  } else if (now >= deadline_) {
    // Renewed, so the request is repeated every 30 s while the link stays up and the step is
    // polled. If a new run finds the last run's link still ending, deadline_ is -1 and the request
    // is repeated at once.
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
  // The link is now down on purpose, so a following send fails alone instead of ending the run.
  dropped_ = false;
  return true;
}

bool DialogueRunner::Connect(const DialogueStep&, std::int64_t now) {
  Begin();
  // dialed_ separates the two meanings of a link that is down: before dialing it is free for the
  // call, afterwards the call has failed.
  if (!dialed_) {
    Ending(now);  // a session still open ends first
    if (link_ != Link::kDown) return false;
    dialed_ = true;
    // Clears the deadline Ending() may have set. While calling there is no time limit here; the
    // step waits for Connected() or Down().
    deadline_ = -1;
    received_.clear();  // a new session starts with nothing seen
    // Set before the hook, because Connected() is ignored in any other state.
    link_ = Link::kCalling;
    peer_ = hooks_.connect();
    if (peer_.empty()) {
      link_ = Link::kDown;
      // Marked as a drop that is already logged, so the next step that needs the link ends the run
      // without a second failure.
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

// The first of the answers to a header since it went out, taken out of the
// received text (what came before it stays for later expects).
const char* DialogueRunner::TakeAnswer() {
  // npos is the largest value, so the first answer found replaces it, and then only an earlier one
  // does. "busy#NO#\rX" gives "#NO#" and leaves "busyX".
  std::size_t at = std::string::npos;
  std::string_view found;
  for (std::string_view answer : kAnswers) {
    const std::size_t i = received_.find(answer, std::min(mark_, received_.size()));
    if (i < at) at = i, found = answer;
  }
  if (at == std::string::npos) return nullptr;
  std::size_t end = at + found.size();
  if (end < received_.size() && received_[end] == '\r') ++end;
  received_.erase(at, end - at);
  return found.data();
}

bool DialogueRunner::Upload(const DialogueStep& step, std::int64_t now) {
  const bool refusal = step.kind == Kind::kRefused;
  const std::string what = (refusal ? "refused " : "upload ") + step.file + (step.as.empty() ? "" : " as " + step.as);
  if (Begin()) {
    if (link_ != Link::kUp) return NotConnected(step, what);
    // Whoever loads the dialogue has to fill in data after parsing; without it the step fails
    // before anything is sent.
    if (!step.data) {
      Fail(what + " (the file was not read)");
      return true;
    }
    deadline_ = now + step.seconds * 1000LL;
    const std::string& data = *step.data;
    std::optional<std::uint16_t> crc;
    if (step.crc) crc = BinCrc(data);
    // The header goes in a frame of its own, as the bytes do after it.
    hooks_.send(BinHeader(data.size(), step.as.empty() ? step.file : step.as, crc) + "\r");
    // Text that was there before the header cannot be taken for its answer.
    mark_ = received_.size();
  }
  if (const char* answer = TakeAnswer()) {
    const bool ok = std::string_view(answer) == "#OK#";
    if (ok && !refusal) {
      // The pass means that the header was accepted and the bytes were handed to the send hook; no
      // confirmation of the bytes is awaited.
      hooks_.send(*step.data);
      Pass(what + " (" + std::to_string(step.data->size()) + " bytes, crc " + std::to_string(BinCrc(*step.data)) +
           ")");
    } else if (!ok && refusal) {
      Pass(what + " (" + answer + ")");
    } else {
      // A refusal that got "#OK#" sends nothing: the station now waits for bytes.
      Fail(what + " (" + answer + ")");
    }
    return true;
  }
  if (link_ != Link::kUp) {
    Fail(what + " (link down)");
    return true;
  }
  if (now >= deadline_) {
    Fail(what + " (no answer, got: " + Got() + ")");
    return true;
  }
  return false;
}

// The first "#BIN#" line of the received text, taken out of it: the text
// before it stays for later expects, what follows its CR is the file's.
DialogueRunner::Header DialogueRunner::TakeHeader(std::string* line) {
  const std::size_t at = received_.find("#BIN#");
  if (at == std::string::npos) return Header::kNone;
  const std::size_t cr = received_.find('\r', at);
  if (cr == std::string::npos) {
    // The line may still be arriving, so up to kHeaderMax bytes wait for their CR and stay in the
    // text.
    if (received_.size() - at <= kHeaderMax) return Header::kNone;
    *line = received_.substr(at, kHeaderMax);
    received_.erase(at);
    return Header::kBad;
  }
  *line = received_.substr(at, cr - at);
  // Copied before the erase. What follows the CR goes back to the text if the header is refused.
  const std::string rest = received_.substr(cr + 1);
  received_.erase(at);
  BinHeaderFields fields;
  if (line->size() > kHeaderMax || !ParseBinHeader(*line, &fields) || !fields.size) {
    received_ += rest;
    return Header::kBad;
  }
  in_.size = *fields.size;
  if (in_.size > kDownloadMaxBytes) {
    received_ += rest;
    return Header::kTooLarge;
  }
  in_.headerCrc = fields.crc;
  in_.name = fields.name;
  // The same block may hold the start of the file. Of 14 bytes after a header for 10, 10 go to the
  // file and 4 back to the text; of 100 after one for 300, all go to the file and toCome becomes
  // 200.
  const auto file = static_cast<std::size_t>(std::min<std::uint64_t>(in_.size, rest.size()));
  in_.bytes = rest.substr(0, file);
  received_ += rest.substr(file);
  in_.toCome = in_.size - file;
  return Header::kFound;
}

// Writes what has arrived; true once the step is decided by it.
bool DialogueRunner::WriteIncoming(const std::string& what) {
  if (!in_.bytes.empty()) {
    // The CRC so far is passed back in, so the file can be checked block by block.
    in_.crc = BinCrc(in_.bytes, in_.crc);
    in_.got += in_.bytes.size();
    // After a failed write nothing more is written, but the bytes are still counted, so the rest
    // of the file is used up and does not end in the text.
    if (!in_.writeFailed && !in_.write(in_.bytes)) in_.writeFailed = true;
    in_.bytes.clear();
  }
  // A header for 0 bytes is complete at once and leaves the file empty, as it was created.
  if (in_.got < in_.size) return false;
  std::string result = std::to_string(in_.got) + " bytes, crc " + std::to_string(in_.crc);
  const std::string name = ", name " + Readable(in_.name.substr(0, 64));
  if (in_.writeFailed) {
    Fail(what + " (" + result + ", cannot write the file)");
  } else if (in_.headerCrc != 0 && in_.headerCrc != in_.crc) {
    Fail(what + " (" + result + ", the header says " + std::to_string(in_.headerCrc) + name + ")");
  } else {
    Pass(what + " (" + result + name + ")");
  }
  return true;
}

bool DialogueRunner::Download(const DialogueStep& step, std::int64_t now) {
  const std::string what = "download " + step.file;
  if (Begin()) {
    if (link_ != Link::kUp) return NotConnected(step, what);
    // Covers the header and the whole file; arriving bytes do not extend it.
    deadline_ = now + step.seconds * 1000LL;
    // Created at once, so that a failed download never leaves the file of
    // an earlier run behind.
    in_ = Incoming{};
    if (hooks_.create) in_.write = hooks_.create(step.file);
    if (!in_.write) {
      Fail(what + " (cannot create the file)");
      return true;
    }
  }
  // The header is looked for only while the link is up, because it has to be answered.
  if (!in_.started && link_ == Link::kUp) {
    std::string line;
    const Header header = TakeHeader(&line);
    if (header != Header::kNone) hooks_.send(header == Header::kFound ? "#OK#\r" : "#NO#\r");
    if (header == Header::kBad) {
      Fail(what + " (bad header " + Readable(line.substr(0, kGotShown)) + ")");
      return true;
    }
    if (header == Header::kTooLarge) {
      Fail(what + " (" + std::to_string(in_.size) + " bytes, more than " + std::to_string(kDownloadMaxBytes) + ")");
      return true;
    }
    // The code goes straight on to WriteIncoming(), since TakeHeader() may have put the first
    // bytes, or the whole file, into in_.bytes.
    in_.started = header == Header::kFound;
  }
  // Comes before the tests for link and time, so a file that has arrived in full passes even if
  // the link has gone down since.
  if (in_.started && WriteIncoming(what)) return true;
  if (link_ == Link::kUp && now < deadline_) return false;
  const std::string why = link_ != Link::kUp ? "link down" : "time out";
  if (in_.started) {
    Fail(what + " (" + why + " after " + std::to_string(in_.got) + " of " + std::to_string(in_.size) + " bytes)");
  } else {
    Fail(what + " (" + why + ", no header, got: " + Got() + ")");
  }
  return true;
}

void DialogueRunner::Finish() {
  Log("done passed=" + std::to_string(passed_) + " failed=" + std::to_string(failed_));
  // Cleared before the link is asked to end, so a Run() from here on does nothing.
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
  // The log hook may be empty. send, connect and disconnect are called without this test and must
  // be set, as calling an empty std::function throws.
  if (hooks_.log) hooks_.log(line);
}

// The end of what was received, readable on one log line.
std::string DialogueRunner::Got() const {
  // Takes the last 200 bytes, so for 500 received it starts at 300. The text itself is not
  // changed.
  return Readable(received_.substr(received_.size() > kGotShown ? received_.size() - kGotShown : 0));
}

}  // namespace qx::emulator
