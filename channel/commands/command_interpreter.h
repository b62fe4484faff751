// The remote command interpreter: what a connected station's lines do.
// There is no built-in command: every command is a command file (NAME.CMD)
// in the text directory, and what the station says at special moments is
// an event text (NAME.txt) there.
#pragma once

#include <string>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

constexpr std::size_t kCommandLineWidth = 80;
constexpr std::size_t kCommandNameWidth = 8;
constexpr std::size_t kEventNameWidth = 8;

// A line the remote station ended with a carriage return (kind 101): the
// answer to a waiting script's &INPUT, or a command when it starts with the
// channel's command lead and no binary transfer is set up.
void ProcessLine(ChannelRecord& channel, std::string_view line, std::uint8_t kind);

// Runs a command line on the channel: the command file whose name is the
// longest leading part of the first word, or the ERROR event.
void RunCommand(ChannelRecord& channel, std::string_view text);

// Runs the event text `name`.txt on the channel; without one the caller
// gets <QX>: "name".
void RunEvent(ChannelRecord& channel, std::string_view name);

// The command file for `word` in the text directory (with textDir): the
// word in capitals, then less its last character, and so on, until a
// NAME.CMD is there. Empty when none is, or the word is no plain name.
std::string FindCommandFile(std::string_view word, std::string_view textDir);

// The connect text of the caller.
void GreetCaller(ChannelRecord& channel);

}  // namespace qx::channel
