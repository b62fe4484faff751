/*
 * Makes the station folder by copying a template tree and puts the outcome into words.
 * CreateStationFolder finds the host path, stops when the folder exists, then picks the first
 * candidate that holds a CONFIG.INI and copies it. The host path comes first because the later
 * messages quote it. DescribeStationInit needs the same directory and candidates that the creation
 * was given.
 */
#include "core/first_run.h"

#include <filesystem>

#include "platform/dos.h"
#include "platform/text_file.h"
#include "platform/tree_copy.h"

namespace qx::core {
namespace {

// The build's own files in its template folder are not part of a station.
const std::vector<std::string> kBuildFiles = {"CMakeFiles", "cmake_install.cmake", "Makefile", "CTestTestfile.cmake"};

// The host path of the station folder, also when the drive's own folder
// does not exist yet (a first run on a new machine: no $HOME/.qx).
bool StationHostPath(const std::string& stationDirectory, std::string* host) {
  if (dos::HostPath(stationDirectory, host) == 0) return true;
  // The path is built by hand from here on, which needs the full "X:\" form: "C:\QX\LOG" with the
  // drive root /srv/c becomes /srv/c/QX/LOG.
  if (stationDirectory.size() < 3 || stationDirectory[1] != ':' || stationDirectory[2] != '\\') return false;
  const std::optional<std::string> root = dos::DriveRoot(stationDirectory[0]);
  if (!root) return false;
  std::string rest = stationDirectory.substr(3);
  for (char& c : rest)
    if (c == '\\') c = '/';
  *host = *root + "/" + rest;
  return true;
}

bool IsTemplate(const std::string& folder) {
  platform::TextReader probe;
  // Without the test for an empty name the probe would look for /CONFIG.INI in the host's root.
  return !folder.empty() && probe.OpenHost(folder + "/CONFIG.INI") == 0;
}

}  // namespace

std::vector<std::string> TemplateCandidates(const std::string& programDirectory, const std::string& overrideDirectory) {
  // An override stands alone: when it holds no template, the installed and build folders are not
  // tried.
  if (!overrideDirectory.empty()) return {overrideDirectory};
  const auto below = [&programDirectory](const char* relative) {
    // Resolves ".." in the text alone, without touching the disk: /opt/bin/../share becomes
    // /opt/share.
    return std::filesystem::path(programDirectory + "/" + relative).lexically_normal().string();
  };
  return {below(QX_INSTALLED_TEMPLATE), below(QX_BUILD_TEMPLATE)};
}

std::string FindTemplate(const std::vector<std::string>& candidates) {
  for (const std::string& folder : candidates)
    if (IsTemplate(folder)) return folder;
  return {};
}

bool StationFolderExists(const std::string& stationDirectory) {
  // A plain file of that name counts as well, so it also stops the creation.
  return dos::DirectoryExists(stationDirectory) || dos::FileExists(stationDirectory);
}

StationInitOutcome CreateStationFolder(const std::string& stationDirectory, const std::vector<std::string>& candidates) {
  StationInitOutcome out;
  if (!StationHostPath(stationDirectory, &out.hostPath)) {
    // Only the error text is set; `result` keeps its default.
    out.error = "drive " + stationDirectory.substr(0, 2) + " is not mapped";
    return out;
  }
  if (StationFolderExists(stationDirectory)) {
    out.result = StationInit::kExists;
    return out;
  }
  out.templatePath = FindTemplate(candidates);
  if (out.templatePath.empty()) {
    out.result = StationInit::kNoTemplate;
    return out;
  }
  const platform::TreeCopyOutcome copy = platform::CopyTreeAsNew(out.templatePath, out.hostPath, kBuildFiles);
  switch (copy.result) {
    case platform::TreeCopyResult::kCopied:
      out.result = StationInit::kCreated;
      break;
    // The folder can appear between the check above and the copy, so the copy's own finding is
    // reported as the same kExists.
    case platform::TreeCopyResult::kTargetExists:
      out.result = StationInit::kExists;
      break;
    case platform::TreeCopyResult::kFailed:
      out.error = copy.error;
      break;
  }
  return out;
}

std::string DescribeStationInit(const std::string& stationDirectory, const StationInitOutcome& outcome,
                                const std::vector<std::string>& candidates) {
  switch (outcome.result) {
    case StationInit::kCreated:
      return "created the station folder " + stationDirectory + " (" + outcome.hostPath + ") from the template " +
             outcome.templatePath;
    case StationInit::kExists:
      return "the station folder " + stationDirectory + " (" + outcome.hostPath +
             ") exists already; nothing in it was changed";
    case StationInit::kNoTemplate: {
      std::string text = "no station template to make " + stationDirectory + " (" + outcome.hostPath +
                         ") from; looked in";
      for (const std::string& folder : candidates) text += " " + folder;
      return text + "; QX_TEMPLATE can name a template folder";
    }
    case StationInit::kFailed:
      break;
  }
  // Reached for kFailed, the one outcome whose `error` is shown, be it the unmapped drive or the
  // copy's own text.
  return "cannot make the station folder " + stationDirectory + ": " + outcome.error;
}

}  // namespace qx::core
