// A program the station starts and does not wait for: an argument list run
// without a shell, standard input from /dev/null, standard output and error
// into one file, a process group of its own (so a stop reaches everything it
// started), a working folder and an environment given by the caller. The
// station looks at it now and then; nothing here blocks.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qx::platform {

// How to start it: what, with which words, where, and into which file.
struct ChildLaunch {
  std::string program;                   // host path of the executable
  std::vector<std::string> arguments;    // without the program's name
  std::string workingDirectory;          // host folder
  std::string outputPath;                // host file, created anew
  std::vector<std::string> environment;  // "NAME=value", the whole of it
};

class ChildProcess {
 public:
  ChildProcess() = default;
  // A program still running is stopped with its group and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program; 0 when it runs, else the errno of what failed (the
  // output file, the working folder, the program itself).
  int Start(const ChildLaunch& launch);
  // True once the program has ended (looked at without waiting).
  bool Ended();
  bool Started() const { return pid_ > 0; }
  // The exit status; 128 + n for a program ended by signal n.
  int ExitCode() const { return exitCode_; }
  // Signal to the program's whole group (nothing once it has been reaped).
  void SignalGroup(int signal);
  // The size the output file has reached.
  long long OutputSize() const;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exitCode_ = 0;
  int outputFd_ = -1;
};

// Runs a program in the foreground (this terminal, this environment) and
// waits for it: its exit status, 128 + n when signal n ended it, -1 when it
// could not be started. A SIGTERM or SIGHUP this process gets meanwhile is
// passed on to it; Ctrl-C and Ctrl-\ are its alone.
int RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

// A plain file (after symbolic links) that this user may execute.
bool IsExecutableFile(const std::string& hostPath);

}  // namespace qx::platform
