/*
 * Turns the lines of a station file into a SimFile and builds a live channel from it. Parsing
 * takes two passes: the first splits a line into words, picks a role and fills one station from
 * pairs of a name and a value, and the second compares the finished stations, since a clash over a
 * call or a log can only be seen once all lines are read. It stops at the first problem and
 * reports its line number. BuildSimChannel then makes one SimStation for each entry.
 */
#include "emulator/sim_file.h"

#include <cctype>
#include <charconv>

namespace qx::emulator {

namespace {

using Role = SimStationConfig::Role;

struct RoleName {
  const char* name;
  Role role;
};
// Names are compared with the lower-cased first word, so entries here must be lower case. Two
// names may lead to one role, as digi and digipeater do.
const RoleName kRoles[] = {
    {"beacon", Role::kBeacon}, {"digi", Role::kDigipeater}, {"digipeater", Role::kDigipeater},
    {"mailbox", Role::kMailbox}, {"chat", Role::kChat}, {"file", Role::kFile}, {"sevenplus", Role::kSevenPlus},
    {"dialogue", Role::kDialogue}, {"pwmailbox", Role::kPwMailbox}, {"listener", Role::kListener},
};

// The station reads key lines of up to 255 characters.
constexpr std::size_t kKeyMax = 200;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The whole string must be a decimal number within min and max: "12x" leaves p short of the end
// and fails, and so do an empty string and "+5".
bool Number(const std::string& s, long min, long max, long* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end && *out >= min && *out <= max;
}

// Splits at commas, so "WIDE1-1,DB0XYZ" gives two addresses. A comma at the end gives an empty
// last part, which goes to ParseCall too. One call beyond kMaxDigipeaters fails the whole list.
bool Calls(const std::string& s, std::vector<Ax25Address>* out) {
  out->clear();
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    Ax25Address a;
    if (!ParseCall(part, &a) || out->size() == kMaxDigipeaters) return false;
    out->push_back(a);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return !out->empty();
}

// Unset names are empty and match nothing, or two stations without a log would seem to share one.
// Case is ignored: TEST1.LOG and test1.log count as the same file.
bool SameName(const std::string& a, const std::string& b) { return !a.empty() && Lower(a) == Lower(b); }

// A dialogue station needs its files, a call of its own and a log that
// overwrites nothing another station reads or writes.
std::string DialogueProblem(const std::vector<SimStationConfig>& stations, std::size_t k) {
  const SimStationConfig& d = stations[k];
  if (d.script.empty() || d.log.empty()) return "a dialogue wants \"script FILE\" and \"log FILE\"";
  if (SameName(d.log, d.script)) return "the log would overwrite the dialogue file";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const SimStationConfig& o = stations[i];
    if (i == k) continue;
    // The call must differ from those on lines of every role, not just from other dialogues.
    if (o.call.SameStation(d.call)) return d.call.Text() + " is on another line too";
    if (SameName(o.script, d.log) || SameName(o.log, d.log)) return "log " + d.log + " is named on another line too";
  }
  return "";
}

// A listener's log may be no file another station reads or writes.
std::string ListenerProblem(const std::vector<SimStationConfig>& stations, std::size_t k) {
  const SimStationConfig& l = stations[k];
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (i == k) continue;
    if (SameName(stations[i].script, l.log) || SameName(stations[i].log, l.log)) {
      return "log " + l.log + " is named on another line too";
    }
  }
  return "";
}

}  // namespace

