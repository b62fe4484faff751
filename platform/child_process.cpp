#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qx::platform {
namespace {

// Between fork and exec only async-signal-safe calls: everything the child
// needs is made before the fork.
[[noreturn]] void Fail(int errorPipe) {
  const int e = errno;
  ssize_t ignored = write(errorPipe, &e, sizeof e);
  (void)ignored;
  _exit(127);
}

// `from` becomes `to` for the program (dup2 of a descriptor onto itself
// would leave it to be closed at exec).
bool Place(int from, int to) {
  if (from == to) return fcntl(to, F_SETFD, 0) == 0;
  return dup2(from, to) == to;
}

[[noreturn]] void RunChild(const char* program, char* const* argv, char* const* envp, const char* folder, int in,
                           int out, int errorPipe) {
  setpgid(0, 0);
  // What the station catches or ignores is the program's to decide anew.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) sigaction(s, &plain, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir(folder) != 0) Fail(errorPipe);
  if (!Place(in, 0) || !Place(out, 1) || !Place(out, 2)) Fail(errorPipe);
  // None of the station's descriptors (terminal, serial lines, sockets)
  // reaches the program.
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  execve(program, argv, envp);
  Fail(errorPipe);
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  p.reserve(texts.size() + 1);
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    SignalGroup(SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (outputFd_ >= 0) close(outputFd_);
}

int ChildProcess::Start(const ChildLaunch& launch) {
  if (pid_ > 0) return EBUSY;
  std::vector<std::string> args;
  args.push_back(launch.program);
  args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> env = launch.environment;
  const std::vector<char*> argv = Pointers(args);
  const std::vector<char*> envp = Pointers(env);

  const int out = open(launch.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return errno;
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int errorPipe[2] = {-1, -1};
  if (in < 0 || pipe2(errorPipe, O_CLOEXEC) != 0) {
    const int e = errno;
    if (in >= 0) close(in);
    close(out);
    return e;
  }
  const pid_t pid = fork();
  if (pid == 0) RunChild(launch.program.c_str(), argv.data(), envp.data(), launch.workingDirectory.c_str(), in, out,
                         errorPipe[1]);
  const int forkError = errno;
  close(in);
  close(errorPipe[1]);
  if (pid < 0) {
    close(errorPipe[0]);
    close(out);
    return forkError;
  }
  // Both sides set the group, so a stop sent at once reaches it.
  setpgid(pid, pid);
  int childError = 0;
  ssize_t got;
  while ((got = read(errorPipe[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(errorPipe[0]);
  pid_ = pid;
  outputFd_ = out;
  if (got == static_cast<ssize_t>(sizeof childError)) {
    // The exec failed: the child ends at once.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    exitCode_ = 0;
    return childError != 0 ? childError : ENOEXEC;
  }
  return 0;
}

bool ChildProcess::Ended() {
  if (pid_ <= 0) return true;
  if (reaped_) return true;
  siginfo_t info{};
  // Looked at without reaping, so that the group's number stays the
  // program's while what it left behind is stopped.
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno != ECHILD) return false;
    // Reaped by someone else (SIGCHLD ignored): ended, status unknown.
    reaped_ = true;
    return true;
  }
  if (info.si_pid == 0) return false;
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0;
  return true;
}

void ChildProcess::SignalGroup(int signal) {
  if (pid_ > 0 && !reaped_) kill(-pid_, signal);
}

long long ChildProcess::OutputSize() const {
  struct stat st {};
  if (outputFd_ < 0 || fstat(outputFd_, &st) != 0) return 0;
  return static_cast<long long>(st.st_size);
}

namespace {

volatile sig_atomic_t foreground = 0;

void PassOn(int signal) {
  if (foreground > 0) kill(static_cast<pid_t>(foreground), signal);
}

}  // namespace

int RunAndWait(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> args;
  args.push_back(program);
  args.insert(args.end(), arguments.begin(), arguments.end());
  const std::vector<char*> argv = Pointers(args);
  struct sigaction pass {}, ignore {}, oldTerm {}, oldHup {}, oldInt {}, oldQuit {};
  pass.sa_handler = PassOn;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &pass, &oldTerm);
  sigaction(SIGHUP, &pass, &oldHup);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  int result = -1;
  const pid_t pid = fork();
  if (pid == 0) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &plain, nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (pid > 0) {
    foreground = pid;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    foreground = 0;
    if (got == pid) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127) result = access(program.c_str(), X_OK) == 0 ? 127 : -1;
    }
  }
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

bool IsExecutableFile(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(hostPath.c_str(), X_OK) == 0;
}

}  // namespace qx::platform
