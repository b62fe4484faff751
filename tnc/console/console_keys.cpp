/*
 * Maps the console window's keys to actions. ConsoleKey looks a code up in a table first and
 * passes it to the input line only when no entry matches, so the table's keys also work while the
 * console is not connected.
 */
#include "tnc/console/console_keys.h"

#include <array>

#include "channel/edit_buffer.h"
#include "channel/input_line.h"
#include "channel/operator_services.h"
#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "tnc/console/console_channel.h"
#include "tnc/console/console_connect.h"
#include "toolkit/key_codes.h"
#include "users/user_database.h"

namespace qx::tnc {
namespace {

namespace key = tk::key;

channel::OperatorServices& S() { return channel::TheOperatorServices(); }

void SendEdit(ConsoleChannel& c) { channel::SendEditBuffer(c); }
void RunEdit(ConsoleChannel& c) { channel::RunEditBuffer(c); }
void PasteWithEnter(ConsoleChannel& c) { channel::TypePasteText(c, true); }
void Paste(ConsoleChannel& c) { channel::TypePasteText(c, false); }
void Lines(ConsoleChannel& c) { S().LinesMenu(c); }
void Settings(ConsoleChannel& c) { S().EditSettings(c); }
// The editor opens under the base call of the connected station; without a connection there is no
// call to look up, so a message appears instead.
void EditUser(ConsoleChannel& c) {
  if (c.IsConnected()) {
    S().UserEditor(c, UserBaseCall(c.remoteCall));
  } else {
    Ask(text::kQstUserNotConnected);
  }
}
void Disconnect(ConsoleChannel& c) { c.ConsoleDisconnect(); }
void Connect(ConsoleChannel& c) { ConsoleConnectDialog(c); }
void ConsoleHelp(ConsoleChannel&) { Help(text::kHelpConsole); }

struct ConsoleKeyEntry {
  int code;
  void (*act)(ConsoleChannel& c);
};

// The search stops at the first match, so a second entry with the same code would never run. The
// array size must grow with the list.
constexpr std::array<ConsoleKeyEntry, 10> kConsoleKeys{{
    {key::Ctrl('e'), SendEdit},
    {key::Ctrl('r'), RunEdit},
    {key::Ctrl('v'), PasteWithEnter},
    {key::Ctrl('x'), Paste},
    {key::Alt('s'), Lines},
    {key::Alt('o'), Settings},
    {key::Ctrl('u'), EditUser},
    {key::Alt('d'), Disconnect},
    {key::Alt('c'), Connect},
    {key::Alt('h'), ConsoleHelp},
}};

}  // namespace

bool ConsoleKey(ConsoleChannel& console, int code) {
  for (const ConsoleKeyEntry& k : kConsoleKeys) {
    if (k.code != code) continue;
    // The result means the key was taken, not that something changed: Alt-D on a free console
    // returns true although ConsoleDisconnect does nothing.
    k.act(console);
    return true;
  }
  // Nobody is there to type to before the console is connected.
  if (!console.IsConnected() || console.inputLine == nullptr) return false;
  console.inputLine->InputKey(code);
  return true;
}

}  // namespace qx::tnc
