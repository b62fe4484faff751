/*
 * Runs a program on a pseudo-terminal and turns its output into a ScreenModel. Start forks it and
 * keeps the master side, Type writes there, and ReadSome feeds what comes back to the model; the
 * waiting methods read through it, so output keeps draining. master_ turns -1 when the terminal
 * closes and pid_ when the program has been reaped, and later calls go by these.
 */
#include "bench/key_screen/station_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace qx::bench {

bool StationTerminal::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                            const std::string& errorFile) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(screen_.Columns());
  size.ws_row = static_cast<unsigned short>(screen_.Rows());
  std::vector<char*> args;
  // execv wants writable pointers, so the strings are copied; copy must not change once args
  // points into it.
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) return false;
  if (pid == 0) {
    for (const std::string& e : env) {
      const std::size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    execv(args[0], args.data());
    // Reached only if execv fails. _exit skips the exit handlers inherited from the parent, and
    // WaitExit then reports 127.
    _exit(127);
  }
  pid_ = pid;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

Clock::time_point StationTerminal::Type(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      // When the terminal takes no more input, reading its output lets a program blocked on
      // writing go on to read.
      ReadSome(1);
    }
  }
  return Clock::now();
}

bool StationTerminal::ReadSome(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[65536];
  bool any = false;
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
      // EIO: the program has closed its terminal.
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(master_);
        master_ = -1;
      }
      break;
    }
    screen_.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
    any = true;
  }
  return any;
}

bool StationTerminal::WaitFor(const std::function<bool(const ScreenModel&)>& done, Clock::time_point deadline,
                              Clock::time_point* when) {
  for (;;) {
    if (done(screen_)) {
      if (when != nullptr) *when = Clock::now();
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // done has been asked once more after the last read, so output that came just before the
    // terminal closed still counts.
    if (left <= 0 || master_ < 0) return false;
    ReadSome(static_cast<int>(std::min<long long>(left, 100)));
  }
}

void StationTerminal::Pump(int ms) {
  WaitFor([](const ScreenModel&) { return false; }, Clock::now() + std::chrono::milliseconds(ms));
}

int StationTerminal::WaitExit(int ms) {
  if (pid_ <= 0) return status_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // Death by signal becomes 128 plus its number, so SIGTERM, 15, gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (master_ >= 0) close(master_);
      master_ = -1;
      return status_;
    }
    // pid_ stays set, so a later call can go on waiting.
    if (Clock::now() >= deadline) return -1;
    // Its last output (the screen handed back) is read while it ends.
    if (!ReadSome(20)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void StationTerminal::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  if (WaitExit(2000) >= 0) return;
  kill(pid_, SIGKILL);
  // Waits again so that the killed program is reaped and not left a zombie.
  WaitExit(5000);
}

}  // namespace qx::bench
