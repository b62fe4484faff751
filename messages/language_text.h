// Texts of a language source: UTF-8 with backslash escapes, turned into the
// station's CP437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace qx {

// Decodes a value as written after "=": a value that begins and ends with a
// double quote is the text between them; escapes \\ \" \r \n \t and \xHH
// (a raw byte) work in both forms. False with `error` set when the value
// has a bad escape or a character that code page 437 lacks.
bool DecodeSourceText(std::string_view value, std::string* text, std::string* error);

}  // namespace qx
