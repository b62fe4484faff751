#include "channel/external/program_start.h"

#include <array>

#include "channel/external/command_words.h"
#include "platform/dos.h"

namespace qx::channel {
namespace {

constexpr std::array<const char*, 4> kPassed{{"HOME", "LANG", "TZ", "QTH"}};

}  // namespace

std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> env;
  for (const char* name : kPassed) {
    const std::string value = dos::GetEnv(name);
    if (!value.empty()) env.push_back(std::string(name) + "=" + value);
  }
  env.push_back("TERM=dumb");
  return env;
}

ProgramStart StartProgram(std::string_view commandLine, const std::string& dosFolder, const std::string& outputPath,
                          platform::ChildProcess& child, const std::string& programFolder) {
  ProgramStart start;
  std::vector<std::string> words = SplitCommandLine(commandLine);
  if (words.empty()) {
    start.lookup = Lookup::kMissing;
    start.dosError = dos::kFileNotFound;
    return start;
  }
  start.word = words.front();
  const FoundProgram found = FindProgram(start.word, programFolder);
  start.lookup = found.result;
  if (found.result != Lookup::kFound) {
    start.dosError = found.result == Lookup::kNotProgram ? dos::kAccessDenied : dos::kFileNotFound;
    return start;
  }
  platform::ChildLaunch launch;
  launch.program = found.hostPath;
  launch.arguments.assign(words.begin() + 1, words.end());
  launch.environment = ProgramEnvironment();
  if (dos::HostPath(dosFolder, &launch.workingDirectory) != dos::kOk || !dos::DirectoryExists(dosFolder)) {
    start.dosError = dos::kPathNotFound;
    return start;
  }
  if (const int e = dos::HostPath(outputPath, &launch.outputPath); e != dos::kOk) {
    start.dosError = e;
    return start;
  }
  if (const int e = child.Start(launch); e != 0) start.dosError = DosStartError(e);
  return start;
}

}  // namespace qx::channel
