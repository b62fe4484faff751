/*
 * Decodes one value of a language source into CP437 bytes. DecodeSourceText drops a surrounding
 * pair of quotes, then walks the value, passing the plain stretches between escapes to
 * AppendConverted and adding the escaped characters itself. A \x byte therefore reaches the output
 * without conversion. On failure the text may still hold what was decoded before the error.
 */
#include "messages/language_text.h"

#include <algorithm>

#include "platform/cp437.h"

namespace qx {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// FromUtf8 writes '?' for what it cannot convert; any '?' beyond those
// written in the source is such a character.
bool AppendConverted(std::string_view utf8, std::string* text, std::string* error) {
  const std::string converted = cp437::FromUtf8(utf8);
  // A source "a?" followed by a character that cannot be converted gives two question marks
  // against one, so the counts differ.
  if (std::count(converted.begin(), converted.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
    *error = "a character that code page 437 does not have (or broken UTF-8)";
    return false;
  }
  *text += converted;
  return true;
}

}  // namespace

bool DecodeSourceText(std::string_view value, std::string* text, std::string* error) {
  text->clear();
  // The size test keeps a lone quote from counting as both ends. The closing quote goes before
  // escapes are read, so "abc\" leaves a trailing backslash and fails.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') continue;
    // Cutting at a backslash cannot split a character, because all bytes of a multi-byte UTF-8
    // sequence are 0x80 or above.
    if (!AppendConverted(value.substr(start, i - start), text, error)) return false;
    if (i + 1 >= value.size()) {
      *error = "a backslash at the end of the text (write \\\\ for a backslash)";
      return false;
    }
    const char e = value[++i];
    switch (e) {
      case '\\': *text += '\\'; break;
      case '"': *text += '"'; break;
      case 'r': *text += '\r'; break;
      case 'n': *text += '\n'; break;
      case 't': *text += '\t'; break;
      case 'x': {
        // A digit beyond the end counts as invalid. \x41 gives 4 * 16 + 1 = 65, the byte for "A".
        const int high = i + 1 < value.size() ? HexValue(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? HexValue(value[i + 2]) : -1;
        if (high < 0 || low < 0) {
          *error = "\\x needs two hexadecimal digits";
          return false;
        }
        *text += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        *error = std::string("unknown escape \\") + e + " (write \\\\ for a backslash)";
        return false;
    }
    start = i + 1;
  }
  return AppendConverted(value.substr(start), text, error);
}

}  // namespace qx
