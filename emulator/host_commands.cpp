// The host-mode commands: one row per command, one small handler per row.
// Numeric parameters share one handler driven by their row.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "emulator/tnc.h"
#include "emulator/words.h"
#include "platform/clock.h"

namespace qx::emulator {

namespace {

// Works on a copy. The cast to unsigned char is needed because toupper is undefined for negative
// values, which a plain char above 0x7F can be.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only narrows the view, so the result still points into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Succeeds only if the whole trimmed text is one decimal number: "12x" stops before the end and
// fails, "-1" parses, and "+1" fails because from_chars takes no plus sign. A number too big for
// long fails through ec.
bool ParseInt(std::string_view s, long* out) {
  s = Trim(s);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

// "CALL [via] DIGI1 DIGI2 ..." into a destination and a path.
bool ParsePath(std::string_view text, Ax25Address* dest, std::vector<Ax25Address>* path) {
  std::vector<std::string> words = Words(text, " ,\t");
  if (words.empty() || !ParseCall(words[0], dest)) return false;
  path->clear();
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string w = Upper(words[i]);
    // The word is skipped wherever it stands after the destination, so "A via B C" and "A B C"
    // give the same path.
    if (w == "VIA" || w == "V") continue;
    Ax25Address d;
    // A bad or surplus digipeater fails the whole parse, but dest and part of path are written by
    // then. Callers therefore parse into locals and copy them only on success.
    if (!ParseCall(w, &d) || path->size() == kMaxDigipeaters) return false;
    path->push_back(d);
  }
  return true;
}

std::string PathText(const Ax25Address& dest, const std::vector<Ax25Address>& path) {
  std::string s = dest.Text();
  if (!path.empty()) {
    s += " via";
    for (const Ax25Address& d : path) s += " " + d.Text();
  }
  return s;
}

}  // namespace

// Handlers for the rows of kRows, working directly on the Tnc they are given. An Answer starts
// with 0 for done without text, 1 for a text reply to a query, or 2 for an error text. Execute
// checks the channel number before any handler uses it as an index.
struct HostCommands {
  using Answer = Tnc::Answer;
  struct Row;
  using Handler = Answer (*)(Tnc&, int channel, std::string_view args, const Row&);

  // At most one of the three member pointers is set in a row, and it tells Field which parameter
  // block to use. Only Number reads min and max; the other handlers check their own ranges.
  struct Row {
    const char* name;
    Handler handler;
    int TncParams::*field;  // numeric parameters
    int LinkParams::*linkField;
    int RadioParameters::*radioField;
    long min, max;
  };

  static int* Field(Tnc& t, const Row& r) {
    if (r.field) return &(t.params_.*r.field);
    if (r.linkField) return &(t.params_.link.*r.linkField);
    if (r.radioField) return &(t.params_.radio.*r.radioField);
    return nullptr;
  }

  // Without an argument this reports the value, otherwise it sets it. It uses the result of Field
  // unchecked, so each row that names this handler must set one member pointer.
  static Answer Number(Tnc& t, int, std::string_view args, const Row& r) {
    int* field = Field(t, r);
    args = Trim(args);
    if (args.empty()) return {1, std::to_string(*field)};
    long v = 0;
    long max = r.max;
    // The upper limit here is the number of channels, known only at run time, so it replaces the
    // 255 in the table.
    if (r.field == &TncParams::maxIncoming) max = t.channels();
    // The value is stored only after this check, so a refused command leaves the old one in force:
    // "F 16" exceeds the row's 15 and answers "INVALID VALUE: 16".
    if (!ParseInt(args, &v) || v < r.min || v > max) return {2, "INVALID VALUE: " + std::string(args)};
    *field = static_cast<int>(v);
    // Link parameters are read live by the links, but a changed radio parameter has to be passed
    // on.
    if (r.radioField) t.ApplyRadio();
    return {0, ""};
  }

  static Answer FullDuplex(Tnc& t, int, std::string_view args, const Row&) {
    args = Trim(args);
    if (args.empty()) return {1, t.params_.radio.fullDuplex ? "1" : "0"};
    long v = 0;
    if (!ParseInt(args, &v) || v < 0 || v > 1) return {2, "INVALID VALUE: " + std::string(args)};
    t.params_.radio.fullDuplex = v != 0;
    t.ApplyRadio();
    return {0, ""};
  }

