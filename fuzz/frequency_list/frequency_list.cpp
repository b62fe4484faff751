// QRG.LST is the operator's list of frequencies: any bytes must read as its
// lines, and every entry must give a port name that fits the name field.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/temp_drive.h"
#include "tnc/parameter_files.h"
#include "tnc/port_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/QRG.LST", data, size);
  const std::optional<std::vector<std::string>> list = qx::tnc::ReadFrequencyList("C:\\QX");
  if (!list) std::abort();
  if (*list != qx::fuzzing::ReadLines("C:\\QX\\QRG.LST", 255)) std::abort();
  for (const std::string& entry : *list) {
    const std::string name = qx::tnc::FrequencyName(entry);
    if (name.size() > qx::tnc::PortRecord::kNameWidth || name.find(' ') != std::string::npos) std::abort();
    // A typed name is taken the same way, so a name gives itself again.
    if (name.find('=') == std::string::npos && qx::tnc::FrequencyName(name) != name) std::abort();
  }
  return 0;
}
