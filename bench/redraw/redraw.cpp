// Time to redraw the whole 80x50 screen: four overlapping windows with
// scrolling views and a background, through the owner map, then shown on
// the headless display (every cell changed). On a terminal it also times
// the ncursesw display.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/poller.h"
#include "toolkit/framed_window.h"
#include "toolkit/headless_backend.h"
#include "toolkit/list_view.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/toolkit.h"

using namespace qx::tk;

namespace {

// Returns the mean time of one redraw in microseconds. Building the windows and hiding them lie
// outside the timed span, while Flush lies inside it, so the display's own cost counts.
double Measure(Backend& display, int rounds) {
  qx::platform::Poller poller;
  Toolkit tk(display, poller);
  std::vector<std::string> lines;
  // The first character is a colour marker running from 'e' to 'm', which the painter below strips
  // off; the rest is the visible text.
  for (int i = 0; i < 500; ++i) lines.push_back(std::string(1, static_cast<char>('e' + i % 9)) + "line " + std::to_string(i) + std::string(60, static_cast<char>('a' + i % 26)));
  VectorLines source(&lines);
  std::vector<std::unique_ptr<FramedWindow>> windows;
  // Declared after the windows, so the views are destroyed before the windows they were built on.
  std::vector<std::unique_ptr<ListView>> views;
  for (int i = 0; i < 4; ++i) {
    windows.push_back(std::make_unique<FramedWindow>(tk, static_cast<std::uint8_t>(41 + i),
                                                     Rect{1 + 5 * i, 1 + 3 * i, 60 + 5 * i, 40 + 3 * i}));
    windows.back()->SetClearBody(false);
    views.push_back(std::make_unique<ListView>(tk, *windows.back()));
    views.back()->Bind(&source);
    views.back()->SetPainter([](std::string_view line, std::string_view& shown) {
      shown = line.substr(1);
      // Marker 'e' gives attribute 0x19 and 'm', eight further, gives 0x21.
      return static_cast<std::uint8_t>(0x10 + (line[0] - 'e' + 9));
    });
    windows.back()->Open();
    tk.Regions().Attach(&windows.back()->Key(), PartSlot::kListView, views.back().get());
  }
  tk.SetRedrawAll([&] {
    WriteLevelScope level(tk.Screen(), 255);
    tk.Screen().Fill(tk.Screen().Whole(), 0x9E, 0x01);
    tk.DrawRegions();
  });
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) {
    // The top line stays within 1 to 400 of the 500 lines: round 57 gives 400, round 58 wraps to
    // 7. As 7 and 400 share no factor, a position returns only after 400 rounds.
    for (auto& v : views) v->SetTop(1 + (r * 7) % 400);  // every cell changes
    tk.RedrawAll();
    tk.Flush();
  }
  const auto t1 = std::chrono::steady_clock::now();
  for (auto& w : windows) w->Hide();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / rounds;
}

}  // namespace

int main() {
  HeadlessBackend headless(50);
  const double cells = Measure(headless, 2000);
  std::printf("full 80x50 redraw (4 windows, owner map, headless display): %.1f us\n", cells);
  // Both input and output must be a terminal; with either redirected, only the headless figure is
  // printed.
  if (isatty(0) && isatty(1)) {
    double term = 0;
    {
      // The inner block ends the terminal display's life before the result is printed.
      TerminalBackend t(qx::platform::ThePoller());
      if (t.Ok()) term = Measure(t, 100);
    }
    std::printf("full 80x50 redraw on this terminal: %.1f us\n", term);
  }
  return 0;
}
