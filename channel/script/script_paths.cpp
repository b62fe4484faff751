#include "channel/script/script_paths.h"

#include <vector>

#include "channel/channel_record.h"
#include "channel/variables/station_facts.h"
#include "picker/plain_name.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('\\');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool PlainParts(std::string_view path) {
  if (path.empty()) return true;
  for (std::string_view part : Parts(path)) {
    if (!IsPlainName(part)) return false;
  }
  return true;
}

std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  return name;
}

std::string AreaTop() {
  const StationSettings& s = TheStationFacts().Settings();
  return s.stationDirectory + "\\" + s.fileArea;
}

}  // namespace

std::string TextDirectory(std::string_view textDir) {
  const StationSettings& s = TheStationFacts().Settings();
  if (!textDir.empty() && !IsPlainName(textDir)) return {};
  std::string path = s.stationDirectory + "\\" + s.textDirectory;
  if (!textDir.empty()) path += "\\" + std::string(textDir);
  return path;
}

std::string TextPath(std::string_view name, std::string_view textDir) {
  if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  if (!IsPlainName(name)) return {};
  const std::string dir = TextDirectory(textDir);
  if (dir.empty()) return {};
  const std::string path = dir + "\\" + std::string(name);
  return dos::FileExists(path) ? path : std::string();
}

std::optional<std::string> AreaPath(std::string_view dir, std::string_view name, bool pattern) {
  if (!name.empty() && name.back() == '\\') name.remove_suffix(1);
  name = WithoutDrive(name);
  if (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  if (!PlainParts(dir)) return std::nullopt;
  const std::vector<std::string_view> parts = Parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (!IsPlainName(parts[i], pattern && last ? NameKind::kPattern : NameKind::kFile)) return std::nullopt;
  }
  std::string path = AreaTop();
  if (!dir.empty()) path += "\\" + std::string(dir);
  if (!name.empty()) path += "\\" + std::string(name);
  return path;
}

std::optional<std::string> ChangeFileDir(std::string_view dir, std::string_view value) {
  std::string target;
  value = WithoutDrive(value);
  while (value.size() > 1 && value.back() == '\\') value.remove_suffix(1);
  if (value == "..") {
    const std::size_t up = dir.rfind('\\');
    target = up == std::string_view::npos ? std::string() : std::string(dir.substr(0, up));
  } else {
    // "SUB." names SUB.
    while (!value.empty() && value.back() == '.') value.remove_suffix(1);
    if (!value.empty() && value.front() == '\\') {
      target = std::string(value.substr(1));
    } else if (value.empty()) {
      target = std::string(dir);
    } else {
      target = dir.empty() ? std::string(value) : std::string(dir) + "\\" + std::string(value);
    }
  }
  target = cp437::UpCase(target);
  if (!PlainParts(target) || target.size() > ChannelRecord::kDirWidth) return std::nullopt;
  const std::optional<std::string> path = AreaPath(target, "");
  if (!path || !dos::DirectoryExists(*path)) return std::nullopt;
  return target;
}

}  // namespace qx::channel
