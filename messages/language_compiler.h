// Compiles the readable source of a language file into the .lng file the
// station reads. The source format is described in docs/language-format.md.
#pragma once

#include <string>
#include <string_view>

namespace qx {

// Compiles `source` (UTF-8 text) into `lngBytes`. On failure returns false
// and sets `error` to one line per fault, each "line N: ..." (or a fault of
// the whole file without a line number); `lngBytes` is then left empty.
bool CompileLanguage(std::string_view source, std::string* lngBytes, std::string* error);

}  // namespace qx
