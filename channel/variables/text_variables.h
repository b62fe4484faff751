// Text variables: the short codes in a script's text lines and operands
// ("%N", "####N", "$$$P", "@@@@@@@@0#-") replaced by values of the macro
// channel, its caller, the ports, the heard list, the running transfer, the
// station information, the clock and the script's own variables.
//
// Forms (the marker run is "%" alone, or "#", "$" or "@" followed by any of
// "#", "$", "@"; then the letter and, for some variables, a selector):
//   %L[s]         the value in place of the code;
//   #..L[s]       the value left-aligned in a field as wide as the markers
//                 and the letter, cut to it;
//   $..L[s]       the same right-aligned, a longer value keeping its start;
//   @..L[s]fe     a bar as wide as markers, letter, f and e: the value read
//                 as a percentage, f the full and e the empty character;
//   marker run "." the markers as text (the "." goes).
// Markers at the end of the text (no letter after them) and a bar without
// its two characters stay as they are written. A letter without a variable
// gives "?" and the letter.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qx::channel {

class ChannelRecord;

constexpr std::size_t kExpandMax = 255;
constexpr std::size_t kScriptVariables = 10;
using ScriptVariables = std::array<std::string, kScriptVariables>;

// Where the values come from: the macro channel and the variables of the
// script that runs (each may be null: what it would give reads as empty;
// the station-wide values, such as the clock and the channel count, are
// there all the same).
struct VariableContext {
  ChannelRecord* channel = nullptr;
  const ScriptVariables* variables = nullptr;  // 0-9
  const std::string* arguments = nullptr;      // the command arguments (B)
};

enum class ExpandFor {
  kUse,          // the text as it is sent or compared
  kAnotherPass,  // every marker the result holds as text (in an inserted
                 // value, a "%%", an escape, a bar's characters) comes out
                 // escaped ("%." ...), so a second Expand gives it back as
                 // plain text: Expand(Expand(t, kAnotherPass)) is
                 // Expand(t) (its start, when the first result was cut)
};

// The text with every code replaced, at most 255 characters (a longer text
// is read to its 255th character, a longer result is cut). An inserted
// value is never scanned for codes again: what a caller sent (a name, an
// answer, a file name) stays the text it was.
std::string Expand(std::string_view text, const VariableContext& context, ExpandFor mode = ExpandFor::kUse);

}  // namespace qx::channel
