#include "emulator/sim_load.h"

#include <algorithm>
#include <cctype>
#include <map>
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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// All the files a station file's dialogues upload, together.
constexpr std::size_t kUploadsMaxBytes = 4 * 1024 * 1024;

bool Uploads(const DialogueStep& step) {
  return step.kind == DialogueStep::Kind::kUpload || step.kind == DialogueStep::Kind::kRefused;
}

bool ReadUpload(const Place& place, const std::string& name, std::string* bytes, std::string* why) {
  qx::dos::File file;
  const std::string path = place.Path(name);
  if ((place.context.hostPaths ? file.OpenHost(path) : file.Open(path)) != qx::dos::kOk) {
    *why = "cannot open " + name;
    return false;
  }
  char buffer[8192];
  for (std::size_t got = 1; got > 0;) {
    if (file.Read(buffer, sizeof buffer, &got) != qx::dos::kOk) {
      *why = "cannot read " + name;
      return false;
    }
    bytes->append(buffer, got);
    if (bytes->size() > kUploadMaxBytes) {
      *why = name + " is larger than " + std::to_string(kUploadMaxBytes) + " bytes";
      return false;
    }
  }
  return true;
}

// Lower-case name to bytes: each file is read once, however many steps
// upload it.
using UploadFiles = std::map<std::string, std::shared_ptr<const std::string>>;

bool ReadUploads(const Place& place, SimStationConfig* s, UploadFiles* read, std::size_t* total, std::string* error) {
  for (DialogueStep& step : s->dialogue) {
    if (!Uploads(step)) continue;
    std::shared_ptr<const std::string>& data = (*read)[Lower(step.file)];
    if (!data) {
      auto bytes = std::make_shared<std::string>();
      std::string why;
      if (!ReadUpload(place, step.file, bytes.get(), &why)) {
        *error = s->script + ": line " + std::to_string(step.line) + ": " + why;
        return false;
      }
      *total += bytes->size();
      if (*total > kUploadsMaxBytes) {
        *error = s->script + ": line " + std::to_string(step.line) + ": the files to upload come to more than " +
                 std::to_string(kUploadsMaxBytes) + " bytes";
        return false;
      }
      data = std::move(bytes);
    }
    step.data = data;
  }
  return true;
}

// A download may overwrite no file the port reads or writes otherwise.
std::string DownloadProblem(const std::vector<SimStationConfig>& stations, const std::string& stationFile,
                            std::size_t k, const std::string& name) {
  const std::string what = "download " + name + " would overwrite ";
  if (SameName(name, stationFile)) return what + "the station file";
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const SimStationConfig& o = stations[i];
    if (o.role == SimStationConfig::Role::kListener && SameName(name, o.log)) return what + "a log";
    if (o.role != SimStationConfig::Role::kDialogue) continue;
    if (SameName(name, o.script)) return what + "a dialogue file";
    if (SameName(name, o.log)) return what + "a log";
    for (const DialogueStep& step : o.dialogue) {
      if (Uploads(step) && SameName(name, step.file)) return what + "a file to upload";
      if (i != k && step.kind == DialogueStep::Kind::kDownload && SameName(name, step.file)) {
        return "download " + name + " is named in another station's dialogue too";
      }
    }
  }
  return "";
}

// Downloads are written beside the log, as they arrive.
std::function<FileWriter(const std::string&)> FileCreator(const Place& place) {
  return [host = place.context.hostPaths, folder = place.folder,
          directory = place.context.stationDirectory](const std::string& name) -> FileWriter {
    if (!PlainFileName(name)) return {};
    auto file = std::make_shared<qx::dos::File>();
    const std::string path = host ? folder + name : directory + "\\" + name;
    if ((host ? file->CreateHost(path) : file->Create(path)) != qx::dos::kOk) return {};
    return [file](const std::string& bytes) { return file->Write(bytes.data(), bytes.size()) == qx::dos::kOk; };
  };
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
  UploadFiles uploads;
  std::size_t uploaded = 0;
  // Each dialogue is held whole in memory: a file that names thousands of
  // them is refused, not read.
  const auto dialogues = std::count_if(out->stations.begin(), out->stations.end(),
                                       [](const SimStationConfig& s) { return s.role == SimStationConfig::Role::kDialogue; });
  if (dialogues > static_cast<std::ptrdiff_t>(kMostDialogueStations)) {
    *error = name + ": more than " + std::to_string(kMostDialogueStations) + " dialogue stations";
    return false;
  }
  for (SimStationConfig& s : out->stations) {
    if (s.role == SimStationConfig::Role::kListener && SameName(s.log, baseName)) {
      *error = name + ": log " + s.log + " would overwrite the station file";
      return false;
    }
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
    if (!ReadUploads(place, &s, &uploads, &uploaded, error)) return false;
  }
  for (std::size_t k = 0; k < out->stations.size(); ++k) {
    const SimStationConfig& s = out->stations[k];
    for (const DialogueStep& step : s.dialogue) {
      if (step.kind != DialogueStep::Kind::kDownload) continue;
      why = DownloadProblem(out->stations, baseName, k, step.file);
      if (!why.empty()) {
        *error = s.script + ": line " + std::to_string(step.line) + ": " + why;
        return false;
      }
    }
  }
  for (SimStationConfig& s : out->stations) {
    if (s.role != SimStationConfig::Role::kDialogue && s.role != SimStationConfig::Role::kListener) continue;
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
    s.createFile = FileCreator(place);
  }
  return true;
}

}  // namespace qx::emulator
