// Texts inside the station are byte strings in code page 437. These helpers
// cut them to their field widths and convert them at the terminal edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::cp437 {

// The longest a length-prefixed string may be.
constexpr std::size_t kMaxString = 255;

// Cuts a text to at most `max` bytes; never grows it.
std::string Cut(std::string_view text, std::size_t max = kMaxString);
void CutInPlace(std::string& text, std::size_t max = kMaxString);

// Upper case as the station's run-time does it: only a..z change.
char UpCase(char c);
std::string UpCase(std::string_view text);
// Whether `text` begins with `lead`, in either case.
bool StartsWithNoCase(std::string_view text, std::string_view lead);
// The text without the blanks at its start and end.
std::string Trimmed(std::string_view text);

// The Unicode code point a CP437 byte shows as (0 shows as a blank).
char32_t ToUnicode(std::uint8_t byte);
// The CP437 byte for a code point, or '?' when the code page has none.
std::uint8_t FromUnicode(char32_t code);

std::string ToUtf8(std::string_view cp437Text);
// As the screen shows the text: every byte as its glyph, control characters
// too, so no byte can reach a terminal as a control sequence.
std::string ToUtf8Shown(std::string_view cp437Text);
// Invalid UTF-8 sequences become '?'.
std::string FromUtf8(std::string_view utf8Text);

}  // namespace qx::cp437
