#include "tnc/parameter_dialogs/parameter_dialog.h"

#include <algorithm>
#include <memory>

#include "channel/channel_record.h"
#include "messages/language_ui.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"
#include "picker/file_dialogs.h"
#include "picker/file_names.h"
#include "picker/picker_setup.h"
#include "platform/cp437.h"
#include "tnc/notepad/notepad.h"
#include "tnc/notepad/notepad_files.h"
#include "tnc/parameter_dialogs/parameter_list.h"
#include "tnc/parameter_files.h"
#include "tnc/port_record.h"
#include "toolkit/dialog.h"
#include "toolkit/key_codes.h"
#include "toolkit/list_control.h"
#include "toolkit/toolkit.h"

namespace qx::tnc {
namespace {

constexpr std::uint8_t kParameterDialogRegion = 38;
constexpr int kFileList = 1;
// The buttons' exit codes, then the codes of the dialog's own keys.
enum Exit : int {
  kSend = 9,
  kReadBack,
  kCreate,
  kDelete,
  kEdit,
  kSendAllStart,
  kClose,
  kHelp,
  kNextPort = 30,
  kPreviousPort,
  kMakeStart,
  kMakeStop,
};

struct KeyAction {
  int key;
  int exit;
};
constexpr KeyAction kOwnKeys[] = {
    {'+', kNextPort}, {'-', kPreviousPort}, {tk::key::Alt('i'), kMakeStart}, {tk::key::Alt('d'), kMakeStop}};

class ParameterRun {
 public:
  ParameterRun(channel::ChannelRecord& channel, const std::string& directory, Notepad& notepad)
      : channel_(channel), directory_(directory), notepad_(notepad) {}

  // True when the notepad got a file to show.
  bool Run() {
    layout_ = TheCatalog().ReadDialog(text::kDlgParameters);
    dialog_ = BuildDialog(tk::TheToolkit(), layout_, kParameterDialogRegion, TitleArguments());
    files_ = dialog_->ControlCount() >= kFileList ? dialog_->As<tk::ListControl>(kFileList) : nullptr;
    if (files_ == nullptr) return false;  // not the dialog this code reads
    dialog_->SetKeyFilter([](tk::Dialog&, const tk::KeyEvent& e) {
      for (const KeyAction& k : kOwnKeys) {
        if (k.key == e.code) return k.exit;
      }
      return 0;
    });
    Rebuild();
    bool edited = false;
    for (;;) {
      const int code = dialog_->Run();
      if (code == kEdit) {
        if (edited = Edit(); edited) break;
        continue;
      }
      if (!Handle(code)) break;
    }
    dialog_->Close();
    return edited;
  }

 private:
  PortRecord* Current() const { return ThePortTable().Port(port_); }

  std::string TitleArguments() const {
    const PortRecord* p = Current();
    return std::to_string(port_) + "|" + (p ? p->name : "") + "|" + (p ? p->startParameters : "") + "|" +
           (p ? p->stopParameters : "");
  }

  void Retitle() {
    dialog_->Window().SetTitle(Fill(layout_.header.title, TitleArguments()));
    dialog_->Draw();
  }

  void Rebuild() {
    entries_ = ParameterFileList(directory_);
    std::vector<std::string>& items = files_->List().Items();
    items.clear();
    for (const ParameterFileEntry& e : entries_) items.push_back(e.line);
    files_->List().SetHighlight(std::clamp(files_->List().Highlight(), 1, std::max(1, static_cast<int>(items.size()))));
    if (dialog_->IsOpen()) dialog_->Draw();
  }

  // The highlighted file's base name; empty when the list is empty.
  std::string Selected() const {
    const int h = files_->List().Highlight();
    return h >= 1 && static_cast<std::size_t>(h) <= entries_.size() ? entries_[static_cast<std::size_t>(h - 1)].name
                                                                      : "";
  }

  std::string SendArguments(int port, const std::string& file) const {
    return std::to_string(port) + "|" + ThePortTable().Name(port) + "|" + file;
  }

