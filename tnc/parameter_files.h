// TNC parameter files (*.PAR in the station directory): line 1 describes the
// file, every further line is a command, "=" and a value, a "#" comment or
// empty. And the frequency list QRG.LST, whose lines give a port its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tnc/port_record.h"

namespace qx::tnc {

// "C:\QX" and "TNC2" give "C:\QX\TNC2.par"; empty when the base name could
// name anything but a file in that directory.
std::string ParameterFilePath(std::string_view directory, std::string_view baseName, std::string_view extension);

// Sends every parameter line (its first "=" removed) as a command on the
// channel and reads each answer. False when the file cannot be opened or is
// empty.
bool ParameterFileSend(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                       PortRecord& port);
// Rewrites the file with the TNC's present values, comments and empty lines
// kept in place. False when the file cannot be read or the new one written
// (the old file then stays).
bool ParameterFileReadBack(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                           PortRecord& port);
// Writes a complete file from the TNC's answers to the query commands.
bool ParameterFileCreate(std::string_view directory, std::string_view name, std::uint8_t tncChannel,
                         PortRecord& port);

// The commands ParameterFileCreate asks, in order.
std::vector<std::string> ParameterQueries();

// QRG.LST of the station directory, one entry a line; nothing when it
// cannot be opened.
std::optional<std::vector<std::string>> ReadFrequencyList(std::string_view directory);
// The port name an entry or a typed name gives: the text after the first
// "=" (all of it without one), blanks removed, at most 10 characters.
std::string FrequencyName(std::string_view entry);

}  // namespace qx::tnc
