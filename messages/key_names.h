// Key codes by name, as language sources write them: characters are their
// CP437 codes, extended keys 256 + the BIOS scan code (Alt-X 301, F1 315).
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

// The code of a key written as a name ("Esc", "F1", "Alt-X", "Shift-Tab",
// "Ctrl-PgUp"; any case), a number ("27", "0x1B"), one character ("Y") or a
// quoted character ("'1'"). A bare number is always a code: "1" is code 1,
// "'1'" the digit key. False when the text names no key.
bool ParseKeyName(std::string_view text, std::uint16_t* code);

}  // namespace qx
