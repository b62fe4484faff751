// Reads the lines of HUFFMAN.TBL into a code table. Line s (1..255) holds
// the code of byte value s - 1 from column 9 on: "1" a one bit, any other
// character a zero bit; only the first 16 count. Columns 1 to 8 are free
// for a comment.
#pragma once

#include <functional>
#include <string>

#include "compress/code_table.h"

namespace qx::compress {

enum class TableError {
  kNone,
  kCannotOpen,      // the file cannot be opened or read
  kTooShort,        // fewer than 255 lines
  kEmptyCode,       // nothing from column 9 on
  kNotPrefixFree,   // one code begins another one (or equals it)
};

struct TableResult {
  TableError error = TableError::kNone;
  int line = 0;       // the offending line, 1..255
  int otherLine = 0;  // for kNotPrefixFree: the line it clashes with
  bool ok() const { return error == TableError::kNone; }
};

// Gives the next line of the file without its line end; false at the end.
using LineSource = std::function<bool(std::string* line)>;

// Reads exactly 255 lines from `next` (any further lines are left unread).
// `table` is set only when the result is ok.
TableResult ParseCodeTable(const LineSource& next, CodeTable* table);

}  // namespace qx::compress
