// Starting a caller's program: the command line's first word looked up in
// the program folder, the other words its arguments, the given DOS folder
// its working folder, a small fixed environment, and the output file as its
// standard output and error. Used by the station for the direct way and by
// the launcher for the batch way, so both follow the same rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "channel/external/program_folder.h"
#include "platform/child_process.h"

namespace qx::channel {

struct ProgramStart {
  int dosError = 0;  // 0: the program runs; else the DOS error code
  Lookup lookup = Lookup::kFound;
  std::string word;  // the program word as the line had it
};

// Starts the program of `commandLine` in the DOS folder `dosFolder` with
// its output into the DOS file `outputPath`.
ProgramStart StartProgram(std::string_view commandLine, const std::string& dosFolder, const std::string& outputPath,
                          platform::ChildProcess& child, const std::string& programFolder = kProgramFolder);

// What a program gets of the station's environment: HOME, LANG, TZ and QTH
// when set, TERM=dumb; no PATH.
std::vector<std::string> ProgramEnvironment();

}  // namespace qx::channel
