// Figures of `tncemu --pace`: how often the program wakes and how much
// processor time it takes with an idle and with a busy host line, at 9600
// and 38400 baud, and the byte rate the busy line reaches in each
// direction. Idle: a client in host mode that sends nothing. Busy: a client
// that keeps the line full both ways, with rounds of one 256-byte data frame
// on channel 0 (PTT off, so nothing goes on the air) and eight "V" commands
// (32-byte answers), two rounds ahead of the answers.
//
// Wake-ups are the voluntary context switches of the tncemu process (each
// time it sleeps in poll() and is woken again), processor time its user and
// system time, both from /proc.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Usage {
  long wakes = 0;    // voluntary context switches
  long cpuTicks = 0; // user + system, clock ticks
};

Usage Read(pid_t pid) {
  Usage u;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakes = std::atol(line.c_str() + 24);
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = all.rfind(')');
  if (close != std::string::npos) {
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14 || i == 15) u.cpuTicks += std::atol(field.c_str());
    }
  }
  return u;
}

class Emulator {
 public:
  explicit Emulator(int baud) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    std::vector<std::string> args = {QX_TNCEMU, "--pty", "--pace", "--baud", std::to_string(baud), "--radio", "sim",
                                     "--call", "DL1ABC", "--channels", "4"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, QX_TNCEMU, &actions, nullptr, argv.data(), environ) != 0) {
      std::fprintf(stderr, "cannot start %s\n", QX_TNCEMU);
      std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string name;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') name.push_back(c);
    close(out[0]);
    fd_ = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
      std::fprintf(stderr, "cannot open %s\n", name.c_str());
      std::exit(1);
    }
    termios t{};
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
  }
  ~Emulator() {
    close(fd_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  int fd() const { return fd_; }

  // Reads what comes for `seconds`.
  Bytes Drain(double seconds) {
    Bytes got;
    double end = NowSeconds() + seconds;
    while (NowSeconds() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      unsigned char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) got.insert(got.end(), buf, buf + n);
    }
    return got;
  }
  void Write(const Bytes& b) {
    std::size_t done = 0;
    while (done < b.size()) {
      ssize_t n = write(fd_, b.data() + done, b.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else poll(nullptr, 0, 1);
    }
  }

 private:
  pid_t pid_ = 0;
  int fd_ = -1;
};

Bytes Frame(int channel, bool command, const std::string& body) {
  Bytes f;
  f.reserve(3 + body.size());
  f.push_back(static_cast<unsigned char>(channel));
  f.push_back(static_cast<unsigned char>(command ? 1 : 0));
  f.push_back(static_cast<unsigned char>(body.size() - 1));
  for (char c : body) f.push_back(static_cast<unsigned char>(c));
  return f;
}

// Answers complete at the front of `b` (codes 0..5 only, as here); removes
// them and returns the length of each.
std::vector<std::size_t> TakeAnswers(Bytes* b) {
  std::vector<std::size_t> lengths;
  std::size_t i = 0;
  while (b->size() - i >= 2) {
    int code = (*b)[i + 1];
    std::size_t j = i + 2;
    if (code >= 1 && code <= 5) {
      while (j < b->size() && (*b)[j] != 0) ++j;
      if (j >= b->size()) break;
      ++j;
    }
    lengths.push_back(j - i);
    i = j;
  }
  b->erase(b->begin(), b->begin() + static_cast<long>(i));
  return lengths;
}

void Print(const char* what, int baud, double seconds, const Usage& a, const Usage& b, double in, double out) {
  double wakes = static_cast<double>(b.wakes - a.wakes) / seconds;
  double cpu = 100.0 * static_cast<double>(b.cpuTicks - a.cpuTicks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  double line = baud / 10.0;
  std::printf("%-5s %6d baud: %7.0f wake-ups/s  %5.1f %% CPU", what, baud, wakes, cpu);
  if (in >= 0) {
    std::printf("  in %5.0f B/s (%3.0f %%)  out %5.0f B/s (%3.0f %%)", in / seconds, 100 * in / seconds / line,
                out / seconds, 100 * out / seconds / line);
  }
  std::printf("\n");
}

void Run(int baud, double seconds) {
  Emulator emu(baud);
  emu.Write({0x1B});
  emu.Write({'J', 'H', 'O', 'S', 'T', '1', '\r'});
  emu.Drain(0.3);
  emu.Write(Frame(0, true, "X 0"));
  emu.Drain(0.3);

  Usage a = Read(emu.pid());
  emu.Drain(seconds);
  Usage b = Read(emu.pid());
  Print("idle", baud, seconds, a, b, -1, -1);

  // One round: a data frame and eight commands; the answers come in this
  // order, so each answer tells which frame the line has brought in.
  std::vector<Bytes> frames = {Frame(0, false, std::string(256, 'x'))};
  for (int i = 0; i < 8; ++i) frames.push_back(Frame(0, true, "V"));
  Bytes round;
  for (const Bytes& f : frames) round.insert(round.end(), f.begin(), f.end());
  long inBytes = 0, outBytes = 0, answered = 0, written = 0;
  Bytes got;
  a = Read(emu.pid());
  double start = NowSeconds(), end = start + seconds;
  while (NowSeconds() < end) {
    // Two rounds ahead of the answers keep the line full both ways.
    while (written - answered < 2 * static_cast<long>(frames.size())) {
      emu.Write(round);
      written += static_cast<long>(frames.size());
    }
    pollfd p{emu.fd(), POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    unsigned char buf[4096];
    ssize_t n = read(emu.fd(), buf, sizeof buf);
    if (n <= 0) continue;
    got.insert(got.end(), buf, buf + n);
    for (std::size_t length : TakeAnswers(&got)) {
      inBytes += static_cast<long>(frames[static_cast<std::size_t>(answered % static_cast<long>(frames.size()))].size());
      outBytes += static_cast<long>(length);
      ++answered;
    }
  }
  b = Read(emu.pid());
  Print("busy", baud, NowSeconds() - start, a, b, static_cast<double>(inBytes), static_cast<double>(outBytes));
}

}  // namespace

int main() {
  double seconds = std::getenv("QX_BENCH_SECONDS") ? std::atof(std::getenv("QX_BENCH_SECONDS")) : 5.0;
  for (int baud : {9600, 38400}) Run(baud, seconds);
  return 0;
}
