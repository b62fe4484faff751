// The start and stop box files (QXSTART.QX, QXSTOP.QX): the operator's text
// drawing shown on the progress screen, any bytes. The box and the step
// lines after it stay inside the text window, the title row is never
// touched, and the cursor stays on the screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/progress_screen.h"
#include "platform/text_file.h"
#include "toolkit/text_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One screen for every run, begun once: each run draws over the last, and
  // what must stay untouched is checked after every run.
  static qx::tk::TextScreen& screen = []() -> qx::tk::TextScreen& {
    auto* s = new qx::tk::TextScreen();
    s->SetRows(50);
    qx::core::ProgressScreen(*s, nullptr).Begin(std::string(80, 'T'));
    return *s;
  }();
  qx::core::ProgressScreen progress(screen, [] { return 4096u * 1024u; });
  qx::platform::TextReader box;
  box.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  progress.ShowBox(box, "QXSTART.QX");
  // The steps of a start-up follow, to the window's last row.
  for (int step = 0; step < 24; ++step) {
    progress.Write("STEP.TXT");
    progress.succeeded = (step % 3) != 0;
    progress.ProgressStep();
  }
  for (int x = 1; x <= 80; ++x) {
    if (screen.At(x, 1).ch != 'T') std::abort();
  }
  // Below the window (screen rows 26..50) nothing is drawn.
  for (int y = qx::core::ProgressScreen::kWindowTop + qx::core::ProgressScreen::kWindowRows; y <= 50; ++y) {
    for (int x = 1; x <= 80; ++x) {
      if (screen.At(x, y).ch != ' ') std::abort();
    }
  }
  if (progress.CursorY() < 1 || progress.CursorY() > qx::core::ProgressScreen::kWindowRows || progress.CursorX() < 1)
    std::abort();
  return 0;
}
