// A look at the toolkit on a real terminal: overlapping framed windows with
// lines in several colours, a status row, a clock cell drawn from glyph
// memory, a message box (m), a dialog (d) and a colour fade (f). Tab
// brings the next window to the front; q or Alt-X ends.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/poller.h"
#include "toolkit/button.h"
#include "toolkit/check_box_group.h"
#include "toolkit/dialog.h"
#include "toolkit/framed_window.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_view.h"
#include "toolkit/message_box.h"
#include "toolkit/number_field.h"
#include "toolkit/radio_group.h"
#include "toolkit/role_glyphs.h"
#include "toolkit/terminal_backend.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

using namespace qx::tk;

namespace {

constexpr std::uint8_t kLineColours[] = {0x1E, 0x1B, 0x1A, 0x1F, 0x1D};

struct Pane {
  std::unique_ptr<FramedWindow> window;
  std::vector<std::string> lines;
  VectorLines source;
  std::unique_ptr<ListView> view;
};

void DrawStatus(Toolkit& tk) {
  TextScreen& s = tk.Screen();
  WriteLevelScope level(s, 60);
  const int row = s.Rows() - 1;
  s.Repeat(1, row, 80, ' ', 0x70);
  s.Repeat(1, row + 1, 80, ' ', 0x70);
  s.Write(2, row, "B 7 \xB3 PORT1:", 0x70);
  std::string bar(10, static_cast<char>(kBarEmpty));
  for (int i = 0; i < 6; ++i) bar[static_cast<std::size_t>(i)] = static_cast<char>(kBarFull);
  bar[6] = static_cast<char>(kBarEighths + 3);
  s.Write(15, row, bar, 0x74);
  s.Write(60, row, "mem:0003968 kB", 0x70);
  s.Write(2, row + 1, "Tab: front  m: message  d: dialog  f: fade  q: quit", 0x70);
  // A clock cell from glyph memory and the activity glyph beside it.
  s.Put(74, row + 1, {0, 0x70});
  s.Put(75, row + 1, {kActivityBusy, 0x70});
}

void Fade(Toolkit& tk) {
  std::uint8_t saved[768], cur[768];
  tk.Dac().Read(0, 256, saved);
  tk.Dac().Read(0, 256, cur);
  for (int step = 0; step < 16; ++step) {
    for (std::uint8_t& v : cur) v = v >= 4 ? static_cast<std::uint8_t>(v - 4) : 0;
    tk.Dac().Write(0, 256, cur);
    tk.Flush();
    qx::platform::ThePoller().Wait(30);
  }
  tk.Dac().Write(0, 256, saved);
}

}  // namespace

int main() {
  qx::platform::Poller& poller = qx::platform::ThePoller();
  TerminalBackend term(poller);
  if (!term.Ok()) {
    std::fprintf(stderr, "qxdemo: %s\n", term.Error().c_str());
    return 1;
  }
  Toolkit tk(term, poller);
  const int rows = tk.Screen().Rows();
  tk.SetOwnerMapBuilder([&] {
    tk.MarkRegions();
    tk.Screen().Owners().Lower({1, tk.Screen().Rows() - 1, 80, tk.Screen().Rows()}, 60);
  });
  tk.SetRedrawAll([&] {
    WriteLevelScope level(tk.Screen(), 255);
    tk.Screen().Fill(tk.Screen().Whole(), kBackgroundGlyph, 0x01);
    DrawStatus(tk);
    tk.DrawRegions();
  });
  // A small clock face in glyph 0.
  const std::uint8_t face[8] = {0x3C, 0x42, 0x91, 0x91, 0x9D, 0x81, 0x42, 0x3C};
  tk.Glyphs().SetGlyph(0, face, 8);

  const Rect rects[3] = {{2, 2, 50, rows / 2}, {20, rows / 3, 70, rows - 4}, {45, 4, 78, rows / 2 + 3}};
  const char* titles[3] = {"Channel 1: DL1ABC", "Monitor", "Heard list"};
  Pane panes[3];
  for (int i = 0; i < 3; ++i) {
    Pane& p = panes[i];
    for (int k = 1; k <= 40; ++k)
      p.lines.push_back(std::string(titles[i]).substr(0, 7) + " line " + std::to_string(k) + " of window " +
                        std::to_string(i + 1));
    p.source.Bind(&p.lines);
    p.window = std::make_unique<FramedWindow>(tk, static_cast<std::uint8_t>(41 + i), rects[i],
                                              i == 0 ? FrameStyle::kDouble : FrameStyle::kSingle, titles[i]);
    p.window->SetClearBody(false);
    p.view = std::make_unique<ListView>(tk, *p.window);
    p.view->Bind(&p.source);
    p.view->SetPainter([](std::string_view line, std::string_view&) {
      return kLineColours[line.size() % 5];
    });
    p.window->Open();
    tk.Regions().Attach(&p.window->Key(), PartSlot::kListView, p.view.get());
    p.view->ScrollToEnd();
  }
  tk.BuildOwnerMap();
  tk.RedrawAll();

  int front = 0;
  for (;;) {
    const int k = tk.Input().GetKey();
    if (k == 'q' || k == key::Alt('x')) break;
    if (k == key::kTab) {
      front = (front + 1) % 3;
      for (int i = 0; i < 3; ++i) {
        panes[i].window->Key().id = static_cast<std::uint8_t>(41 + (i - front + 3) % 3);
        panes[i].window->SetStyle(i == front ? FrameStyle::kDouble : FrameStyle::kSingle);
      }
      tk.BuildOwnerMap();
      tk.RedrawAll();
    } else if (k == 'm') {
      MessageBox box(tk);
      box.SetTitle("Question");
      box.AddLine("  ");
      box.AddLine("  Clear the scroll-back of channel 1? ");
      box.AddLine("");
      box.AddButton(" ~Yes ", 0, 9);
      box.AddButton(" ~No  ", 0, 10);
      box.Run();
    } else if (k == 'd') {
      Dialog d(tk, 30, {15, 8, 65, 22}, "Station settings");
      d.Add<TextField>(2, 1, 10, 9, "Call:   ").SetValue("DL1ABC");
      d.Add<NumberField>(2, 2, 5, 1, 255, "Frames: ").SetNumber(7);
      auto& g = d.Add<CheckBoxGroup>(2, 4, 4, 20, "Detect",
                                     std::vector<GroupItem>{{0, "~Bin files"}, {0, "~7plus"}});
      g.SetChecked(1, true);
      d.Add<RadioGroup>(26, 4, 4, 20, "Bar", std::vector<GroupItem>{{0, "~Calls"}, {0, "~Names"}});
      d.Add<Button>(2, 11, " ~OK ", 0, 9);
      d.Add<Button>(10, 11, " Cancel ", key::kEsc, 10);
      d.Run();
      tk.Screen().ShowCursor(false);
    } else if (k == 'f') {
      Fade(tk);
    } else {
      panes[front].view->HandleKey(k);
    }
  }
  return 0;
}
