/*
 * Runs the dialog in which the operator picks or types a target, then passes the result to
 * ConnectTo. ConnectRun builds both lists once, fills the controls from them and loops on the
 * dialog's exit codes until a target is chosen or the dialog is left. Highlights are turned back
 * into targets by position, so the controls and the member lists must keep the same order while
 * the dialog runs.
 */
#include "channel/link_dialogs/connect_dialog.h"

#include <memory>
#include <string>

#include "channel/channel_record.h"
#include "channel/links/connect_to.h"
#include "channel/links/list_files.h"
#include "channel/link_dialogs/monitor_paths.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "tnc/port_record.h"
#include "toolkit/dialog.h"
#include "toolkit/list_control.h"
#include "toolkit/text_field.h"

namespace qx::channel {
namespace {

constexpr std::uint8_t kConnectDialogRegion = 38;

// The controls in the dialog's order, its buttons' exit codes and the
// codes its lists end the run with.
enum Control : int { kHeardList = 1, kConnectList = 2, kTargetField = 3 };
// The two lists get separate move and accept codes, so the loop can tell from the code alone which
// list to read.
enum Exit : int {
  kConnect = 9,
  kHelp = 11,
  kHeardMoved = 20,
  kListMoved,
  kHeardTaken,
  kListTaken,
};

// The monitor is read in the constructor and its pointer is not kept, so lines heard while the
// dialog is open do not change the list. The channel is held by reference and must outlive the
// run.
class ConnectRun {
 public:
  ConnectRun(ChannelRecord& channel, const std::vector<HeardStation>& heard, const DisplayBuffer* monitor)
      : channel_(channel), heardLines_(HeardAndPaths(heard, monitor)), connectList_(ReadConnectList()) {}

  void Run() {
    const tnc::PortRecord* port = channel_.Port();
    const std::string title = std::to_string(channel_.ContentCode) + "|" + std::to_string(channel_.port) + "|" +
                              (port != nullptr ? port->name : std::string()) + "|" +
                              std::to_string(channel_.tncChannel) + "|" + channel_.myCall;
    auto dialog = BuildDialog(text::kDlgConnect, kConnectDialogRegion, title);
    // The count is tested first, so that the three control numbers asked for below exist.
    if (dialog->ControlCount() < kTargetField) return;
    auto* heard = dialog->As<tk::ListControl>(kHeardList);
    auto* list = dialog->As<tk::ListControl>(kConnectList);
    auto* target = dialog->As<tk::TextField>(kTargetField);
    if (heard == nullptr || list == nullptr || target == nullptr) return;  // not the dialog this code reads
    heard->List().Items() = heardLines_;
    list->List().Items().clear();
    for (const ListEntry& e : connectList_) list->List().Items().push_back(e.shown);
    heard->SetMoveCode(kHeardMoved);
    heard->SetAcceptCode(kHeardTaken);
    list->SetMoveCode(kListMoved);
    list->SetAcceptCode(kListTaken);

    // This is filled just before the loop is left with a target; after Cancel it is still empty,
    // and the test at the end then skips the call.
    std::string chosen;
    for (;;) {
      const int code = dialog->Run();
      if (code == kHelp) {
        Help(text::kHelpConnectDialog);
        continue;
      }
      if (code == kHeardMoved || code == kListMoved) {
        // What the highlight moved to is the target, and typing may change it.
        target->SetValue(Entry(code == kHeardMoved ? *heard : *list, code == kHeardMoved));
        dialog->DrawControl(kTargetField);
        continue;
      }
      if (code == kHeardTaken || code == kListTaken) {
        chosen = Entry(code == kHeardTaken ? *heard : *list, code == kHeardTaken);
      } else if (code == kConnect) {
        // A typed target first; else what the focused list shows.
        chosen = cp437::Trimmed(target->Value());
        // The field can be empty although a list has an entry highlighted, for instance when the
        // operator has cleared it. The list with the focus then decides.
        if (chosen.empty() && dialog->Focus() == kHeardList) chosen = Entry(*heard, true);
        if (chosen.empty() && dialog->Focus() == kConnectList) chosen = Entry(*list, false);
      } else {
        break;  // Cancel, or Esc
      }
      // An empty choice, such as the separator, goes round again and leaves the dialog open.
      if (!chosen.empty()) break;
    }
    dialog->Close();
    if (!chosen.empty()) ConnectTo(channel_, chosen);
  }

 private:
  // The target the highlighted entry stands for; empty for the separator.
  std::string Entry(tk::ListControl& control, bool heardList) const {
    // Highlights count from 1, and a value below 1 means no entry. With two heard stations, 1 and
    // 2 are calls, 3 is the separator and 4 is the first path, at index 3 of the list.
    const int h = control.List().Highlight();
    if (h < 1) return "";
    const std::size_t i = static_cast<std::size_t>(h - 1);
    if (heardList) return i < heardLines_.size() && heardLines_[i] != kPathSeparator ? heardLines_[i] : "";
    return i < connectList_.size() ? cp437::Trimmed(connectList_[i].value) : "";
  }

  ChannelRecord& channel_;
  std::vector<std::string> heardLines_;
  std::vector<ListEntry> connectList_;
};

}  // namespace

void ConnectDialog(ChannelRecord& channel, const std::vector<HeardStation>& heard, const DisplayBuffer* monitor) {
  ConnectRun(channel, heard, monitor).Run();
}

}  // namespace qx::channel
