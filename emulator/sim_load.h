// Reads a simulated-station file, the dialogue files its stations name and
// creates their logs. In the station the files lie in the station directory
// (DOS paths, plain names only); for the standalone program the station
// file is a host path and the others lie beside it.
#pragma once

#include <string>

#include "emulator/radio_setting.h"
#include "emulator/sim_file.h"

namespace qx::emulator {

// Limit for a station file from outside.
constexpr std::size_t kSimFileMaxLines = 10000;
constexpr std::size_t kMostDialogueStations = 32;

// False with a readable reason in `error`.
bool LoadSimFile(const std::string& name, const RadioContext& context, SimFile* out, std::string* error);

}  // namespace qx::emulator
