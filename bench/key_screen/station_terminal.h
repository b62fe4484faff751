// The station program in a pseudo-terminal of the benchmark's own, as an
// operator's terminal emulator runs it: the benchmark types bytes into it and
// keeps a model of the screen from everything the program writes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/key_screen/screen_model.h"

namespace qx::bench {

using Clock = std::chrono::steady_clock;

class StationTerminal {
 public:
  StationTerminal(int columns, int rows) : screen_(columns, rows) {}
  ~StationTerminal() { Kill(); }
  StationTerminal(const StationTerminal&) = delete;
  StationTerminal& operator=(const StationTerminal&) = delete;

  // Runs `argv` with `env` added to the environment and its standard error
  // into `errorFile`.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& errorFile);
  pid_t Pid() const { return pid_; }

  // Types bytes; the moment they were handed to the terminal.
  Clock::time_point Type(const std::string& bytes);
  // Reads the program's output until `done` holds or `deadline` passes;
  // the moment it held (after the output that made it true was read), or
  // nothing. The output is read all the time, so the program never waits
  // on a full terminal.
  bool WaitFor(const std::function<bool(const ScreenModel&)>& done, Clock::time_point deadline,
               Clock::time_point* when = nullptr);
  // Only reads output for `ms`.
  void Pump(int ms);

  // Waits up to `ms` for the program to end; its exit status (-1: still
  // running or already gone).
  int WaitExit(int ms);
  // SIGTERM, then SIGKILL after two seconds.
  void Kill();
  const ScreenModel& Screen() const { return screen_; }

 private:
  bool ReadSome(int timeoutMs);

  ScreenModel screen_;
  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
};

}  // namespace qx::bench
