#include "tools/fadeshow/terminal_screen.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace qx::fadeshow {
namespace {

// What a fatal signal must undo; read by the handler, so plain flags.
struct termios g_savedMode;
volatile sig_atomic_t g_modeSaved = 0;
volatile sig_atomic_t g_inShow = 0;
volatile sig_atomic_t g_paletteChanged = 0;
volatile sig_atomic_t g_cursorHidden = 0;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr char kCancel[] = "\x18";  // ends any sequence cut short by a signal
constexpr char kLeaveShow[] = "\x1b[?1049l";
constexpr char kResetPalette[] = "\x1b]104\x1b\\\x1b]110\x1b\\\x1b]111\x1b\\";
constexpr char kShowCursor[] = "\x1b[?25h";

void WriteAll(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDOUT_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only async-signal-safe calls: it runs in the signal handler too. The
// input queue is left as it is (TCSANOW), so typed keys stay for the shell.
void PutTerminalBack() {
  WriteAll(kCancel, sizeof kCancel - 1);
  WriteAll("\x1b[0m", 4);
  if (g_inShow) WriteAll(kLeaveShow, sizeof kLeaveShow - 1);
  if (g_paletteChanged) WriteAll(kResetPalette, sizeof kResetPalette - 1);
  if (g_cursorHidden) WriteAll(kShowCursor, sizeof kShowCursor - 1);
  if (g_modeSaved) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedMode);
  g_inShow = 0;
  g_paletteChanged = 0;
  g_cursorHidden = 0;
  g_modeSaved = 0;
}

void OnFatalSignal(int signal) {
  PutTerminalBack();
  // The handler was reset to the default on entry: this ends the program
  // with the signal's own status once the handler returns.
  raise(signal);
}

// Looks at standard input without reading it.
bool KeyWaiting() {
  pollfd key{STDIN_FILENO, POLLIN, 0};
  return poll(&key, 1, 0) > 0 && (key.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// The ANSI colour number of each attribute colour (the VGA counts blue
// first, the terminal red).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int AnsiIndex(int colour) { return kAnsiColour[colour & 7] + (colour & 8); }

int Scale8(std::uint8_t sixBit) { return sixBit * 255 / 63; }

// The nearest colour of the 6 x 6 x 6 cube of 256-colour terminals.
int CubeIndex(const Rgb& c) {
  auto level = [](std::uint8_t v) { return (v * 5 + 31) / 63; };
  return 16 + 36 * level(c.r) + 6 * level(c.g) + level(c.b);
}

void AppendUtf8(std::string* out, char32_t code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool EnvironmentSays(const char* name, bool* value) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0' || strcasecmp(text, "auto") == 0) return false;
  *value = std::strcmp(text, "0") != 0 && strcasecmp(text, "off") != 0 &&
           strcasecmp(text, "no") != 0;
  return true;
}

}  // namespace

TerminalOptions DetectTerminal() {
  TerminalOptions options;
  if (!EnvironmentSays("QX_FADESHOW_PALETTE", &options.palette)) {
    int error = 0;
    char ccc[] = "ccc";
    options.palette = setupterm(nullptr, STDOUT_FILENO, &error) == 0 && tigetflag(ccc) > 0;
  }
  const char* colourTerm = std::getenv("COLORTERM");
  options.trueColour = colourTerm != nullptr &&
                       (std::strcmp(colourTerm, "truecolor") == 0 ||
                        std::strcmp(colourTerm, "24bit") == 0);
  std::setlocale(LC_CTYPE, "");
  options.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return options;
}

TerminalScreen::~TerminalScreen() { Restore(); }

bool TerminalScreen::Open(std::string* error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    *error = "fadeshow: standard input and output must be a terminal";
    return false;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      (size.ws_col < kColumns || size.ws_row < kRows)) {
    *error = "fadeshow: the terminal must be at least 80 x 25, it is " +
             std::to_string(size.ws_col) + " x " + std::to_string(size.ws_row);
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &g_savedMode) != 0) {
    *error = std::string("fadeshow: cannot read the terminal mode: ") + std::strerror(errno);
    return false;
  }
  struct sigaction action{};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int s : kFatalSignals) sigaddset(&action.sa_mask, s);
  for (int s : kFatalSignals) sigaction(s, &action, nullptr);
  // Stopping in the middle would leave the terminal in the show's mode.
  signal(SIGTSTP, SIG_IGN);
  g_modeSaved = 1;

  // No echo and no line editing, so keys typed during the show stay unseen
  // in the input queue; signals from the keyboard still work.
  struct termios mode = g_savedMode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  open_ = true;
  frameStartNs_ = MonotonicNs();
  frame_ = 0;
  return true;
}

void TerminalScreen::Put(std::string_view text) { out_.append(text); }

void TerminalScreen::Flush() {
  if (!out_.empty()) WriteAll(out_.data(), out_.size());
  out_.clear();
}

void TerminalScreen::HideCursor() {
  g_cursorHidden = 1;
  Put("\x1b[?25l");
}

