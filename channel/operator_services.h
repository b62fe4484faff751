// What the operator side of a channel reaches in the parts built beside it:
// the remote command interpreter, the scripts, connect and disconnect, the
// port parameters, the notepad, the port buffers, and the channel dialogs. Each entry is where
// one of them plugs in; until a part installs itself the entry does nothing
// (a command key then has no effect). Also the two station-wide texts the
// operator side keeps: the hint shown in the focused title and the paste
// text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx::channel {

class ChannelRecord;
class DisplayBuffer;

class OperatorServices {
 public:
  virtual ~OperatorServices() = default;

  // A "//" command line of a connected channel, the text after "//".
  virtual void RunCommand(ChannelRecord& /*channel*/, std::string_view /*text*/) {}
  // Runs a script file on the channel; false when it could not start.
  virtual bool RunScript(ChannelRecord& /*channel*/, const std::string& /*dosPath*/) { return false; }
  // The notepad (ContentCode 250) as the edit buffer; null while none.
  virtual DisplayBuffer* EditBuffer() { return nullptr; }
  // Alt-S into the notepad: a new, empty text (false when the operator
  // keeps an unsaved one, or there is no notepad); then the picked lines at
  // its end, as far as they fit.
  virtual bool NotepadNew() { return false; }
  virtual void LinesToNotepad(const std::vector<std::string>& /*lines*/) {}
  // How many times a line typed into a port buffer goes out (MonRepeat).
  virtual int UnprotoRepeat() { return 1; }

  // Connect texts and node links.
  virtual void DisconnectChannel(ChannelRecord& /*channel*/) {}
  virtual void ConnectDialog(ChannelRecord& /*channel*/) {}
  virtual void DisconnectDialog(ChannelRecord& /*channel*/) {}
  virtual void MessageDialog(ChannelRecord& /*channel*/) {}
  // Port parameters and the frequency list of the channel's port.
  virtual void ParameterDialog(ChannelRecord& /*channel*/) {}
  virtual void FrequencyChooser(ChannelRecord& /*channel*/) {}

  // The channel's own dialogs.
  virtual void EditSettings(ChannelRecord& /*channel*/) {}
  virtual void TransferStateDialog(ChannelRecord& /*channel*/) {}
  virtual void SendFileDialog(ChannelRecord& /*channel*/) {}
  virtual void ReceiveFileDialog(ChannelRecord& /*channel*/) {}
  virtual void LinesMenu(ChannelRecord& /*channel*/) {}
  virtual void PickFromScrollback(ChannelRecord& /*channel*/) {}
  virtual void UserListDialog(ChannelRecord& /*channel*/) {}
  // Returns 3 when the record was stored, 4 when cancelled.
  virtual int UserEditor(ChannelRecord& /*channel*/, std::string_view /*call*/) { return 4; }
};

OperatorServices& TheOperatorServices();
void SetOperatorServices(OperatorServices* services);  // not owned; null restores

// While not empty it replaces the title of the channel in the focused
// window (at most 255 characters).
std::string& HintText();
void SetHintText(std::string_view text);
// What Ctrl-V and Ctrl-X type into the input line (at most 255 characters).
std::string& PasteText();
void SetPasteText(std::string_view text);

}  // namespace qx::channel
