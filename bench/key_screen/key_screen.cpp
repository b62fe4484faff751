// Key to screen through the terminal, as the operator sees it. The station
// program runs in a pseudo-terminal of the benchmark's own (80 x 25,
// xterm-256color) on a fresh drive made from the build's station template,
// its port 1 a COM port on the standalone emulator held to the line's rate
// (`tncemu --pty --pace --baud N`). A simulated station calls in and sends
// text lines without pause, so channel 1, the focused window, receives all
// the time (its lines are not answered: the station's error text is made
// silent in the copy). Then keys are typed into the terminal with random
// gaps:
//   editing keys: a printable character into the channel's input line and
//     Backspace, each timed from the write to the terminal until the
//     character shows or is gone on the screen that the program's output
//     makes;
//   Enter: sends the typed line through the TNC, timed until the line shows
//     in the channel's window.
// The typed characters are ones the streamed text and the screen never show.
// Goals: an editing key within 30 ms; Enter no later than the end of the
// answer in flight (a poll and a full 256-byte answer at the line's rate).
// usage: bench_key_screen [SECONDS_PER_RATE [QX TNCEMU TEMPLATE_DIR]]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/key_screen/station_terminal.h"
#include "tests/tnc/tncemu_process.h"

namespace fs = std::filesystem;
using qx::bench::Clock;
using qx::bench::ScreenModel;
using qx::bench::StationTerminal;

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr const char* kCall = "DL1ABC";
constexpr const char* kStreamer = "DL7STR";
// The typed characters. None is a station key, none is in the stream or in
// the screen's own texts (checked at the start).
constexpr char kEditChars[] = {'{', '}'};
constexpr char kLineMarks[] = {'^', '|', '\\', '$', '&', '@'};
constexpr double kEditGoalMs = 30;
// A poll ("G" in a frame of 4 bytes) and the longest answer (3 + 256 bytes).
constexpr int kLongestExchangeBytes = 4 + 3 + 256;
constexpr auto kKeyTimeout = std::chrono::seconds(5);

// Processes to end when the overall time runs out: the first alarm kills
// them, so every wait of the run fails at once and the run cleans up; a
// second one ends the benchmark as it stands.
volatile pid_t stationPid = -1;
volatile pid_t emulatorPid = -1;
volatile sig_atomic_t timedOut = 0;

