#include "tnc/parameter_files.h"

#include <algorithm>

#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/safe_save.h"
#include "platform/text_file.h"
#include "tnc/host_mode.h"

namespace qx::tnc {
namespace {

bool IsParameterLine(const std::string& line) { return !line.empty() && line[0] != '#'; }

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  platform::TextReader in;
  if (in.Open(path) != 0) return false;
  std::string line;
  while (in.ReadLine(&line, 255)) lines->push_back(line);
  return in.Error() == 0;
}

// The file is replaced in one step once it is whole, keeping the spelling
// of its name ("TNC.PAR" stays upper case): a failure or a crash midway
// leaves the old one.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  platform::SafeWriter out;
  if (out.Begin(path) != 0) return false;
  for (const std::string& l : lines) {
    if (out.WriteLine(l) != 0) return false;
  }
  return out.Commit() == 0;
}

}  // namespace

std::string ParameterFilePath(std::string_view directory, std::string_view baseName, std::string_view extension) {
  if (baseName.empty() || baseName.find_first_of("\\/:*?") != std::string_view::npos || baseName == "." ||
      baseName == "..") {
    return "";
  }
  std::string path(directory);
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += baseName;
  path += '.';
  path += extension;
  return path;
}

bool ParameterFileSend(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                       PortRecord& port) {
  const std::string path = ParameterFilePath(directory, name, "par");
  std::vector<std::string> lines;
  if (path.empty() || !ReadLines(path, &lines) || lines.empty()) return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!IsParameterLine(line)) continue;
    // A line without "=" goes as it stands.
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) line.erase(eq, 1);
    Command(port, tncChannel, line);
  }
  return true;
}

bool ParameterFileReadBack(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                           PortRecord& port) {
  const std::string path = ParameterFilePath(directory, name, "par");
  std::vector<std::string> lines;
  if (path.empty() || !ReadLines(path, &lines) || lines.empty()) return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string& line = lines[i];
    const std::size_t eq = line.find('=');
    // Comments, empty lines and lines without a command stay as they are.
    if (!IsParameterLine(line) || eq == std::string::npos || eq == 0) continue;
    const std::string command = line.substr(0, eq);
    line = cp437::Cut(command + "=" + Command(port, tncChannel, command).text, 255);
  }
  return WriteLines(path, lines);
}

namespace {

// Commands that act on a running TNC even without a value, or answer with
// the state of the moment rather than a setting: G takes the channel's
// waiting data, C and D are about its link, I is its own call, J and Q
// concern the host mode itself, L, @S and @B report link states and
// buffers. Asked while the station runs they would disturb it, and sent
// back from the file at the next start they would set nothing sensible.
constexpr std::string_view kNoQuery[] = {"G", "C", "D", "I", "J", "L", "Q", "@S", "@B"};

bool SafeQuery(std::string_view command) {
  return std::find(std::begin(kNoQuery), std::end(kNoQuery), command) == std::end(kNoQuery);
}

}  // namespace

std::vector<std::string> ParameterQueries() {
  std::vector<std::string> candidates;
  for (char c = 'A'; c <= 'Z'; ++c) candidates.push_back(std::string(1, c));
  for (char c = 'A'; c <= 'Z'; ++c) candidates.push_back(std::string("@") + c);
  for (char c = '0'; c <= '9'; ++c) candidates.push_back(std::string("@T") + c);
  std::vector<std::string> q;
  for (std::string& c : candidates) {
    if (SafeQuery(c)) q.push_back(std::move(c));
  }
  return q;
}

bool ParameterFileCreate(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                         PortRecord& port) {
  const std::string path = ParameterFilePath(directory, name, "par");
  if (path.empty()) return false;
  std::vector<std::string> lines{MessageText(text::kMsgParameterFileTitle)};
  for (const std::string& q : ParameterQueries()) {
    const Answer a = Command(port, tncChannel, q);
    if (a.code == kAnswerText) lines.push_back(cp437::Cut(q + "=" + a.text, 255));
  }
  return WriteLines(path, lines);
}

std::optional<std::vector<std::string>> ReadFrequencyList(std::string_view directory) {
  std::string path(directory);
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += "QRG.LST";
  std::vector<std::string> lines;
  if (!ReadLines(path, &lines)) return std::nullopt;
  return lines;
}

std::string FrequencyName(std::string_view entry) {
  const std::size_t eq = entry.find('=');
  if (eq != std::string_view::npos) entry.remove_prefix(eq + 1);
  std::string name;
  for (char c : entry) {
    if (c != ' ') name.push_back(c);
  }
  return cp437::Cut(name, PortRecord::kNameWidth);
}

}  // namespace qx::tnc
