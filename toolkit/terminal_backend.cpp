#include "toolkit/terminal_backend.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include <ncursesw/curses.h>

#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/cp437.h"
#include "platform/poller.h"
#include "platform/stop_signals.h"
#include "toolkit/colour_map.h"
#include "toolkit/glyph_memory.h"
#include "toolkit/palette.h"
#include "toolkit/role_glyphs.h"
#include "toolkit/text_screen.h"

namespace qx::tk {

namespace {

// Mouse: button events with motion while a button is held (1002), so a
// window can be dragged and the release is seen, in the SGR form (1006),
// which has no coordinate limit. Off also clears 1000 in case a terminal
// took 1002 as that.
constexpr char kMouseOn[] = "\033[?1002h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1002l\033[?1000l";

// How long the start waits for the terminal's answers. Every terminal
// answers the device attributes at once; one that does not costs this
// once, and keeps the timing rule for Esc.
constexpr std::int64_t kAnswerWaitMs = 500;

int resizeWriteFd = -1;
TerminalBackend* openBackend = nullptr;

// The last words of a station ended by a signal: the bytes that undo the
// start's modes and the terminal's modes from before, both ready before any
// signal can come, so the handler only writes.
char lastWords[128];
std::size_t lastWordsLength = 0;
struct termios startModes{};
bool haveStartModes = false;

void SayLastWords() {
  if (lastWordsLength > 0) {
    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, lastWords, lastWordsLength);
  }
  if (haveStartModes) tcsetattr(STDIN_FILENO, TCSANOW, &startModes);
}

void OnWinch(int) {
  if (resizeWriteFd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(resizeWriteFd, &b, 1);
  }
}

void WriteAll(const char* s) {
  std::size_t len = std::strlen(s);
  while (len > 0) {
    const ssize_t n = write(STDOUT_FILENO, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<std::size_t>(n);
  }
}

bool Utf8Locale() {
  const char* cs = nl_langinfo(CODESET);
  return cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

}  // namespace

TerminalBackend::TerminalBackend(platform::Poller& poller) : poller_(poller) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error_ = "standard input and output must be a terminal";
    return;
  }
  std::setlocale(LC_CTYPE, "");
  if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  haveStartModes = tcgetattr(STDIN_FILENO, &startModes) == 0;
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error_ = "the terminal type (TERM) is unknown";
    return;
  }
  open_ = true;
  ok_ = true;
  openBackend = this;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the toolkit decodes the sequences itself
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  curs_set(0);
  if (has_colors()) {
    start_color();
    if (can_change_color() && COLORS >= 16 && COLOR_PAIRS >= 257) mode_ = ColourMode::kRedefined;
    else if (COLORS >= 256) mode_ = ColourMode::kNearest256;
    else if (COLORS >= 8) mode_ = ColourMode::kBasic;
  }
  WriteAll(kMouseOn);
  AskKeyReports();
  PrepareLastWords();
  platform::SetLastWords(&SayLastWords);

  if (pipe(resizePipe_) == 0) {
    resizeWriteFd = resizePipe_[1];
    struct sigaction sa{};
    sa.sa_handler = OnWinch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
    resizePollId_ = poller_.Add(resizePipe_[0], POLLIN, [this](int fd, short) {
      char buf[64];
      [[maybe_unused]] const ssize_t n = read(fd, buf, sizeof buf);
      const int before = rows_;
      CheckSize();
      if (rows_ != before || !tooSmall_) {
        if (onResize) onResize(rows_);
      }
    });
  }
  SetFatalScreenWriter([](std::string_view text) {
    if (openBackend != nullptr) openBackend->Close();
    const std::string line = "\r\n" + cp437::ToUtf8Shown(text) + "\r\n";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
  });
  CheckSize();
}

TerminalBackend::~TerminalBackend() { Close(); }

void TerminalBackend::Close() {
  if (!open_) return;
  open_ = false;
  ok_ = false;
  SetFatalScreenWriter(nullptr);
  platform::SetLastWords(nullptr);
  lastWordsLength = 0;
  if (resizePollId_ >= 0) poller_.Remove(resizePollId_);
  resizePollId_ = -1;
  signal(SIGWINCH, SIG_DFL);
  resizeWriteFd = -1;
  for (int& fd : resizePipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // The modes go while the terminal still shows the station's screen:
  // kitty keeps the flags of each screen apart.
  WriteAll(reports_.End().c_str());
  WriteAll(kMouseOff);
  curs_set(1);
  endwin();
  if (openBackend == this) openBackend = nullptr;
}

void TerminalBackend::AskKeyReports() {
  WriteAll(std::string(KeyReports::kStart).c_str());
  TerminalAnswers answers;
  std::string got;
  const std::int64_t until = platform::TheClock().MonotonicMs() + kAnswerWaitMs;
  while (!answers.attributes) {
    const std::int64_t left = until - platform::TheClock().MonotonicMs();
    if (left <= 0) break;
    struct pollfd p{STDIN_FILENO, POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & POLLIN) == 0) break;
    char buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
    TakeAnswers(got, answers);
  }
  // Keys typed meanwhile are the first the station reads; an answer that
  // comes late is no key and the decoder drops it.
  early_ = std::move(got);
  WriteAll(reports_.Answered(answers).c_str());
}

void TerminalBackend::PrepareLastWords() {
  std::string words = reports_.End() + kMouseOff + "\033[?25h";
  // Back from the station's screen to the one the shell was on.
  if (const char* leave = tigetstr(const_cast<char*>("rmcup")); leave != nullptr && leave != reinterpret_cast<char*>(-1))
    words += leave;
  lastWordsLength = std::min(words.size(), sizeof lastWords);
  std::memcpy(lastWords, words.data(), lastWordsLength);
}