  void Send(const std::string& name) {
    PortRecord* p = Current();
    if (p == nullptr || name.empty()) return;
    ShowMessage(text::kMsgParameterSend, SendArguments(port_, name));
    ParameterFileSend(directory_, name, 0, *p);
    ParameterFileSend(directory_, name, channel_.tncChannel, *p);
  }

  void ReadBack(const std::string& name) {
    PortRecord* p = Current();
    if (p == nullptr || name.empty()) return;
    if (Ask(text::kQstReadBackParameters) != text::kAnswerFirst) return;
    ShowMessage(text::kMsgParameterReadBack);
    if (!ParameterFileReadBack(directory_, name, channel_.tncChannel, *p))
      Ask(text::kQstCannotCreate, ParameterFilePath(directory_, name, "par"));
    Rebuild();
  }

  void Create() {
    PortRecord* p = Current();
    if (p == nullptr) return;
    std::string name = directory_ + "\\*.PAR";
    {
      RestrictionScope restrict("PAR", directory_);
      if (!SaveFileDialog(name)) return;
    }
    const std::string base = NameOf(name);
    ShowMessage(text::kMsgParameterCreate);
    if (!ParameterFileCreate(directory_, base, channel_.tncChannel, *p)) Ask(text::kQstCannotCreate, name);
    Rebuild();
  }

  void Delete(const std::string& name) {
    if (name.empty()) return;
    // A port whose start file is gone could not start the next time.
    if (const int port = PortUsingParameterFile(name)) {
      Ask(text::kQstParameterFileInUse, name + "|" + std::to_string(port));
      return;
    }
    DeleteFileDialog(ParameterFilePath(directory_, name, "par"));
    Rebuild();
  }

  bool Edit() {
    const std::string name = Selected();
    if (name.empty() || !NotepadNew(notepad_)) return false;
    dialog_->Close();
    NotepadLoad(notepad_, ParameterFilePath(directory_, name, "par"));
    return true;
  }

  void SendAllStart() {
    PortTable& ports = ThePortTable();
    for (int n = 1; n <= ports.Count(); ++n) {
      PortRecord* p = ports.Port(n);
      if (p == nullptr) continue;
      ShowMessage(text::kMsgParameterSend, SendArguments(n, p->startParameters));
      ParameterFileSend(directory_, p->startParameters, channel_.tncChannel, *p);
      ParameterFileSend(directory_, p->startParameters, 0, *p);
      Display("");
    }
  }

  void MakePortFile(bool start) {
    PortRecord* p = Current();
    const std::string name = Selected();
    if (p == nullptr || name.empty()) return;
    (start ? p->startParameters : p->stopParameters) = cp437::Cut(name, PortRecord::kParameterWidth);
    Retitle();
  }

  void ChoosePort(int step) {
    const int next = std::clamp(port_ + step, 1, std::max(1, ThePortTable().Count()));
    if (next == port_) return;
    port_ = next;
    Retitle();
  }

  // False when the dialog ends.
  bool Handle(int code) {
    const std::string name = Selected();
    switch (code) {
      case kSend: Send(name); break;
      case kReadBack: ReadBack(name); break;
      case kCreate: Create(); break;
      case kDelete: Delete(name); break;
      case kSendAllStart: SendAllStart(); return true;  // it cleared after each port
      case kHelp: Help(text::kHelpParameterDialog); return true;
      case kNextPort: ChoosePort(1); return true;
      case kPreviousPort: ChoosePort(-1); return true;
      case kMakeStart: MakePortFile(true); return true;
      case kMakeStop: MakePortFile(false); return true;
      default: return false;  // Close, or Esc
    }
    Display("");
    return true;
  }

  channel::ChannelRecord& channel_;
  std::string directory_;
  Notepad& notepad_;
  int port_ = 1;
  qx::Dialog layout_;
  std::unique_ptr<tk::Dialog> dialog_;
  tk::ListControl* files_ = nullptr;
  std::vector<ParameterFileEntry> entries_;
};

}  // namespace

void ParameterDialog(channel::ChannelRecord& channel, const std::string& stationDirectory, Notepad& notepad,
                     const std::function<void()>& showNotepad) {
  if (ParameterRun(channel, stationDirectory, notepad).Run() && showNotepad) showNotepad();
}

}  // namespace qx::tnc