  // The command letter is J alone, so "JHOST0" arrives here as "HOST0". Leaving host mode is only
  // flagged, and the command still gets its normal answer.
  static Answer JHost(Tnc& t, int, std::string_view args, const Row&) {
    std::string a = Upper(Trim(args));
    if (a == "HOST") return {1, "1"};
    if (a == "HOST1") return {0, ""};
    if (a == "HOST0") {
      t.leaveHost_ = true;
      return {0, ""};
    }
    return {2, "INVALID COMMAND: J"};
  }

  static Answer MyCall(Tnc& t, int channel, std::string_view args, const Row&) {
    args = Trim(args);
    if (args.empty()) return {1, t.OwnCall(channel).Text()};
    Ax25Address a;
    if (!ParseCall(args, &a)) return {2, "INVALID CALLSIGN"};
    t.channels_[static_cast<std::size_t>(channel)].call = a;
    // The radio is told only the call of channel 0, and only if there is a radio.
    if (channel == 0 && t.radio_) t.radio_->SetOwnCall(a.Text());
    return {0, ""};
  }

  // On channel 0 this reads or sets the unproto destination and path and starts no link. On other
  // channels it opens a connection, or reports the remote station when no argument is given.
  static Answer Connect(Tnc& t, int channel, std::string_view args, const Row&) {
    args = Trim(args);
    if (channel == 0) {
      if (args.empty()) return {1, PathText(t.unprotoDest_, t.unprotoPath_)};
      Ax25Address dest;
      std::vector<Ax25Address> path;
      if (!ParsePath(args, &dest, &path)) return {2, "INVALID CALLSIGN"};
      t.unprotoDest_ = dest;
      t.unprotoPath_ = path;
      return {0, ""};
    }
    Ax25Link& link = *t.channels_[static_cast<std::size_t>(channel)].link;
    if (args.empty()) {
      if (link.Free()) return {1, "CHANNEL NOT CONNECTED"};
      return {1, link.RemoteText()};
    }
    // Free is true only in the disconnected state, so a link still being set up or released also
    // refuses a new call.
    if (!link.Free()) return {2, "CHANNEL ALREADY CONNECTED"};
    Ax25Address dest;
    std::vector<Ax25Address> path;
    if (!ParsePath(args, &dest, &path)) return {2, "INVALID CALLSIGN"};
    // Success means only that the setup has begun; whether the remote station accepts shows later
    // through the link's events.
    link.Connect(t.OwnCall(channel), dest, path);
    return {0, ""};
  }

  // Repeated commands are passed on while the link is not free, because the link counts them: the
  // first waits for queued data, the second sends DISC at once, the third drops the link locally.
  static Answer Disconnect(Tnc& t, int channel, std::string_view, const Row&) {
    if (channel == 0) return {2, "CHANNEL NOT CONNECTED"};
    Ax25Link& link = *t.channels_[static_cast<std::size_t>(channel)].link;
    if (link.Free()) return {2, "CHANNEL NOT CONNECTED"};
    link.Disconnect();
    return {0, ""};
  }

  // Items with code 3 count as status, the rest as data. Channel 0 gives these two counts, with a
  // pending info frame added to data. Other channels add unsent, unacknowledged, tries and state,
  // so "1 2 3 2 0 4" means one status item, two data items, three unsent, two unacknowledged, no
  // tries, state 4.
  static Answer Links(Tnc& t, int channel, std::string_view, const Row&) {
    const Tnc::Channel& c = t.channels_[static_cast<std::size_t>(channel)];
    std::size_t status = 0, data = 0;
    for (const Tnc::Item& item : c.items) {
      if (item.code == 3) ++status;
      else ++data;
    }
    if (channel == 0) return {1, std::to_string(status) + " " + std::to_string(data + (t.infoPending_ ? 1 : 0))};
    const Ax25Link& link = *c.link;
    return {1, std::to_string(status) + " " + std::to_string(data) + " " + std::to_string(link.Unsent()) + " " +
                   std::to_string(link.Unacked()) + " " + std::to_string(link.Tries()) + " " +
                   std::to_string(link.StateNumber())};
  }

