#include "emulator/sim_load.h"

#include <cctype>
#include <memory>
#include <vector>

#include "emulator/sim_dialogue.h"
#include "platform/dos.h"
#include "platform/text_file.h"

namespace qx::emulator {

namespace {

// Where the station file and the files it names lie.
struct Place {
  const RadioContext& context;
  std::string folder;  // host paths: the station file's folder, "" or ending in '/'

  std::string Path(const std::string& name) const {
    return context.hostPaths ? folder + name : context.stationDirectory + "\\" + name;
  }
};

bool SameName(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return a == b;
}

// At most `maxLines` + 1 lines (the caller sees a file that goes past its
// limit) of at most `lineLimit` bytes.
bool ReadLines(const std::string& path, bool host, std::size_t maxLines, std::size_t lineLimit,
               std::vector<std::string>* lines, std::string* error, const std::string& name) {
  qx::platform::TextReader reader;
  if ((host ? reader.OpenHost(path) : reader.Open(path)) != 0) {
    *error = "sim: cannot open " + name;
    return false;
  }
  std::string line;
  while (lines->size() <= maxLines && reader.ReadLine(&line, lineLimit)) lines->push_back(line);
  if (reader.Error() != 0) {
    *error = "sim: cannot read " + name;
    return false;
  }
  return true;
}

}  // namespace

bool LoadSimFile(const std::string& name, const RadioContext& context, SimFile* out, std::string* error) {
  Place place{context, ""};
  std::string baseName = name;
  if (context.hostPaths) {
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      place.folder = name.substr(0, slash + 1);
      baseName = name.substr(slash + 1);
    }
  } else if (name.find_first_of("\\/:") != std::string::npos || name == "." || name == "..") {
    // Only a plain name: the file must lie in the station directory.
    *error = "sim: \"" + name + "\" is not a file name in the station directory";
    return false;
  }
  std::vector<std::string> lines;
  if (!ReadLines(context.hostPaths ? name : place.Path(name), context.hostPaths, kSimFileMaxLines, 1024, &lines,
                 error, name)) {
    return false;
  }
  if (lines.size() > kSimFileMaxLines) {
    *error = name + ": more than " + std::to_string(kSimFileMaxLines) + " lines";
    return false;
  }
  std::string why;
  if (!ParseSimFile(lines, out, &why)) {
    *error = name + ": " + why;
    return false;
  }
  // Every dialogue is read before any log is created, so that a bad file
  // leaves the logs of the last run as they were.
  for (SimStationConfig& s : out->stations) {
    if (s.role != SimStationConfig::Role::kDialogue) continue;
    if (SameName(s.log, baseName)) {
      *error = name + ": log " + s.log + " would overwrite the station file";
      return false;
    }
    std::vector<std::string> script;
    // One byte past the limit shows the parser a line that is too long.
    if (!ReadLines(place.Path(s.script), context.hostPaths, kDialogueMaxLines, kDialogueMaxLineLength + 1, &script,
                   error, s.script)) {
      return false;
    }
    if (!ParseDialogue(script, &s.dialogue, &why)) {
      *error = s.script + ": " + why;
      return false;
    }
  }
  for (SimStationConfig& s : out->stations) {
    if (s.role != SimStationConfig::Role::kDialogue) continue;
    auto file = std::make_shared<qx::dos::File>();
    const std::string path = place.Path(s.log);
    if ((context.hostPaths ? file->CreateHost(path) : file->Create(path)) != qx::dos::kOk) {
      *error = "sim: cannot create " + s.log;
      return false;
    }
    // Written through at once, so that a test can follow the file.
    s.writeLog = [file](const std::string& line) {
      const std::string text = line + "\r\n";
      file->Write(text.data(), text.size());
    };
  }
  return true;
}

}  // namespace qx::emulator
