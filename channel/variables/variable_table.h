// The variables of the text codes: one table of letters, each row a small
// handler that gives the variable's value and reads its selector when it
// has one. Internal to the text variables; the scanner is text_variables.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "channel/variables/number_value.h"
#include "channel/variables/text_variables.h"

namespace qx::channel::variables {

// One code being looked up.
struct Code {
  const VariableContext& context;
  char selector = 0;          // the character after the letter, when there is one
  bool hasSelector = false;   // false when the letter ends the text
  bool keepSelector = false;  // set by a row: the selector stays in the text
};

// Whether the variable of `letter` reads the character after it.
bool TakesSelector(char letter);

// The value of the variable of `letter` (at most 255 characters): "?" and
// the letter when no variable has that letter.
std::string Value(char letter, Code& code);

using channel::NumberOf;

}  // namespace qx::channel::variables