  static Answer LinkState(Tnc& t, int channel, std::string_view, const Row&) {
    if (channel == 0) return {1, "0"};
    return {1, std::to_string(t.channels_[static_cast<std::size_t>(channel)].link->StateNumber())};
  }

  static Answer Buffers(Tnc& t, int, std::string_view, const Row&) { return {1, std::to_string(t.FreeBuffers())}; }

  // An empty filter is shown as "N". New letters are gathered in a local string without spaces or
  // repeats, so "iu i" becomes "IU", and an unknown letter leaves the old filter in place.
  static Answer MonitorFilter(Tnc& t, int, std::string_view args, const Row&) {
    std::string a = Upper(Trim(args));
    if (a.empty()) return {1, t.params_.monitor.empty() ? "N" : t.params_.monitor};
    if (a == "N" || a == "0") {
      t.params_.monitor.clear();
      return {0, ""};
    }
    std::string m;
    for (char c : a) {
      if (c == ' ') continue;
      if (std::string_view("IUSC").find(c) == std::string_view::npos) return {2, "INVALID VALUE: " + a};
      if (m.find(c) == std::string::npos) m.push_back(c);
    }
    t.params_.monitor = m;
    return {0, ""};
  }

  static Answer Version(Tnc&, int, std::string_view args, const Row&) {
    if (!Trim(args).empty()) return {2, "INVALID VALUE: " + std::string(Trim(args))};
    return {1, "QX host-mode TNC emulator 1.0"};
  }

  static Answer Clock(Tnc& t, int, std::string_view args, const Row&) {
    args = Trim(args);
    if (args.empty()) return {1, std::to_string(t.params_.timestamp)};
    long v = 0;
    // A plain number selects the timestamp mode. "12:30:00" fails to parse as a number because of
    // the colon and falls through to the time and date check.
    if (ParseInt(args, &v)) {
      if (v < 0 || v > 2) return {2, "INVALID VALUE: " + std::string(args)};
      t.params_.timestamp = static_cast<int>(v);
      return {0, ""};
    }
    // "hh:mm:ss" sets the time, "mm/dd/yy" the date; both only need to be
    // well formed here, the emulator keeps the host's clock.
    int a = 0, b = 0, c = 0;
    char s1 = 0, s2 = 0;
    std::string text(args);
    // All five fields must be read and both separators must match, so "12:30/00" is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) == 5 && s1 == s2 && (s1 == ':' || s1 == '/')) {
      bool ok = s1 == ':' ? (a < 24 && b < 60 && c < 60 && a >= 0 && b >= 0 && c >= 0)
                          : (a >= 1 && a <= 12 && b >= 1 && b <= 31 && c >= 0 && c <= 99);
      if (ok) return {0, ""};
    }
    return {2, "INVALID VALUE: " + text};
  }

  static Answer Unattended(Tnc& t, int, std::string_view args, const Row&) {
    args = Trim(args);
    if (args.empty()) {
      std::string s = std::to_string(t.params_.unattended);
      if (!t.params_.unattendedText.empty()) s += " " + t.params_.unattendedText;
      return {1, s};
    }
    std::size_t sp = args.find(' ');
    long v = 0;
    // With no space, sp is npos and substr takes the whole argument. "1 Away" gives mode 1 and the
    // text "Away".
    if (!ParseInt(args.substr(0, sp), &v) || v < 0 || v > 2) return {2, "INVALID VALUE: " + std::string(args)};
    t.params_.unattended = static_cast<int>(v);
    // A mode given alone keeps the stored text, so "U 0" followed by "U 1" brings the same text
    // back.
    if (sp != std::string_view::npos) t.params_.unattendedText = std::string(Trim(args.substr(sp + 1)));
    return {0, ""};
  }

  static const Row* Find(const std::string& name);
};

