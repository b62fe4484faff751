#include "screen/status_line.h"

#include <algorithm>
#include <string>

#include "screen/bar_string.h"
#include "screen/screen_colours.h"
#include "toolkit/text_screen.h"

namespace qx::screen {

namespace {

constexpr std::uint8_t kLevel = 60;
constexpr char kSeparator = '\xB3';
constexpr int kBarCells = 10;

std::string PortLabel(const std::string& name) {
  std::string n = name.substr(0, 4);
  return std::string(4 - n.size(), ' ') + n + ":";
}

void DrawPort(tk::TextScreen& s, int col, int row, int port, const ScreenColours& c, LinkFigures& link) {
  const std::uint16_t free = FreeBufferCount(link.FreeBuffersReply(port));
  std::uint16_t peak = link.BufferPeak(port);
  if (free > peak) {
    peak = free;
    link.SetBufferPeak(port, peak);
  }
  s.Write(col, row, PortLabel(link.PortName(port)), c[4]);
  std::string bar = BarString(kBarCells, peak - free, peak);
  bar.resize(kBarCells, ' ');
  s.Write(col + 5, row, bar, c[6]);
  const bool low = peak > 4 * static_cast<int>(free);
  s.Write(col + 15, row, NumberField(free, 4, false), low ? c[5] : c[4]);
}

std::string KbFigure(const char* label, std::int64_t kb) {
  return std::string(label) + NumberField(std::max<std::int64_t>(kb, 0), 7, true) + " kB";
}

}  // namespace

std::uint16_t FreeBufferCount(const std::string& reply) {
  std::size_t i = 0;
  while (i < reply.size() && reply[i] == ' ') ++i;
  std::uint32_t n = 0;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
    n = n * 10 + static_cast<std::uint32_t>(reply[i] - '0');
    if (n > 65535) return 65535;
  }
  return static_cast<std::uint16_t>(n);
}

std::string NumberField(std::int64_t value, int width, bool zeros) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits.substr(0, static_cast<std::size_t>(width));
  return std::string(static_cast<std::size_t>(width) - digits.size(), zeros ? '0' : ' ') + digits;
}

void StatusLine::ClearRows(tk::TextScreen& s, int row, const ScreenColours& c) {
  tk::WriteLevelScope level(s, kLevel);
  s.Repeat(1, row, tk::kColumns, ' ', c[5]);
  s.Repeat(1, row + 1, tk::kColumns, ' ', c[5]);
}

void StatusLine::Draw(tk::TextScreen& s, int row, const ScreenColours& c, LinkFigures* link,
                      const StatusFigures& f) const {
  tk::WriteLevelScope level(s, kLevel);
  s.Write(2, row, "B", f.detectBin ? c[5] : c[4]);
  s.Write(4, row, "7", f.detect7p ? c[5] : c[4]);
  s.Write(6, row, std::string(1, kSeparator), c[5]);
  s.Write(6, row + 1, std::string(1, kSeparator), c[5]);
  if (link != nullptr) {
    int col = 7, y = row;
    for (int p = 1; p <= std::min(link->PortCount(), 4); ++p) {
      DrawPort(s, col, y, p, c, *link);
      if (col < 21) {
        col = 28;
      } else {
        col = 7;
        y = row + 1;
      }
    }
  }
  if (f.operatorAway) s.Write(2, row + 1, "QRL", c[QrlEntry()]);
  else s.Write(2, row + 1, "   ", c[5]);
  s.Write(60, row, KbFigure("mem:", f.freeHeapBytes / 1024), f.memoryLow ? c[5] : c[4]);
  s.Write(60, row + 1, KbFigure("dsk:", f.freeDiskKb), c[4]);
}

}  // namespace qx::screen
