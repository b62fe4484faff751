#include "settings/station_settings.h"

namespace qx {

const std::array<const char*, kInformationCount> kInformationKeys = {
    "InfName", "InfPlace", "InfLocator", "InfBBS", "InfFreq",
    "InfCall", "InfAnt",   "InfTran",    "InfSys", "InfBaddr",
};

namespace {

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == ':')) return directory + name;
  return directory + "\\" + name;
}

}  // namespace

std::string StationSettings::SettingsPath() const { return JoinPath(stationDirectory, configName + ".INI"); }

std::string StationSettings::Subdirectory(const std::string& name) const { return JoinPath(stationDirectory, name); }

}  // namespace qx
