// qxrun: runs the station, and when it ends with exit code 255 carries out
// its $QX_EXEC.BAT and starts it again. The batch file is never handed to
// a shell: line 1 ("cd DIR") names the working folder through the station's
// drives, line 2 the program of the station's program folder, its words and
// the redirection into C:\OUTPUT.$$$, under the rules the station uses for
// the direct way (no PATH, a small environment, a process group of its own,
// the watchdog).
//
//   qxrun [--station PROGRAM] [--limit SECONDS] [station options ...]
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "channel/external/batch_file.h"
#include "channel/external/program_start.h"
#include "platform/child_process.h"
#include "platform/dos.h"
#include "platform/text_file.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;

constexpr char kBatchPath[] = "C:\\QX\\$QX_EXEC.BAT";
constexpr int kDefaultLimitSeconds = 55;
constexpr std::chrono::milliseconds kLook{50};
constexpr std::chrono::seconds kGrace{2};

struct Options {
  std::string station;
  int limitSeconds = kDefaultLimitSeconds;
  std::vector<std::string> stationArguments;
  std::string error;
};

// The launcher's own options come first; the rest goes to the station,
// whose --drive options map the drives here too.
Options ParseOptions(int argc, char** argv) {
  Options o;
  o.station = dos::ProgramDirectory() + "/qx";
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--station" || a == "--limit") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (a == "--station") {
        o.station = value;
      } else {
        o.limitSeconds = std::atoi(value.c_str());
        if (o.limitSeconds <= 0) o.error = "--limit wants a number of seconds";
      }
    } else {
      break;
    }
  }
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    o.stationArguments.push_back(a);
    if (a == "--drive" && i + 1 < argc) dos::MapDriveOption(argv[i + 1]);
    if (a.rfind("--drive=", 0) == 0) dos::MapDriveOption(a.substr(8));
  }
  return o;
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines) {
  platform::TextReader in;
  if (in.Open(path) != 0) return false;
  std::string line;
  // A third line is read only to refuse the file.
  while (lines->size() < 3 && in.ReadLine(&line, 255, 4096)) lines->push_back(line);
  return true;
}

// Waits for the program, stopping it with its group once it outlives the
// limit.
void Await(platform::ChildProcess& child, int limitSeconds) {
  const Clock::time_point stop = Clock::now() + std::chrono::seconds(limitSeconds);
  bool termSent = false;
  while (!child.Ended()) {
    const Clock::time_point now = Clock::now();
    if (!termSent && now >= stop) {
      child.SignalGroup(SIGTERM);
      termSent = true;
    } else if (termSent && now >= stop + kGrace) {
      child.SignalGroup(SIGKILL);
    }
    std::this_thread::sleep_for(kLook);
  }
  if (termSent) std::fprintf(stderr, "qxrun: the program was stopped after %d s\n", limitSeconds);
}

// Carries out the batch file the station left, and removes it.
void RunBatch(int limitSeconds) {
  std::vector<std::string> lines;
  if (!ReadLines(kBatchPath, &lines)) {
    std::fprintf(stderr, "qxrun: the station asked for %s, which is not there\n", kBatchPath);
    return;
  }
  dos::DeleteFile(kBatchPath);
  // The station finds no output of an earlier run.
  dos::DeleteFile(channel::kBatchOutput);
  const channel::BatchCommand command = channel::ParseBatchFile(lines);
  if (!command.error.empty()) {
    std::fprintf(stderr, "qxrun: %s: %s; not run\n", kBatchPath, command.error.c_str());
    return;
  }
  platform::ChildProcess child;
  const channel::ProgramStart start = channel::StartProgram(command.commandLine, command.folder, command.output, child);
  if (start.dosError != 0) {
    std::fprintf(stderr, "qxrun: %s: \"%s\" not started (DOS error %d)\n", kBatchPath, start.word.c_str(),
                 start.dosError);
    return;
  }
  Await(child, limitSeconds);
}

}  // namespace

constexpr char kUsage[] = "usage: qxrun [--station PROGRAM] [--limit SECONDS] [station options ...]\n";

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s\n"
                "  --station PROGRAM  the station program (default: qx beside qxrun)\n"
                "  --limit SECONDS    how long a program of $QX_EXEC.BAT may run (default %d)\n"
                "  --help             this text\n"
                "\n"
                "Every other option goes to the station. On its exit code 255 the\n"
                "launcher runs C:\\QX\\$QX_EXEC.BAT itself, without a shell, and starts\n"
                "the station again; any other exit code ends the launcher with it.\n",
                kUsage, kDefaultLimitSeconds);
    return 0;
  }
  dos::MapDrivesFromEnvironment();
  const Options options = ParseOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "qxrun: %s\n%s", options.error.c_str(), kUsage);
    return 1;
  }
  for (;;) {
    const int code = platform::RunAndWait(options.station, options.stationArguments);
    if (code < 0) {
      std::fprintf(stderr, "qxrun: cannot start %s\n", options.station.c_str());
      return 1;
    }
    if (code != channel::kExitExternal) return code;
    RunBatch(options.limitSeconds);
  }
}
