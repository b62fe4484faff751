// The station settings record: paths, command lead, memory budget, scheduler,
// monitor and station information settings, built with its defaults before
// anything is read and then filled from the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qx {

// The ten station information texts, in the order of their keys.
enum StationInformation {
  kInfName,
  kInfPlace,
  kInfLocator,
  kInfBBS,
  kInfFreq,
  kInfCall,
  kInfAnt,
  kInfTran,
  kInfSys,
  kInfBaddr,
  kInformationCount
};

// Settings keys of the station information texts, indexed by StationInformation.
extern const std::array<const char*, kInformationCount> kInformationKeys;

struct StationSettings {
  static constexpr std::size_t kNameWidth = 8;
  static constexpr std::size_t kDirectoryWidth = 80;
  static constexpr std::size_t kCommandLeadWidth = 15;
  static constexpr std::size_t kInformationWidth = 25;

  std::string configName = "CONFIG";
  std::string stationDirectory = "C:\\QX";
  std::string textDirectory = "COMMAND";
  std::string usersDirectory = "USERS";
  std::string logDirectory = "QSO";
  std::string spyDirectory = "SPY";
  std::string fileArea = "REM";
  std::string sevenPlusDirectory = "SAVE";
  std::string commandLead = "//";
  std::int32_t vMembuff = 0;   // the start-up sets the free heap
  std::int32_t sizeTotal = 0;  // computed by the start-up
  bool DoIntro = false;
  std::uint16_t SpyTimeout = 0;
  bool sysop_autothere = true;
  std::uint16_t sysop_timeleave = 1000;
  bool channelBarStyle = true;  // chan_barmode 0
  std::uint16_t updateinterval = 0;
  std::uint8_t screensaver = 0;
  std::uint8_t channelCount = 0;
  std::uint8_t portCount = 0;
  std::string layoutName;
  std::string languageName;
  bool DetectBin = false;
  bool Detect7p = false;
  std::uint8_t MonRepeat = 0;
  bool MonShowTX = false;
  std::array<std::string, kInformationCount> information;

  // The settings file: config name + ".INI" in the station directory.
  std::string SettingsPath() const;
  // A subdirectory is always the named directory inside the station directory.
  std::string Subdirectory(const std::string& name) const;
};

}  // namespace qx
