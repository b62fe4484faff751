// The automatic login when the station connects to a mailbox that asks for
// characters of a password: the key file CALL.KEY in the text directory
// says what the mailbox sends and what to answer. Only the characters asked
// for ever go on the air; the key is never shown or written anywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

// The key file's lines for one station.
struct LoginKey {
  std::string firstPrompt;   // the mailbox asks for the login command; may be empty
  std::string loginCommand;  // what the station sends then
  std::string numberPrompt;  // after it the mailbox names the positions
  std::string key;           // the password of the channel's own call
};

// The key file of the channel's remote station for the channel's own call;
// nothing when there is no file, no line for the own call, no key or no
// number prompt.
std::optional<LoginKey> ReadLoginKey(const ChannelRecord& channel);

// At the connect of an outgoing link whose user mode is P.
void PrepareLogin(ChannelRecord& channel);

// A received line while a login runs; true when it was a step of it.
bool LoginReply(ChannelRecord& channel, std::string_view line);

}  // namespace qx::channel
