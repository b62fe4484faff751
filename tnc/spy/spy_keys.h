// The operator's side of a spy slot: the keys of its window, the start
// dialog (a pair typed or picked from what the monitors heard) and the
// AutoSpy dialog (the watched calls and the silence time-out).
#pragma once

#include <functional>
#include <vector>

#include "tnc/spy/spy.h"
#include "tnc/spy/spy_pairs.h"

namespace qx {
class MessageCatalog;
}
namespace qx::tk {
class Toolkit;
}

namespace qx::tnc {

// The port buffers' lines, asked for when the start dialog opens.
using MonitorSource = std::function<std::vector<MonitorLines>()>;

// A key on the focused window of `slot`: Enter the start dialog, Ctrl-D
// stop, Alt-O the AutoSpy dialog, Alt-H the help text. False for any
// other key.
bool HandleSpyKey(Spy& spy, SpySlot& slot, int key, const MonitorSource& monitors);

// Enter: an active slot is stopped first when the operator says so; then
// the pair to follow. True when the slot started.
bool SpyStartDialog(tk::Toolkit& tk, MessageCatalog& catalog, Spy& spy, SpySlot& slot,
                    const std::vector<MonitorLines>& monitors);
// Alt-O: true when the operator stored new values.
bool AutoSpyDialog(tk::Toolkit& tk, MessageCatalog& catalog, Spy& spy);

}  // namespace qx::tnc
