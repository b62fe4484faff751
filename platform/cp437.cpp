/*
 * Maps CP437 bytes to Unicode and back through one 256-entry glyph table, and offers byte-wise
 * cutting, trimming and upper-casing for such texts. Going out, each byte indexes the table and
 * its code point is written as UTF-8. Coming in, UTF-8 is decoded one sequence at a time and each
 * code point is looked up in a hash map built from the same table on first use. ToUtf8 output
 * turns back into the same bytes through FromUtf8; ToUtf8Shown output does not quite, since byte 0
 * is shown as a blank and returns as 0x20.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace qx::cp437 {
namespace {

// What each byte shows as on a VGA in text mode. Byte 0 shows as a blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Built once, on the first call, and kept on the heap without being freed, so the reference stays
// valid even while static objects are destroyed at exit. Several code points can share a byte:
// U+263A and U+0001 both give 0x01, U+2302 and U+007F both give 0x7F.
const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, std::uint8_t>();
    // Glyphs first, then the plain code points, so that control characters
    // and ASCII map to themselves.
    for (int b = 255; b >= 1; --b) (*map)[kGlyphs[b]] = static_cast<std::uint8_t>(b);
    for (int b = 0; b < 0x80; ++b) (*map)[static_cast<char32_t>(b)] = static_cast<std::uint8_t>(b);
    // Common look-alikes typed on Linux keyboards.
    map->emplace(0x00A6, 0xB3);  // broken bar
    // The look-alike above went in with emplace, which leaves an existing entry alone, so an
    // addition made that way cannot displace a real glyph.
    return map;
  }();
  return *table;
}

// Picks the shortest UTF-8 form by the size of the code point, then puts six bits in each
// continuation byte. U+00E9 becomes C3 A9; U+2502 becomes E2 94 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, max));
}

void CutInPlace(std::string& text, std::size_t max) {
  // The size test matters because resize would pad a shorter text with zero bytes.
  if (text.size() > max) text.resize(max);
}

// Accented letters above 0x7F stay as they are, and the locale plays no part.
char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpCase(c);
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view lead) {
  // Keeps the loop inside `text`. An empty `lead` matches every text.
  if (text.size() < lead.size()) return false;
  for (std::size_t i = 0; i < lead.size(); ++i) {
    if (UpCase(text[i]) != UpCase(lead[i])) return false;
  }
  return true;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text that is empty or all blanks must leave here, because substr would throw on a start of
  // npos. Only 0x20 counts as a blank; tabs stay.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

char32_t ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

// A result of '?' may also stand for a real question mark, so it does not prove that the lookup
// failed.
std::uint8_t FromUnicode(char32_t code) {
  const auto& table = ReverseTable();
  auto it = table.find(code);
  return it == table.end() ? static_cast<std::uint8_t>('?') : it->second;
}

std::string ToUtf8(std::string_view cp437Text) {
  std::string out;
  out.reserve(cp437Text.size());
  for (char ch : cp437Text) {
    auto b = static_cast<std::uint8_t>(ch);
    // Text conversion keeps control characters (line ends, tabs, the bell)
    // as they are; only the screen shows their glyphs.
    if (b < 0x20 || b == 0x7F) {
      out += ch;
    } else {
      AppendUtf8(out, kGlyphs[b]);
    }
  }
  return out;
}

std::string ToUtf8Shown(std::string_view cp437Text) {
  std::string out;
  out.reserve(cp437Text.size());
  for (char ch : cp437Text) AppendUtf8(out, kGlyphs[static_cast<std::uint8_t>(ch)]);
  return out;
}

// Each round consumes one whole sequence and adds exactly one byte, so the result is never longer
// than the input. ASCII is copied directly, control characters included.
std::string FromUtf8(std::string_view utf8Text) {
  std::string out;
  out.reserve(utf8Text.size());
  std::size_t i = 0;
  const std::size_t n = utf8Text.size();
  while (i < n) {
    auto b = static_cast<std::uint8_t>(utf8Text[i]);
    int extra = 0;
    char32_t code = 0;
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      code = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      code = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      code = b & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // `j` runs over the continuation bytes and stops at the first one that is missing or lacks the
    // 10xxxxxx pattern.
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<std::uint8_t>(utf8Text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      code = (code << 6) | (static_cast<std::uint8_t>(utf8Text[j]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // `extra` indexes the smallest code point that needs that many continuation bytes. C0 80
    // decodes to 0, below 0x80, and is refused as overlong.
    if (ok && (code < kMin[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
    if (!ok) {
      out += '?';
      // Skips the lead and the continuation bytes accepted so far, but not the byte that broke the
      // sequence. E2 82 41 therefore gives "?A", with the 'A' kept.
      i = (j > i + 1) ? j : i + 1;
      continue;
    }
    out += static_cast<char>(FromUnicode(code));
    i = j;
  }
  return out;
}

}  // namespace qx::cp437
