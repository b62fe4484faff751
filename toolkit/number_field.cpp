/*
 * Keeps a number as the text field's string: typing is filtered by character, Number parses and
 * limits the text, and Commit writes the result back, turning 007 into 7 when the limits allow it.
 */
#include "toolkit/number_field.h"

#include <algorithm>
#include <string>

namespace qx::tk {

// Limits given in the wrong order are swapped. Eleven characters hold the longest 32-bit value,
// -2147483648.
NumberField::NumberField(int column, int row, int width, std::int32_t lowest, std::int32_t highest,
                         std::string label)
    : TextField(column, row, width, std::clamp(width, 1, 11), std::move(label)),
      lowest_(std::min(lowest, highest)), highest_(std::max(lowest, highest)) {
  SetNumber(lowest_);
}

bool NumberField::Accepts(unsigned char c) const {
  if (c >= '0' && c <= '9') return true;
  return c == '-' && cursor_ == 0 && lowest_ < 0 && value_.find('-') == std::string::npos;
}

std::int32_t NumberField::Number() const {
  // Parsed wide so that a long run of digits cannot overflow.
  long long v = 0;
  bool negative = false, any = false;
  for (char c : value_) {
    if (c == '-' && !any) negative = true;
    else if (c >= '0' && c <= '9') {
      // The cap lies above any 32-bit value, and ten times it still fits in long long.
      v = std::min<long long>(v * 10 + (c - '0'), 1LL << 40);
      any = true;
    }
  }
  // Text without digits counts as 0 moved into the limits, so limits 5 to 10 give 5.
  if (!any) return std::clamp<std::int32_t>(0, lowest_, highest_);
  if (negative) v = -v;
  return static_cast<std::int32_t>(std::clamp<long long>(v, lowest_, highest_));
}

void NumberField::SetNumber(std::int32_t v) { SetValue(std::to_string(std::clamp(v, lowest_, highest_))); }

void NumberField::Commit() { SetNumber(Number()); }

}  // namespace qx::tk
