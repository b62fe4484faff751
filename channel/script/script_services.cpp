#include "channel/script/script_services.h"

#include "channel/channel_record.h"
#include "messages/message_catalog.h"
#include "messages/text_numbers.h"

namespace qx::channel {
namespace {

ScriptServices*& Installed() {
  static ScriptServices* services = nullptr;
  return services;
}

}  // namespace

bool ScriptServices::Exec(ChannelRecord& channel, std::string_view) {
  // No program runs, so there is no output to send.
  channel.Send(MessageText(text::kMsgNoProgramOutput) + "\r");
  channel.Flush();
  return false;
}

std::string ScriptServices::Transfer(ChannelRecord& channel, char kind, std::string_view) {
  // As a transfer whose file cannot be opened or created.
  const bool receive = kind == 'W' || kind == 'w';
  if (kind == 'r' || kind == 'w') channel.Send("#ABORT#\r");
  return receive ? "2" : "4";
}

ScriptServices& TheScriptServices() {
  static ScriptServices none;
  return Installed() != nullptr ? *Installed() : none;
}
void SetScriptServices(ScriptServices* services) { Installed() = services; }

}  // namespace qx::channel
