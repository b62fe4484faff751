// The bar graph cells of the status line: `width` cells showing `value`
// of `maximum` in eighths of a cell.
#pragma once

#include <cstdint>
#include <string>

namespace qx::screen {

// Empty when the width is 0 or above 80, the value negative or the
// maximum below 3.
std::string BarString(int width, std::int32_t value, std::int32_t maximum);

}  // namespace qx::screen
