#include "channel/links/node_links.h"

#include "channel/channel_services.h"
#include "channel/channel_table.h"

namespace qx::channel {
namespace {

template <typename Act>
void ForEachLinked(ChannelRecord& channel, Act act) {
  ChannelTable& table = TheChannelTable();
  for (int n = 1; n <= table.Count(); ++n) {
    ChannelRecord* other = table.Channel(n);
    if (other != &channel && other->link == channel.ContentCode) act(*other);
  }
  // Then the console, when it points at this channel.
  ChannelRecord* console = table.Console();
  if (console != nullptr && console != &channel && console->link == channel.ContentCode) act(*console);
}

}  // namespace

void ForwardToLinked(ChannelRecord& channel, std::string_view data) {
  if (data.empty()) return;
  // A two-way link must not send the bytes back where they came from.
  const std::uint8_t own = channel.link;
  channel.link = kNoLink;
  ForEachLinked(channel, [&](ChannelRecord& other) {
    other.Send(data);
    other.Flush();
  });
  channel.link = own;
}

void SendEventToLinked(ChannelRecord& channel, std::string_view name) {
  ForEachLinked(channel, [&](ChannelRecord& other) { TheChannelServices().RunEvent(other, name); });
}

}  // namespace qx::channel