void TerminalBackend::CheckSize() {
  struct winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  termRows_ = LINES;
  termCols_ = COLS;
  tooSmall_ = termCols_ < kColumns || termRows_ < kMinRows;
  rows_ = std::clamp(termRows_, kMinRows, kMaxRows);
  fullRepaint_ = true;
  erase();
  if (tooSmall_) ShowTooSmall();
}

std::vector<std::string> TooSmallNote(int columns, int rows) {
  char note[160];
  std::snprintf(note, sizeof note, "QX needs a terminal of at least %d columns and %d rows; this one has %d x %d.",
                kColumns, kMinRows, columns, rows);
  // The last column is left free: a write there may scroll some terminals.
  const std::size_t width = static_cast<std::size_t>(std::max(1, columns - 1));
  std::vector<std::string> lines;
  std::string line;
  const std::string text = note;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {  // a word wider than the terminal is broken
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::move(line)), line.clear();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void TerminalBackend::ShowTooSmall() {
  const std::vector<std::string> lines = TooSmallNote(termCols_, termRows_);
  attrset(A_NORMAL);
  erase();
  const int top = std::max(0, (termRows_ - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < termRows_; ++i)
    mvaddnstr(top + i, 0, lines[static_cast<std::size_t>(i)].c_str(), std::max(0, termCols_ - 1));
  refresh();
}

void TerminalBackend::Recolour(const Palette& palette) {
  pairs_.clear();
  nextPair_ = 1;
  for (int c = 0; c < 16; ++c) {
    const Rgb6 rgb = palette.AttributeColour(c);
    bright_[c] = false;
    switch (mode_) {
      case ColourMode::kRedefined:
        // Colour numbers are ours to redefine: number c is attribute colour c.
        init_color(static_cast<short>(c), static_cast<short>(ToCurses(rgb.r)),
                   static_cast<short>(ToCurses(rgb.g)), static_cast<short>(ToCurses(rgb.b)));
        termColour_[c] = c;
        break;
      case ColourMode::kNearest256: termColour_[c] = Nearest256(rgb); break;
      case ColourMode::kBasic:
        termColour_[c] = COLORS >= 16 ? VgaToAnsi(c) : VgaToAnsi(c) & 7;
        bright_[c] = COLORS < 16 && c >= 8;
        break;
      case ColourMode::kNone: termColour_[c] = 0; break;
    }
  }
}

short TerminalBackend::PairOf(std::uint8_t attr, unsigned& bold) {
  const int fgc = attr & 0x0F, bgc = (attr >> 4) & 0x0F;
  bold = bright_[fgc] ? A_BOLD : 0;
  if (mode_ == ColourMode::kNone) {
    bold |= bgc != 0 ? A_REVERSE : 0;
    return 0;
  }
  int fg = termColour_[fgc], bg = termColour_[bgc];
  if (mode_ == ColourMode::kBasic && COLORS < 16) bg &= 7;
  const int key = fg << 8 | bg;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  if (nextPair_ >= std::min(COLOR_PAIRS, 32767)) {
    // Out of pairs: start again and paint everything with the new numbers.
    pairs_.clear();
    nextPair_ = 1;
    fullRepaint_ = true;
  }
  const short pair = static_cast<short>(nextPair_++);
  init_extended_pair(pair, fg, bg);
  pairs_[key] = pair;
  return pair;
}

void TerminalBackend::Present(const TextScreen& screen, const Palette& palette, const GlyphMemory& glyphs) {
  if (!ok_) return;
  if (tooSmall_) return;
  if (palette.Version() != paletteVersion_) {
    paletteVersion_ = palette.Version();
    Recolour(palette);
    fullRepaint_ = true;
  }
  if (glyphs.Version() != glyphVersion_) {
    glyphVersion_ = glyphs.Version();
    fullRepaint_ = true;
  }
  const int rows = std::min(screen.Rows(), rows_);
  for (int pass = 0; pass < 2; ++pass) {
    // A pair table that overflowed half way asks for a second, full pass.
    const bool full = fullRepaint_;
    fullRepaint_ = false;
    for (int y = 1; y <= rows; ++y) {
      for (int x = 1; x <= kColumns; ++x) {
        const Cell c = screen.At(x, y);
        Cell& s = shadow_[(y - 1) * kColumns + (x - 1)];
        if (!full && s == c) continue;
        s = c;
        unsigned extra = 0;
        const short pair = PairOf(c.attr, extra);
        wchar_t wch[2] = {static_cast<wchar_t>(ShownAs(c.ch, glyphs)), 0};
        cchar_t cc;
        int ext = pair;
        setcchar(&cc, wch, static_cast<attr_t>(extra), 0, &ext);
        mvadd_wch(y - 1, x - 1, &cc);
      }
    }
    if (!fullRepaint_) break;
  }
  if (screen.CursorShown() && screen.CursorY() >= 1 && screen.CursorY() <= rows) {
    move(screen.CursorY() - 1, std::clamp(screen.CursorX(), 1, kColumns) - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}

void TerminalBackend::Beep() {
  if (ok_) beep();
}

std::string TerminalBackend::ReadAvailable(bool& closed) {
  std::string out = std::move(early_);
  early_.clear();
  char buf[4096];
  for (;;) {
    struct pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    if (p.revents & POLLIN) {
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        out.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
      closed = true;
      break;
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) closed = true;
    break;
  }
  return out;
}

}  // namespace qx::tk
