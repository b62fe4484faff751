// The parameter files of the station directory as the parameter dialog
// lists them, and which port starts or stops with a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::tnc {

struct ParameterFileEntry {
  std::string name;  // the base name, upper case, at most 8 characters
  std::string line;  // as listed: the name padded to 9, 0xB3, the description
};

// Every "*.PAR" file of `directory` in name order. A name longer than 8
// characters is left out: no port could name it as its start or stop file.
std::vector<ParameterFileEntry> ParameterFileList(std::string_view directory);

// The port (1..) whose start or stop file `name` is; 0 when none.
int PortUsingParameterFile(std::string_view name);

}  // namespace qx::tnc
