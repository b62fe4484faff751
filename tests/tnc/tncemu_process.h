// The standalone TNC emulator as a child process on a pseudo-terminal: the
// far end of a COM port, as an operator would run it. Start() runs it and
// reads the pseudo-terminal's name from its first line of output; Kill()
// ends it (SIGTERM, then waits). The emulator keeps a symbolic link at
// `linkPath` to its present pseudo-terminal (--link), so a station can keep
// one comN_dev across a restart of the emulator.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace qx::tnc::testing {

class TncEmuProcess {
 public:
  // `program`: the tncemu executable; `args`: its options after --pty.
  TncEmuProcess(std::string program, std::string linkPath, std::vector<std::string> args)
      : program_(std::move(program)), linkPath_(std::move(linkPath)), args_(std::move(args)) {}
  ~TncEmuProcess() { Kill(); }
  TncEmuProcess(const TncEmuProcess&) = delete;
  TncEmuProcess& operator=(const TncEmuProcess&) = delete;

  // The tncemu of the build tree: QX_BINARY_DIR (set for the tests), else
  // `fallback`.
  static std::string Find(const char* fallback = "") {
    if (const char* dir = std::getenv("QX_BINARY_DIR")) return std::string(dir) + "/emulator/tncemu";
    return fallback;
  }

  bool Start() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> all{program_, "--pty", "--link", linkPath_};
    all.insert(all.end(), args_.begin(), args_.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      pid_ = -1;
      return false;
    }
    // The first line is the pseudo-terminal's name.
    std::string name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (name.empty() || name.back() != '\n') {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{out[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char c = 0;
      if (read(out[0], &c, 1) != 1) break;
      name.push_back(c);
    }
    close(out[0]);
    if (name.empty() || name.back() != '\n') {
      Kill();
      return false;
    }
    name.pop_back();
    pty_ = name;
    return true;
  }

  // Ends the emulator and returns its CPU seconds (user + system).
  double Kill() {
    if (pid_ <= 0) return 0;
    kill(pid_, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }

  const std::string& pty() const { return pty_; }
  const std::string& link() const { return linkPath_; }
  pid_t pid() const { return pid_; }

 private:
  std::string program_;
  std::string linkPath_;
  std::vector<std::string> args_;
  pid_t pid_ = -1;
  std::string pty_;
};

}  // namespace qx::tnc::testing
