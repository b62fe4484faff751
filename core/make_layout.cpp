// qxlayout FILE ROWS [DESCRIPTION]: writes a screen layout file with the
// station's default colours and the default geometry for ROWS rows (the
// station template's layout is made with it). The toolkit colours are those
// the window layer derives from the screen colours, so a station that saves
// the layout unchanged writes the same bytes back.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "screen/layout_file.h"
#include "platform/poller.h"
#include "screen/screen_colours.h"
#include "screen/window_contents.h"
#include "screen/window_layout.h"
#include "toolkit/headless_backend.h"
#include "toolkit/toolkit.h"

namespace {

class NoContents : public qx::screen::WindowContents {
 public:
  int ChannelCount() const override { return 0; }
  int PortCount() const override { return 0; }
  qx::channel::DisplayBuffer* Buffer(int) override { return nullptr; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qxlayout FILE ROWS [DESCRIPTION]\n");
    return 1;
  }
  const int rows = std::atoi(argv[2]);
  if (rows < 25 || rows > 50) {
    std::fprintf(stderr, "qxlayout: ROWS must be 25..50\n");
    return 1;
  }
  qx::platform::Poller poller;
  qx::tk::HeadlessBackend display(rows);
  qx::tk::Toolkit tk(display, poller);
  qx::screen::ScreenColours colours;
  NoContents contents;
  qx::screen::WindowLayout windows(tk, contents, colours);
  windows.ApplyColours();

  qx::screen::StoredLayout layout;
  layout.description = argc > 3 ? argv[3] : "Default layout";
  layout.screenColours = colours.Entries();
  layout.toolkitColours = tk.Colours();
  layout.values = qx::screen::DefaultLayout(rows);
  layout.values.windowCount = 2;
  layout.values.contentCodes = {1, 101, 2, 201};
  std::ofstream out(argv[1], std::ios::binary);
  const std::string bytes = qx::screen::EncodeLayout(layout);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
