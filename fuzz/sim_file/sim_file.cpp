// Station files of the simulated channel come from the operator or from a
// download: any bytes must parse or fail with a line number, what parses
// stays within the file's limits, and the channel it describes can be built.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "emulator/sim_file.h"
#include "fuzz/support/temp_drive.h"

namespace {

using qx::emulator::Ax25Address;

void CheckCall(const Ax25Address& a) {
  if (a.call.empty() || a.call.size() > 6 || a.ssid < 0 || a.ssid > 15) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzzing::PutFile("QX/FUZZ.SIM", data, size);
  // As the radio setting reads it.
  const std::vector<std::string> lines = qx::fuzzing::ReadLines("C:\\QX\\FUZZ.SIM", 1024);
  qx::emulator::SimFile file;
  std::string error;
  if (!qx::emulator::ParseSimFile(lines, &file, &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  const qx::emulator::SimChannelConfig& c = file.channel;
  if (c.bitRate < 0 || c.bitRate > 10000000 || c.delayMs < 0 || c.delayMs > 60000 || c.loss < 0.0 || c.loss > 1.0)
    std::abort();
  if (file.stations.size() > lines.size()) std::abort();
  for (const qx::emulator::SimStationConfig& s : file.stations) {
    CheckCall(s.call);
    CheckCall(s.destination);
    if (!s.alias.call.empty()) CheckCall(s.alias);
    if (s.path.size() > qx::emulator::kMaxDigipeaters) std::abort();
    for (const Ax25Address& a : s.path) CheckCall(a);
    if (s.everyMinutes < 0 || s.everyMinutes > 100000 || s.afterSeconds < 0 || s.afterSeconds > 1000000) std::abort();
    if (s.fileSize < 1 || s.fileSize > 10000000) std::abort();
    if (s.fileName.empty() || s.fileName.size() > 64 || s.fileName.find_first_of("/\\") != std::string::npos)
      std::abort();
    if (s.text.size() > 1024) std::abort();
  }
  // The stations only set their timers here; nothing runs.
  (void)qx::emulator::BuildSimChannel(file);
  return 0;
}