bool ParseSimFile(const std::vector<std::string>& lines, SimFile* out, std::string* error) {
  *out = SimFile{};
  // Grows in step with out->stations, so the second pass can still name the line a station came
  // from.
  std::vector<std::size_t> lineOf;  // of each station
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string fail = "line " + std::to_string(n + 1) + ": ";
    const std::string& raw = lines[n];
    // Words, with "text" taking the rest of the line.
    std::vector<std::string> words;
    std::string text;
    bool hasText = false;
    std::size_t i = 0;
    while (i < raw.size()) {
      while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
      if (i >= raw.size()) break;
      std::size_t j = i;
      while (j < raw.size() && !std::isspace(static_cast<unsigned char>(raw[j]))) ++j;
      std::string w = raw.substr(i, j - i);
      i = j;
      // Tested only from the second word on, so a line that begins with "text" is refused as an
      // unknown kind. What follows is kept as one string with its inner spaces and never reaches
      // the pairs below.
      if (!words.empty() && Lower(w) == "text") {
        while (i < raw.size() && std::isspace(static_cast<unsigned char>(raw[i]))) ++i;
        text = raw.substr(i);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        hasText = true;
        break;
      }
      words.push_back(w);
    }
    if (words.empty() || words[0][0] == '#') continue;
    std::string kind = Lower(words[0]);
    if (kind == "channel") {
      if (words.size() % 2 == 0) {
        *error = fail + "channel wants pairs of a name and a number";
        return false;
      }
      for (std::size_t k = 1; k + 1 < words.size(); k += 2) {
        std::string key = Lower(words[k]);
        long v = 0;
        // Settings add up over several channel lines, the later value winning. Loss is given in
        // percent and kept as a fraction: 2 becomes 0.02.
        if (key == "bitrate" && Number(words[k + 1], 0, 10000000, &v)) out->channel.bitRate = static_cast<int>(v);
        else if (key == "delay" && Number(words[k + 1], 0, 60000, &v)) out->channel.delayMs = static_cast<int>(v);
        else if (key == "loss" && Number(words[k + 1], 0, 100, &v)) out->channel.loss = static_cast<double>(v) / 100.0;
        else if (key == "seed" && Number(words[k + 1], 0, 0xFFFFFFFFL, &v)) out->channel.seed = static_cast<std::uint32_t>(v);
        else {
          *error = fail + "bad channel setting \"" + words[k] + " " + words[k + 1] + "\"";
          return false;
        }
      }
      continue;
    }
    const RoleName* role = nullptr;
    for (const RoleName& r : kRoles) {
      if (kind == r.name) role = &r;
    }
    if (role == nullptr) {
      *error = fail + "unknown kind \"" + words[0] + "\"";
      return false;
    }
    SimStationConfig s;
    s.role = role->role;
    if (words.size() < 2 || !ParseCall(words[1], &s.call)) {
      *error = fail + "a call must follow \"" + words[0] + "\"";
      return false;
    }
    ParseCall("BEACON", &s.destination);
    // These defaults are set before the pairs are read, so that "every" and "after" on the line
    // can replace them.
    if (s.role == Role::kChat || s.role == Role::kFile || s.role == Role::kSevenPlus) {
      s.everyMinutes = 30;
      s.afterSeconds = 60;
    }
    // With 0 the dialogue runs once, unless the line sets "every".
    if (s.role == Role::kDialogue) s.everyMinutes = 0;
    if ((words.size() - 2) % 2 != 0) {
      *error = fail + "\"" + words.back() + "\" wants a value";
      return false;
    }
    for (std::size_t k = 2; k + 1 < words.size(); k += 2) {
      std::string key = Lower(words[k]);
      const std::string& value = words[k + 1];
      long v = 0;
      bool ok = true;
      // Each value is stored even when its check fails, but s is then dropped with the return
      // below.
      if (key == "every") ok = Number(value, 0, 100000, &v), s.everyMinutes = static_cast<int>(v);
      else if (key == "after") ok = Number(value, 0, 1000000, &v), s.afterSeconds = static_cast<int>(v);
      else if (key == "to") ok = ParseCall(value, &s.destination);
      else if (key == "via") ok = Calls(value, &s.path);
      else if (key == "alias") ok = ParseCall(value, &s.alias);
      else if (key == "target") {
        Ax25Address a;
        ok = value == "*" || ParseCall(value, &a);
        // A star is kept as it is and looked up at each call; a real call is stored in the form
        // Text() gives it.
        s.target = value == "*" ? "*" : a.Text();
      } else if (key == "name") {
        ok = !value.empty() && value.size() <= 64 && value.find_first_of("/\\") == std::string::npos;
        s.fileName = value;
      } else if (key == "size") ok = Number(value, 1, 10000000, &v), s.fileSize = static_cast<int>(v);
      else if (key == "miss") ok = Number(value, 0, 1000000, &v), s.missEvery = static_cast<int>(v);
      else if (key == "frack") ok = Number(value, 1, 15, &v), s.frackSeconds = static_cast<int>(v);
      else if (key == "script" && s.role == Role::kDialogue) ok = PlainFileName(value), s.script = value;
      else if (key == "log" && (s.role == Role::kDialogue || s.role == Role::kListener)) ok = PlainFileName(value), s.log = value;
      else if (key == "key" && s.role == Role::kPwMailbox) ok = value.size() <= kKeyMax, s.key = value;
      else if (key == "login" && s.role == Role::kPwMailbox) ok = value.size() <= 64, s.loginCommand = value;
      else ok = false;
      if (!ok) {
        *error = fail + "bad setting \"" + words[k] + " " + value + "\"";
        return false;
      }
    }
    if (hasText) s.text = text;
    if (s.role == Role::kListener && s.log.empty()) {
      *error = fail + "a listener wants \"log FILE\"";
      return false;
    }
    // PasswordLogin turns every caller away when the key is empty.
    if (s.role == Role::kPwMailbox && s.key.empty()) {
      *error = fail + "a pwmailbox wants \"key SECRET\"";
      return false;
    }
    out->stations.push_back(s);
    lineOf.push_back(n + 1);
  }
  // Runs after all lines are read, so that a clash is found whichever of the two lines comes
  // first.
  for (std::size_t k = 0; k < out->stations.size(); ++k) {
    if (out->stations[k].role == Role::kListener) {
      const std::string why = ListenerProblem(out->stations, k);
      if (!why.empty()) {
        *error = "line " + std::to_string(lineOf[k]) + ": " + why;
        return false;
      }
    }
    if (out->stations[k].role != Role::kDialogue) continue;
    std::string why = DialogueProblem(out->stations, k);
    if (!why.empty()) {
      *error = "line " + std::to_string(lineOf[k]) + ": " + why;
      return false;
    }
  }
  return true;
}

// Each station gets a plain pointer to the channel that owns it. A shared pointer there would keep
// the channel alive through its own stations.
std::shared_ptr<SimChannel> BuildSimChannel(const SimFile& file) {
  auto channel = std::make_shared<SimChannel>(file.channel);
  for (const SimStationConfig& s : file.stations) channel->AddNode(std::make_unique<SimStation>(channel.get(), s));
  return channel;
}

}  // namespace qx::emulator
