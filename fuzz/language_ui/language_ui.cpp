// A language file of any bytes turned into dialogs, question boxes and help
// windows on the headless display: whatever its items say, building,
// drawing and closing them must stay on the screen and end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "platform/poller.h"
#include "toolkit/dialog.h"
#include "toolkit/headless_backend.h"
#include "toolkit/key_codes.h"
#include "toolkit/toolkit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qx::platform::Poller poller;
  static qx::tk::HeadlessBackend display{50};
  static qx::tk::Toolkit tk{display, poller};
  qx::MessageCatalog catalog;
  if (catalog.OpenBytes(std::string(reinterpret_cast<const char*>(data), size)) != qx::MessageCatalog::kOpened)
    return 0;
  for (int n = 1; n <= 4; ++n) {
    auto dialog = qx::BuildDialog(tk, catalog, n, 30, "A|B");
    // A few keys reach the controls; then the run ends whatever they did.
    int keys = 0;
    dialog->SetKeyFilter([&keys](qx::tk::Dialog&, const qx::tk::KeyEvent&) { return ++keys > 6 ? 1 : 0; });
    for (int code : {qx::tk::key::kTab, int{' '}, qx::tk::key::kDown, int{'x'}, qx::tk::key::kEnter, qx::tk::key::kShiftTab,
                     qx::tk::key::kEsc})
      tk.Input().Push(code);
    dialog->Run();
    dialog->Close();
    tk.Input().Push(qx::tk::key::kEsc);
    qx::Ask(tk, catalog, n, "A|B");
    tk.Input().Push(qx::tk::key::kEsc);
    qx::Help(tk, catalog, n);
  }
  tk.Input().Discard();
  return 0;
}