namespace {
using R = HostCommands::Row;
using H = HostCommands;
// Names must be upper case and have a shape Execute can build: one character, "@" with a letter,
// or "@T" with a digit.
const R kRows[] = {
    {"T", H::Number, nullptr, nullptr, &RadioParameters::txDelay, 0, 255},
    {"P", H::Number, nullptr, nullptr, &RadioParameters::persistence, 0, 255},
    {"W", H::Number, nullptr, nullptr, &RadioParameters::slotTime, 0, 255},
    {"@T4", H::Number, nullptr, nullptr, &RadioParameters::txTail, 0, 255},
    {"@D", H::FullDuplex, nullptr, nullptr, nullptr, 0, 1},
    {"F", H::Number, nullptr, &LinkParams::frackSeconds, nullptr, 1, 15},
    {"N", H::Number, nullptr, &LinkParams::retries, nullptr, 1, 127},
    {"O", H::Number, nullptr, &LinkParams::maxFrame, nullptr, 1, 7},
    {"@T2", H::Number, nullptr, &LinkParams::t2Centis, nullptr, 0, 65535},
    {"@T3", H::Number, nullptr, &LinkParams::t3Centis, nullptr, 0, 65535},
    {"R", H::Number, &TncParams::digipeat, nullptr, nullptr, 0, 1},
    {"X", H::Number, &TncParams::ptt, nullptr, nullptr, 0, 1},
    {"E", H::Number, &TncParams::echo, nullptr, nullptr, 0, 1},
    {"Y", H::Number, &TncParams::maxIncoming, nullptr, nullptr, 0, 255},
    {"Z", H::Number, &TncParams::flow, nullptr, nullptr, 0, 3},
    {"H", H::Number, &TncParams::hostTimeout, nullptr, nullptr, 0, 255},
    {"K", H::Clock, nullptr, nullptr, nullptr, 0, 0},
    {"U", H::Unattended, nullptr, nullptr, nullptr, 0, 0},
    {"V", H::Version, nullptr, nullptr, nullptr, 0, 0},
    {"J", H::JHost, nullptr, nullptr, nullptr, 0, 0},
    {"I", H::MyCall, nullptr, nullptr, nullptr, 0, 0},
    {"C", H::Connect, nullptr, nullptr, nullptr, 0, 0},
    {"D", H::Disconnect, nullptr, nullptr, nullptr, 0, 0},
    {"L", H::Links, nullptr, nullptr, nullptr, 0, 0},
    {"M", H::MonitorFilter, nullptr, nullptr, nullptr, 0, 0},
    {"@S", H::LinkState, nullptr, nullptr, nullptr, 0, 0},
    {"@B", H::Buffers, nullptr, nullptr, nullptr, 0, 0},
};
}  // namespace

// Defined after kRows because it walks that table. The match is exact, and the returned pointer
// stays valid because the table is static.
const HostCommands::Row* HostCommands::Find(const std::string& name) {
  for (const Row& r : kRows) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

// Splits the command into a name and arguments, with no space needed between them: "f4" gives "F"
// and "4", "@T2 50" gives "@T2" and " 50". Handlers trim what they get.
Tnc::Answer Tnc::Execute(int channel, std::string_view command) {
  // Both ends are valid: channel 0 is the unproto channel, and the numbered ones run up to
  // channels().
  if (channel < 0 || channel > channels()) return {2, "INVALID CHANNEL NUMBER"};
  std::string_view text = command;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return {2, "INVALID COMMAND: "};
  std::string name;
  std::size_t used = 1;
  if (text[0] == '@' && text.size() >= 2) {
    name = "@" + Upper(text.substr(1, 1));
    used = 2;
    // Only "@T" takes a digit into its name; in "@D1" the digit is the argument.
    if (name == "@T" && text.size() >= 3 && std::isdigit(static_cast<unsigned char>(text[2]))) {
      name.push_back(text[2]);
      used = 3;
    }
  } else {
    name = Upper(text.substr(0, 1));
  }
  if (name == "G") return {0, ""};  // handled with the frame; here only from terminal mode
  const HostCommands::Row* row = HostCommands::Find(name);
  if (row == nullptr) return {2, "INVALID COMMAND: " + name};
  return row->handler(*this, channel, text.substr(used), *row);
}

}  // namespace qx::emulator