void OverallTimeout(int) {
  if (timedOut != 0) {
    const char text[] = "bench_key_screen: stopped\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(2);
  }
  timedOut = 1;
  if (stationPid > 0) kill(stationPid, SIGKILL);
  if (emulatorPid > 0) kill(emulatorPid, SIGKILL);
  const char text[] = "bench_key_screen: overall time-out, the station and the emulator killed\n";
  (void)!write(2, text, sizeof text - 1);
  alarm(20);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  std::vector<double> edit;
  std::vector<double> enter;
  int lost = 0;         // keys whose effect never showed
  int lines = 0;        // stream lines the window showed meanwhile
  double seconds = 0;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The template's settings with port 1 a COM port on `device` at `baud`.
void MakeComStation(const fs::path& station, const std::string& device, int baud) {
  std::string in = ReadFile(station / "CONFIG.INI");
  ReplaceAll(in, "N0CALL", kCall);
  std::string out;
  std::istringstream lines(in);
  for (std::string line; std::getline(lines, line);) {
    const std::string end = !line.empty() && line.back() == '\r' ? "\r" : "";
    if (line.rfind("tnc1=0 ", 0) == 0) line = "tnc1=1 " + line.substr(7);
    if (line.rfind("emu1=", 0) == 0) continue;
    if (line.rfind("com1_par=", 0) == 0) line = "com1_par=8 N 1 " + std::to_string(baud) + end;
    out += line + "\n";
  }
  out += "com1_dev=" + device + "\r\n";
  std::ofstream(station / "CONFIG.INI", std::ios::binary) << out;
  // Quick acknowledgements and no TX delay, so the host line is the limit
  // of the stream, not the simulated link's timers.
  std::ofstream(station / "START.PAR", std::ios::binary | std::ios::app) << "T=1\r\nW=1\r\nP=255\r\n@T2= 1\r\n";
  // The caller's lines get no answer: the channel only receives.
  std::ofstream(station / "COMMAND" / "ERROR.txt", std::ios::binary) << "&EXIT\r\n";
}

std::string StreamLine(int n) {
  char line[96];
  std::snprintf(line, sizeof line, "Line %05d of the stream from %s, only letters and digits 0123456789 ABCDEF",
                n % 100000, kStreamer);
  return line;
}

// A station that calls in and sends `count` lines of letters and digits
// without pause (the radio channel is unlimited: the host line is the
// bottleneck).
void MakeStream(const fs::path& dir, int count) {
  std::ofstream dialogue(dir / "stream.dlg", std::ios::binary);
  for (int i = 1; i <= count; ++i) dialogue << "send " << StreamLine(i) << "\n";
  std::ofstream(dir / "stream.sim", std::ios::binary)
      << "channel bitrate 0 delay 5\n"
      << "dialogue " << kStreamer << " target " << kCall << " after 2 every 0 script stream.dlg log stream.log\n";
}

// Rows of the focused window's text: inside the double frame.
bool FocusedWindow(const ScreenModel& s, int* first, int* last) {
  int top = -1, bottom = -1;
  for (int y = 0; y < s.Rows(); ++y) {
    if (top < 0 && s.RowContains(y, "╔")) top = y;
    if (top >= 0 && s.RowContains(y, "╚")) {
      bottom = y;
      break;
    }
  }
  if (top < 0 || bottom <= top + 1) return false;
  *first = top + 1;
  *last = bottom - 1;
  return true;
}

// The highest line number of the stream in the focused window.
int LastStreamLine(const ScreenModel& s) {
  int first = 0, last = 0, best = 0;
  if (!FocusedWindow(s, &first, &last)) return 0;
  for (int y = first; y <= last; ++y) {
    const std::string row = s.Row(y);
    const std::size_t at = row.find("Line ");
    if (at != std::string::npos) best = std::max(best, std::atoi(row.c_str() + at + 5));
  }
  return best;
}

bool Measure(const std::string& qx, const std::string& tncemu, const fs::path& templ, int baud, double seconds,
             Figures* f) {
  char pattern[] = "/tmp/qx-key-screen-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  const fs::path dir = pattern;
  const fs::path station = dir / "c" / "QX";
  bool ok = false;
  {
    fs::create_directories(station);
    for (const fs::directory_entry& e : fs::directory_iterator(templ)) {
      const std::string name = e.path().filename().string();
      if (name == "CMakeFiles" || name == "cmake_install.cmake" || name == "Makefile") continue;
      fs::copy(e.path(), station / name, fs::copy_options::recursive);
    }
    // Enough lines for the whole run at the line's rate, and some.
    MakeStream(dir, std::clamp(static_cast<int>((seconds + 60) * baud / 10 / 80), 500, 10000));
    qx::tnc::testing::TncEmuProcess emu(tncemu, (dir / "com1").string(),
                                        {"--pace", "--baud", std::to_string(baud), "--channels", "4", "--radio",
                                         "sim " + (dir / "stream.sim").string()});
    StationTerminal term(kColumns, kRows);
    const bool emulating = emu.Start();
    emulatorPid = emu.pid();
    if (!emulating) {
      std::fprintf(stderr, "%d baud: tncemu did not start\n", baud);
    } else {
      MakeComStation(station, (dir / "com1").string(), baud);
      const bool started = term.Start({qx, "--drive", "C=" + (dir / "c").string()},
                                      {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "QX_SOUND=none", "HOME=" + dir.string()},
                                      (dir / "err").string());
      stationPid = term.Pid();
      // The stream runs in the focused window.
      const auto streaming = [](const ScreenModel& s) { return LastStreamLine(s) > 0; };
      if (!started || !term.WaitFor(streaming, Clock::now() + std::chrono::seconds(90))) {
        std::fprintf(stderr, "%d baud: the stream never showed in the focused window; the screen:\n", baud);
        for (int y = 0; y < kRows; ++y) std::fprintf(stderr, "  %s\n", term.Screen().Row(y).c_str());
      } else {
        std::vector<char> marks;
        for (char c : kLineMarks)
          if (!term.Screen().Contains(static_cast<unsigned char>(c))) marks.push_back(c);
        for (char c : kEditChars)
          if (term.Screen().Contains(static_cast<unsigned char>(c))) marks.clear();
        if (marks.size() < 2) {
          std::fprintf(stderr, "%d baud: the screen shows the typed characters already\n", baud);
        } else {
          ok = true;
          std::minstd_rand random(static_cast<unsigned>(baud));
          std::uniform_int_distribution<int> gap(20, 150);
          const auto shows = [](char c) {
            return [c](const ScreenModel& s) { return s.Contains(static_cast<unsigned char>(c)); };
          };
          const auto gone = [](char c) {
            return [c](const ScreenModel& s) { return !s.Contains(static_cast<unsigned char>(c)); };
          };
          // One key, timed until `done` holds.
          const auto key = [&](const std::string& bytes, const std::function<bool(const ScreenModel&)>& done,
                               std::vector<double>* into) {
            term.Pump(gap(random));
            const Clock::time_point typed = term.Type(bytes);
            Clock::time_point seen;
            if (term.WaitFor(done, typed + kKeyTimeout, &seen)) {
              into->push_back(Ms(seen - typed));
              return true;
            }
            ++f->lost;
            return false;
          };
          term.Pump(1000);
          const int firstLine = LastStreamLine(term.Screen());
          const Clock::time_point start = Clock::now();
          const Clock::time_point end = start + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
          std::size_t round = 0;
          while (Clock::now() < end && f->lost < 5 && timedOut == 0) {
            const char c = kEditChars[round % std::size(kEditChars)];
            key(std::string(1, c), shows(c), &f->edit);
            key("\x7f", gone(c), &f->edit);
            // A line mark that is nowhere on the screen now (a sent line
            // stays in the window until the stream has pushed it out).
            char mark = 0;
            for (std::size_t i = 0; i < marks.size() && mark == 0; ++i) {
              const char m = marks[(round + i) % marks.size()];
              if (!term.Screen().Contains(static_cast<unsigned char>(m))) mark = m;
            }
            ++round;
            if (mark == 0) continue;
            if (!key(std::string(1, mark), shows(mark), &f->edit)) continue;
            key("\r",
                [mark](const ScreenModel& s) {
                  int first = 0, last = 0;
                  return FocusedWindow(s, &first, &last) && s.ContainsIn(static_cast<unsigned char>(mark), first, last);
                },
                &f->enter);
          }
          f->seconds = Ms(Clock::now() - start) / 1000;
          f->lines = LastStreamLine(term.Screen()) - firstLine;
        }
      }
      // Alt-X, as the operator ends it.
      term.Type("\x1bx");
      const int code = term.WaitExit(30000);
      if (code != 0) {
        std::fprintf(stderr, "%d baud: the station %s\n", baud,
                     code < 0 ? "did not end within 30 s of Alt-X" : ("ended with code " + std::to_string(code)).c_str());
        const std::string err = ReadFile(dir / "err");
        if (!err.empty()) std::fprintf(stderr, "its stderr: %s\n", err.c_str());
        ok = false;
      }
      term.Kill();
      stationPid = -1;
    }
    emulatorPid = -1;
  }
  fs::remove_all(dir);
  return ok;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

void PrintRow(int baud, const char* kind, const std::vector<double>& v, double goal) {
  if (v.empty()) {
    std::printf("%6d  %-34s %5d   no key showed\n", baud, kind, 0);
    return;
  }
  const double p90 = Quantile(v, 0.9);
  std::printf("%6d  %-34s %5zu %8.1f %8.1f %8.1f   <= %5.0f ms  %s\n", baud, kind, v.size(), Quantile(v, 0.5), p90,
              Quantile(v, 1.0), goal, p90 <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 15.0;
  const std::string qx = argc > 2 ? argv[2] : QX_PROGRAM;
  const std::string tncemu = argc > 3 ? argv[3] : QX_TNCEMU;
  const fs::path templ = argc > 4 ? fs::path(argv[4]) : fs::path(QX_TEMPLATE);
  if (seconds <= 0 || !fs::exists(qx) || !fs::exists(tncemu) || !fs::exists(templ / "CONFIG.INI")) {
    std::fprintf(stderr, "usage: bench_key_screen [SECONDS_PER_RATE [QX TNCEMU TEMPLATE_DIR]]\n");
    return 2;
  }
  const int rates[] = {9600, 38400};
  signal(SIGALRM, OverallTimeout);
  // Start-up, the run and the shutdown of each rate, with room.
  alarm(static_cast<unsigned>(std::size(rates) * (seconds + 180)));
  int rc = 0;
  std::vector<std::pair<int, Figures>> results;
  for (int baud : rates) {
    if (timedOut != 0) break;
    Figures f;
    if (!Measure(qx, tncemu, templ, baud, seconds, &f)) rc = 1;
    results.emplace_back(baud, f);
  }
  alarm(0);
  if (timedOut != 0) rc = 1;
  std::printf("key to screen: qx in an 80x25 terminal, port 1 on tncemu --pty --pace, channel 1 receiving\n");
  std::printf("%6s  %-34s %5s %8s %8s %8s   %-9s\n", "baud", "key", "keys", "median", "p90", "max", "goal");
  for (const auto& [baud, f] : results) {
    PrintRow(baud, "editing (character, Backspace)", f.edit, kEditGoalMs);
    PrintRow(baud, "Enter (the line in the window)", f.enter, kLongestExchangeBytes * 10.0 * 1000 / baud);
    const double bytes = f.seconds > 0 ? f.lines * static_cast<double>(StreamLine(1).size() + 1) / f.seconds : 0;
    std::printf("%6s  meanwhile channel 1 showed %d stream lines in %.1f s (%.1f lines/s, %.0f %% of the line's bytes)%s\n",
                "", f.lines, f.seconds, f.seconds > 0 ? f.lines / f.seconds : 0.0, 100.0 * bytes / (baud / 10.0),
                f.lost > 0 ? (", " + std::to_string(f.lost) + " keys never showed").c_str() : "");
  }
  return rc;
}
