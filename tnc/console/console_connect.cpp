/*
 * Collects the console's connection data in a dialog and applies it. ConnectConsole does the
 * actual work and can be called without the dialog.
 */
#include "tnc/console/console_connect.h"

#include "messages/language_ui.h"
#include "messages/text_numbers.h"
#include "platform/cp437.h"
#include "screen/layout_dialog.h"
#include "tnc/console/console_channel.h"
#include "toolkit/dialog.h"
#include "toolkit/radio_group.h"
#include "toolkit/text_field.h"

namespace qx::tnc {
namespace {

enum Exit : int { kConnect = 9, kCancel = 10, kHelp = 11 };

}  // namespace

void ConnectConsole(ConsoleChannel& c, const ConsoleConnection& how) {
  if (c.IsConnected()) c.ConsoleDisconnect();
  // Must come before the fields are filled, since it resets the channel; ConsoleConnect comes last
  // because it needs the remote call.
  c.Restart();
  c.remoteCall = cp437::Cut(cp437::UpCase(cp437::Trimmed(how.remoteCall)), channel::ChannelRecord::kRemoteWidth);
  const std::string own = cp437::Cut(cp437::UpCase(cp437::Trimmed(how.myCall)), channel::ChannelRecord::kCallWidth);
  // The console always plays some station.
  c.myCall = own.empty() ? ConsoleChannel::kBuiltInCall : own;
  // A direction outside 0 to 2 becomes 1, incoming.
  c.direction = static_cast<std::uint8_t>(how.direction >= 0 && how.direction <= 2 ? how.direction : 1);
  c.ConsoleConnect();
}

void ConsoleConnectDialog(ConsoleChannel& c) {
  auto dialog = BuildDialog(text::kDlgConsoleConnect, screen::kStationDialogRegion);
  if (!dialog || dialog->ControlCount() < 3) return;
  auto* remote = dialog->As<tk::TextField>(1);
  auto* own = dialog->As<tk::TextField>(2);
  auto* direction = dialog->As<tk::RadioGroup>(3);
  if (remote == nullptr || own == nullptr || direction == nullptr) return;  // not the dialog this code reads
  remote->SetValue(c.remoteCall);
  own->SetValue(c.myCall);
  // The radio group counts from 1 and direction from 0, so incoming is button 2 and is read back
  // as 2 - 1 = 1.
  direction->SetSelected(c.direction + 1);
  for (;;) {
    const int code = dialog->Run();
    // Help keeps the dialog and its entries and runs it again; any other code closes it, and only
    // kConnect goes on to connect.
    if (code == kHelp) {
      Help(text::kHelpConsoleConnect);
      continue;
    }
    dialog->Close();
    if (code != kConnect) return;
    ConnectConsole(c, {remote->Value(), own->Value(), direction->Selected() - 1});
    return;
  }
}

}  // namespace qx::tnc