void TerminalScreen::SetPalette(const Palette& palette) {
  if (!options_.palette) return;
  g_paletteChanged = 1;
  char text[64];
  for (int c = 0; c < 16; ++c) {
    std::snprintf(text, sizeof text, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", AnsiIndex(c),
                  Scale8(palette[c].r), Scale8(palette[c].g), Scale8(palette[c].b));
    Put(text);
  }
  // Most of what the terminal shows is in its default colours.
  for (auto [code, colour] : {std::pair{10, 7}, std::pair{11, 0}}) {
    std::snprintf(text, sizeof text, "\x1b]%d;rgb:%02x/%02x/%02x\x1b\\", code,
                  Scale8(palette[colour].r), Scale8(palette[colour].g), Scale8(palette[colour].b));
    Put(text);
  }
}

void TerminalScreen::EnterShow() {
  g_inShow = 1;
  Put("\x1b[?1049h");
  Clear();
}

void TerminalScreen::LeaveShow() {
  Put("\x1b[0m");
  Put(kLeaveShow);
  g_inShow = 0;
  for (Shown& s : shown_) s.valid = false;
}

void TerminalScreen::Clear() {
  Put("\x1b[0m\x1b[H\x1b[2J");
  for (Shown& s : shown_) s = Shown{Cell{' ', 0x07}, false, {}, true};
}

void TerminalScreen::AppendColour(bool foreground, int colour, bool striped, const Rgb& stripe) {
  char text[32];
  if (striped && colour == 0) {
    if (options_.trueColour) {
      std::snprintf(text, sizeof text, ";%d;2;%d;%d;%d", foreground ? 38 : 48, Scale8(stripe.r),
                    Scale8(stripe.g), Scale8(stripe.b));
    } else {
      std::snprintf(text, sizeof text, ";%d;5;%d", foreground ? 38 : 48, CubeIndex(stripe));
    }
  } else {
    const int ansi = AnsiIndex(colour);
    const int base = (foreground ? 30 : 40) + (ansi >= 8 ? 60 : 0);
    std::snprintf(text, sizeof text, ";%d", base + (ansi & 7));
  }
  Put(text);
}

void TerminalScreen::Draw(const Screen& screen, const std::array<Rgb, kRows>* stripes) {
  int cursor = -1;  // the cell the terminal writes next, -1 unknown
  std::string style;
  std::string lastStyle;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Cell cell = screen[i];
    const int fg = cell.attribute & 15;
    const int bg = (cell.attribute >> 4) & 15;
    Shown want{cell, stripes != nullptr && (fg == 0 || bg == 0), {}, true};
    if (want.striped) want.stripe = (*stripes)[i / kColumns];
    const Shown& had = shown_[i];
    if (had.valid && had.cell == want.cell && had.striped == want.striped &&
        (!want.striped || had.stripe == want.stripe))
      continue;
    if (cursor != i) {
      char move[16];
      std::snprintf(move, sizeof move, "\x1b[%d;%dH", i / kColumns + 1, i % kColumns + 1);
      Put(move);
    }
    const std::size_t mark = out_.size();
    Put("\x1b[0");
    AppendColour(true, fg, want.striped, want.stripe);
    AppendColour(false, bg, want.striped, want.stripe);
    Put("m");
    style.assign(out_, mark, std::string::npos);
    if (style == lastStyle) {
      out_.resize(mark);
    } else {
      lastStyle = style;
    }
    const char32_t code = cell.character == 0 ? U' ' : cp437::ToUnicode(cell.character);
    if (options_.utf8) {
      AppendUtf8(&out_, code);
    } else {
      out_ += code < 0x80 ? static_cast<char>(code) : '#';
    }
    shown_[i] = want;
    // The last column does not move the cursor on; place it again.
    cursor = (i + 1) % kColumns == 0 ? -1 : i + 1;
  }
}

bool TerminalScreen::Sleep(bool watchKey) {
  const std::int64_t frameNs = 1000000000 / kFramesPerSecond;
  for (;;) {
    const std::int64_t deadline = frameStartNs_ + frame_ * frameNs;
    const std::int64_t left = deadline - MonotonicNs();
    if (left <= 0) {
      // Far behind (a slow terminal): take up the frame clock from now.
      if (-left > 4 * frameNs) {
        frameStartNs_ = MonotonicNs();
        frame_ = 0;
      }
      // A terminal that takes longer than a frame to draw would otherwise
      // keep the key from ever being seen.
      return watchKey && KeyWaiting();
    }
    pollfd key{STDIN_FILENO, POLLIN, 0};
    const timespec wait{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
    const int ready = ppoll(watchKey ? &key : nullptr, watchKey ? 1 : 0, &wait, nullptr);
    if (ready > 0 && (key.revents & (POLLIN | POLLHUP | POLLERR)) != 0) return true;
  }
}

void TerminalScreen::WaitFrames(int frames) {
  Flush();
  frame_ += frames;
  Sleep(false);
}

bool TerminalScreen::WaitFramesOrKey(int frames) {
  Flush();
  frame_ += frames;
  return Sleep(true);
}

void TerminalScreen::Restore() {
  if (!open_) return;
  Flush();
  sigset_t block;
  sigset_t old;
  sigemptyset(&block);
  for (int s : kFatalSignals) sigaddset(&block, s);
  sigprocmask(SIG_BLOCK, &block, &old);
  PutTerminalBack();
  sigprocmask(SIG_SETMASK, &old, nullptr);
  open_ = false;
}

}  // namespace qx::fadeshow
